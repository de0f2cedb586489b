// The answers read in bulk once per run are the answers of the per-line questions, on both engines,
// for codes that differ only in case or trailing blanks, stored twice or without a value.
#include "contexto.h"
#include "testdb.h"
#include "workbench/consultas_directas.h"
#include "workbench/consultas_en_bloque.h"
#include "workbench/importador.h"

#include <QTest>

using namespace workbench;

namespace
{

// Statements run in array order against the DUA database in initTestCase, with :P and :O replaced
// by the two suppliers' codes; the drop comes first so the two DUP rows for one supplier can go
// in, and the rows give each edge case below (case, trailing blanks, duplicates, nulls, other
// supplier) something to answer from.
const char* const kFixtureDua[] = {
    // An older database may hold one article code twice for a supplier: the answers must still agree.
    "drop index D0000004_prov_codigo_merca",
    // Goods of the textile supplier (:P) and of the footwear supplier (:O).
    "insert into D0000004 (codigo, nombre, proveedor, codigo_merca, posicion) values "
    "(9001, 'A1', :P, 'AB-1', '6205.20.00.00'), (9002, 'A2', :P, 'ab-1', '6109.10.00.00'), "
    "(9003, 'A3', :P, 'AB-2 ', '6110.20.00.00'), (9004, 'A4', :P, 'DUP', '6203.43.00.00'), "
    "(9005, 'A5', :P, 'DUP', '6204.62.00.00'), (9006, 'A6', :P, null, '6205.20.00.00'), "
    "(9007, 'A7', :P, 'SINPOS', null), (9008, 'A8', :O, 'AB-1', '6403.99.00.00'), "
    "(9009, 'A9', :O, 'SOLO-OTRO', '6403.99.00.00'), (9010, 'A10', :P, 'ÑANDÚ-1', '6211.20.00.00'), "
    "(9011, 'A11', :P, 'O''HARA', '6110.20.00.00')",
    // Generic DNI records: one name, several names, a goods' own row beside a generic one, null name,
    // null goods, no position, names differing in case, another supplier.
    "insert into DUA00135 (codigo, mercaderia, nombre, proveedor, posicion) values "
    "(7001, 0, 'GEN A', :P, '6201.40.00.00'), (7002, 0, 'GEN B1', :P, '6109.10.00.00'), "
    "(7003, 0, 'GEN B2', :P, '6109.10.00.00'), (7004, 55, 'PROPIA', :P, '6110.20.00.00'), "
    "(7005, 0, 'GEN C', :P, '6110.20.00.00'), (7006, 0, null, :P, '6203.43.00.00'), "
    "(7007, null, 'GEN NULA', :P, '6204.62.00.00'), (7008, 0, 'GEN E', :P, null), "
    "(7009, 0, 'Gen F', :P, '6211.20.00.00'), (7010, 0, 'GEN A', :O, '6403.99.00.00')",
};

const char* const kFixtureAduana[] = {
    // One position with two windows and a gap, and an opening in force within the gap.
    "insert into DUA00050 (cnan, tnan, desde, hasta) values ('9999.01.00.00', '00', '20200101', '20201231'), "
    "('9999.01.00.00', '00', '20220101', '20991231'), ('9999.02.00.00', '10', '20210101', '20210301'), "
    "('9999.02.00.00', '20', '20221001', '20221031')",
    // A word stored twice (the first row answers) and a country without a word.
    "insert into DUA00007R (codigo, referencia) values (32, 'BRAZIL'), (858, null), (600, 'paraguai ')",
};

// Plain text replacement, not bound parameters: the codes are pasted into the SQL, e.g. with p=12
// and o=13 every :P becomes 12 and every :O 13.
QString con_proveedores(const char* sql, int p, int o)
{
    return QString::fromUtf8(sql)
        .replace(QStringLiteral(":P"), QString::number(p))
        .replace(QStringLiteral(":O"), QString::number(o));
}

} // namespace

// Fixtures are inserted once in initTestCase with no per-test init, so one bulk reading is checked
// against direct answers for every data row.
class TestConsultasEnBloque : public QObject
{
    Q_OBJECT
    std::unique_ptr<Contexto> m_contexto;
    // Codes of the textile (P) and footwear (O) suppliers, filled in initTestCase.
    int m_prov = 0, m_otro = 0;
    // One run's answers across every row of the table, as an import asks them.
    std::unique_ptr<ConsultasEnBloque> m_bloque;

    // P and O map to the two suppliers; any other key, as in the unknown-supplier row, maps to
    // 4242, for which that row expects no goods.
    int proveedor(const QString& cual) const { return cual == "P" ? m_prov : cual == "O" ? m_otro : 4242; }

    // Asks one question through the Consultas interface and renders the answer as text, so the
    // direct and the bulk forms produce comparable strings and a row compares with one QCOMPARE.
    static QString respuesta(Consultas& q, const QString& pregunta, const QString& a, const QString& b,
                             int prov, const QDate& fecha)
    {
        if (pregunta == "mercaderia") {
            int codigo = -1;
            QString ncm = QStringLiteral("?");
            // On a hit the answer is "code position", e.g. "9001 6205.20.00.00"; SINPOS has a null
            // position, so its expected text is "9007 " with a trailing blank.
            const bool hay = q.mercaderia(prov, a, &codigo, &ncm);
            return hay ? QStringLiteral("%1 %2").arg(codigo).arg(ncm) : QStringLiteral("no");
        }
        if (pregunta == "posicion")
            return q.esta_posicion(a, fecha) ? QStringLiteral("si") : QStringLiteral("no");
        if (pregunta == "pais") return QString::number(q.pais_por_nombre(a));
        if (pregunta == "referencia") return QString::number(q.pais_por_referencia(a));
        if (pregunta == "nombre_pais") return q.nombre_pais(a.toInt());
        // The result is compared with 0, so any positive value prints 1.
        if (pregunta == "factura") return QString::number(q.factura_existente(prov, a) > 0);
        if (pregunta == "dni") return q.nombre_dni_generico(a, prov);
        // For this question a is the generic name and b the position.
        if (pregunta == "codigo_dni") return QString::number(q.codigo_dni(a, b, prov));
        // A misspelt question key gives this text from both forms, so a row with an empty
        // expectation would still pass.
        return QStringLiteral("pregunta desconocida");
    }

private Q_SLOTS:
    // One-time setup: provisioning, the supplier codes, the fixtures, then the bulk object.
    void initTestCase()
    {
        testsupport::isolate_settings();
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
        m_prov = m_contexto->catalogos().proveedores->doy_codigo(QStringLiteral("VELMORA TEXTIL S.A."));
        m_otro = m_contexto->catalogos().proveedores->doy_codigo(QStringLiteral("VELMORA CALZADOS LTDA"));
        QVERIFY(m_prov > 0 && m_otro > 0 && m_prov != m_otro);
        // Only DUA statements carry supplier placeholders; the aduana statements are used as
        // written.
        for (const char* s : kFixtureDua)
            testsupport::exec(m_contexto->dua(), con_proveedores(s, m_prov, m_otro));
        for (const char* s : kFixtureAduana)
            testsupport::exec(m_contexto->aduana(), QString::fromUtf8(s));
        // Built after every fixture insert, so whatever it reads sees the fixture rows.
        m_bloque = std::make_unique<ConsultasEnBloque>(*m_contexto);
    }
    void cleanupTestCase()
    {
        // The bulk object, built from the context, is released before the context.
        m_bloque.reset();
        m_contexto.reset();
    }

    // Each row gives a question key, two arguments, a supplier key, a date and the expected
    // answer; an empty expectation leaves the direct answer unchecked.
    void sameAnswers_data()
    {
        QTest::addColumn<QString>("pregunta");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("prov");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("esperado");
        const QDate hoy = QDate::currentDate();
        auto fila = [](const char* nombre, const char* pregunta, const QString& a, const QString& b,
                       const char* prov, QDate fecha, const QString& esperado) {
            QTest::newRow(nombre) << QString::fromLatin1(pregunta) << a << b << QString::fromLatin1(prov)
                                  << fecha << esperado;
        };
        // Codes match exactly: AB-1 and ab-1 are separate rows, Ab-1 matches neither, and a code
        // stored with a trailing blank is found only when asked with it.
        fila("goods", "mercaderia", "AB-1", {}, "P", hoy, "9001 6205.20.00.00");
        fila("goods lower case", "mercaderia", "ab-1", {}, "P", hoy, "9002 6109.10.00.00");
        fila("goods mixed case", "mercaderia", "Ab-1", {}, "P", hoy, "no");
        fila("goods stored with a blank", "mercaderia", "AB-2", {}, "P", hoy, "no");
        fila("goods asked with the blank", "mercaderia", "AB-2 ", {}, "P", hoy, "9003 6110.20.00.00");
        // DUP is stored twice (9004 and 9005); both forms must answer 9004.
        fila("goods stored twice", "mercaderia", "DUP", {}, "P", hoy, "9004 6203.43.00.00");
        fila("goods without a code", "mercaderia", "", {}, "P", hoy, "no");
        fila("goods without a position", "mercaderia", "SINPOS", {}, "P", hoy, "9007 ");
        fila("goods of the other supplier", "mercaderia", "SOLO-OTRO", {}, "P", hoy, "no");
        fila("same code, other supplier", "mercaderia", "AB-1", {}, "O", hoy, "9008 6403.99.00.00");
        // An unknown supplier has no goods even for a code both known suppliers use.
        fila("goods, unknown supplier", "mercaderia", "AB-1", {}, "X", hoy, "no");
        fila("goods with accents", "mercaderia", QStringLiteral("ÑANDÚ-1"), {}, "P", hoy,
             "9010 6211.20.00.00");
        fila("goods with accents, lower case", "mercaderia", QStringLiteral("ñandú-1"), {}, "P", hoy, "no");
        fila("goods with a quote", "mercaderia", "O'HARA", {}, "P", hoy, "9011 6110.20.00.00");
        // An empty expectation: only agreement between the two forms is checked for the demo
        // goods.
        fila("demo goods", "mercaderia", "VT-1001", {}, "P", hoy, "");

        // A window includes both ends: 2020-01-01 and 2020-12-31 are in force, 2019-12-31 and
        // mid-2021 are not.
        fila("first window, first day", "posicion", "9999.01.00.00", {}, "P", QDate(2020, 1, 1), "si");
        fila("first window, last day", "posicion", "9999.01.00.00", {}, "P", QDate(2020, 12, 31), "si");
        fila("before any window", "posicion", "9999.01.00.00", {}, "P", QDate(2019, 12, 31), "no");
        fila("in the gap", "posicion", "9999.01.00.00", {}, "P", QDate(2021, 6, 1), "no");
        fila("second window", "posicion", "9999.01.00.00", {}, "P", QDate(2022, 1, 1), "si");
        // The 2021 opening ends on 2021-03-01, which is in force, while 2021-03-02 is not.
        fila("an opening in force", "posicion", "9999.02.00.00", {}, "P", QDate(2021, 3, 1), "si");
        fila("between two openings", "posicion", "9999.02.00.00", {}, "P", QDate(2021, 3, 2), "no");
        fila("second opening", "posicion", "9999.02.00.00", {}, "P", QDate(2022, 10, 15), "si");
        fila("position with a blank", "posicion", "9999.01.00.00 ", {}, "P", QDate(2019, 1, 1), "si");
        fila("empty position", "posicion", "", {}, "P", hoy, "no");
        fila("unknown position", "posicion", "9999.03.00.00", {}, "P", hoy, "no");
        fila("demo position today", "posicion", "0805.10.00.00", {}, "P", hoy, "");
        fila("demo position, old rate", "posicion", "0805.10.00.00", {}, "P", QDate(2016, 5, 5), "si");

        // Country names map to codes exactly, BRASIL to 76; empty and unknown names give 0, and
        // the lower-case and blank rows only check agreement.
        fila("country", "pais", "BRASIL", {}, "P", hoy, "76");
        fila("country lower case", "pais", "brasil", {}, "P", hoy, "");
        fila("country with a blank", "pais", "BRASIL ", {}, "P", hoy, "");
        fila("no country", "pais", "", {}, "P", hoy, "0");
        fila("unknown country", "pais", "ATLANTIDA", {}, "P", hoy, "0");
        fila("reference", "referencia", "P.R. CHINA", {}, "P", hoy, "156");
        // The fixture adds BRAZIL with code 32 beside an existing row; 76 is expected, so the
        // earlier row answers in both forms.
        fila("reference stored twice", "referencia", "BRAZIL", {}, "P", hoy, "76");
        fila("reference lower case", "referencia", "brazil", {}, "P", hoy, "0");
        fila("reference with a blank", "referencia", "BRAZIL ", {}, "P", hoy, "0");
        // paraguai is stored with a trailing blank and found only when asked with it.
        fila("reference stored with a blank", "referencia", "paraguai ", {}, "P", hoy, "600");
        fila("reference without its blank", "referencia", "paraguai", {}, "P", hoy, "0");
        fila("empty reference", "referencia", "", {}, "P", hoy, "0");
        // Code to name; 0 and unknown codes give an empty name.
        fila("country name", "nombre_pais", "76", {}, "P", hoy, "BRASIL");
        fila("no country name", "nombre_pais", "0", {}, "P", hoy, "");
        fila("unknown country code", "nombre_pais", "99999", {}, "P", hoy, "");

        // FV-2026-0090 is expected to exist for P in the demo data; the match is exact in case and
        // per supplier.
        fila("stored invoice", "factura", "FV-2026-0090", {}, "P", hoy, "1");
        fila("stored invoice, lower case", "factura", "fv-2026-0090", {}, "P", hoy, "0");
        fila("stored invoice, other supplier", "factura", "FV-2026-0090", {}, "O", hoy, "0");

        // One generic name per position answers that name; two generics, or a generic beside a
        // goods' own row (mercaderia 55), give the multiple mark.
        fila("one generic", "dni", "6201.40.00.00", {}, "P", hoy, "GEN A");
        fila("two generics", "dni", "6109.10.00.00", {}, "P", hoy, "** Multiples Genericos **");
        fila("generic beside goods' own row", "dni", "6110.20.00.00", {}, "P", hoy,
             "** Multiples Genericos **");
        // A null name gives empty text, while a null mercaderia (7007) still answers its name
        // here.
        fila("generic without a name", "dni", "6203.43.00.00", {}, "P", hoy, "");
        fila("generic with null goods", "dni", "6204.62.00.00", {}, "P", hoy, "GEN NULA");
        fila("generic, position with a blank", "dni", "6201.40.00.00 ", {}, "P", hoy, "");
        fila("no position", "dni", "", {}, "P", hoy, "");
        fila("generic of the other supplier", "dni", "6403.99.00.00", {}, "P", hoy, "");
        fila("other supplier's generic", "dni", "6403.99.00.00", {}, "O", hoy, "GEN A");
        // Name plus position to record code: a wrong position gives 0, an empty position matches
        // any (GEN A to 7001, GEN E to 7008), and names compare exactly, so GEN F misses Gen F.
        fila("code of a generic", "codigo_dni", "GEN A", "6201.40.00.00", "P", hoy, "7001");
        fila("code, other position", "codigo_dni", "GEN A", "6109.10.00.00", "P", hoy, "0");
        fila("code of one of two", "codigo_dni", "GEN B2", "6109.10.00.00", "P", hoy, "7003");
        // Neither the goods' own row nor the multiple mark text gives a code.
        fila("code of goods' own row", "codigo_dni", "PROPIA", "6110.20.00.00", "P", hoy, "0");
        fila("code of the multiple mark", "codigo_dni", "** Multiples Genericos **", "6110.20.00.00", "P",
             hoy, "0");
        fila("code of a null name", "codigo_dni", "", "6203.43.00.00", "P", hoy, "0");
        // The name lookup answers GEN NULA for this position, yet the code lookup gives 0.
        fila("code with null goods", "codigo_dni", "GEN NULA", "6204.62.00.00", "P", hoy, "0");
        fila("code without position", "codigo_dni", "GEN E", "", "P", hoy, "7008");
        fila("code, any position", "codigo_dni", "GEN A", "", "P", hoy, "7001");
        // GEN E has a null position, so asking with a position gives 0.
        fila("code of a position-less generic", "codigo_dni", "GEN E", "6205.20.00.00", "P", hoy, "0");
        fila("code, name in other case", "codigo_dni", "GEN F", "6211.20.00.00", "P", hoy, "0");
        fila("code, name as stored", "codigo_dni", "Gen F", "6211.20.00.00", "P", hoy, "7009");
        fila("code, other supplier", "codigo_dni", "GEN A", "6403.99.00.00", "O", hoy, "7010");
    }

    void sameAnswers()
    {
        QFETCH(QString, pregunta);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, prov);
        QFETCH(QDate, fecha);
        QFETCH(QString, esperado);
        // A fresh direct-query object per row, while the bulk object is shared by all rows.
        ConsultasDirectas directas(*m_contexto);
        const QString d = respuesta(directas, pregunta, a, b, proveedor(prov), fecha);
        // An empty expectation: whatever the engine answers, as long as both forms agree.
        if (!esperado.isEmpty()) QCOMPARE(d, esperado);
        QCOMPARE(respuesta(*m_bloque, pregunta, a, b, proveedor(prov), fecha), d);
    }

    // A new run reads again: goods stored by a save are known to the next "Procesar".
    void aNewRunSeesTheSave()
    {
        // Reads the demo workbook, saves its first invoice, then reads and prepares it again; the
        // line's goods code must go from 0 to the code the save created.
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        const QString libro = testsupport::source_dir() + QStringLiteral("/db/demo/velmora_demo.xlsx");
        imp.leo_libro(libro, m_prov, fs, {}, QDate::currentDate());
        FacturaImportada& f = fs.get_item(0);
        imp.preparo(f, m_prov);
        QCOMPARE(f.lineas.get_item(0).mercaderia, 0);
        // The header is passed as five texts; after the save the first line carries the new goods
        // code.
        imp.guardo(f, m_prov,
                   {QStringLiteral("VELMORA TEXTIL S.A."), QStringLiteral("DOLARES AMERICANOS"),
                    QStringLiteral("CIF"), QStringLiteral("SANTOS"), QStringLiteral("05/12/2026")},
                   {});
        const int nueva = f.lineas.get_item(0).mercaderia;
        QVERIFY(nueva > 0);
        // Reading again into fs replaces the earlier invoice; preparing it must find the goods the
        // save stored, so the code equals nueva.
        imp.leo_libro(libro, m_prov, fs, {}, QDate::currentDate());
        imp.preparo(fs.get_item(0), m_prov);
        QCOMPARE(fs.get_item(0).lineas.get_item(0).mercaderia, nueva);
        // After the save the re-read line's cod_error must be 2 and the invoice's existe flag set.
        QCOMPARE(fs.get_item(0).lineas.get_item(0).cod_error(), 2);
        QVERIFY(fs.get_item(0).existe);
    }
};

// Builds main without a GUI application; the moc include supplies the meta-object code of the
// class in this file.
QTEST_GUILESS_MAIN(TestConsultasEnBloque)
#include "test_consultas_en_bloque.moc"
