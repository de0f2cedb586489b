// "Procesar" and "Ingresar" on real workbooks against real databases, on both engines.
#include "contexto.h"
#include "data/consulta.h"
#include "demo.h"
#include "libros.h"
#include "opciones.h"
#include "testdb.h"
#include "util/registro.h"
#include "workbench/disposicion.h"
#include "workbench/importador.h"
#include "workbench/lista_errores.h"
#include "workbench/reglas.h"

#include <QFile>
#include <QSet>
#include <QTest>

using namespace workbench;

namespace
{

// Every table and kind of statement an "Ingresar" of the demo invoice writes with, line by line.
const char* const kEscrituras[] = {"D0000002 INSERT", "D0000002 UPDATE", "D0000003 INSERT", "D0000003 UPDATE",
                                   "D0000003 DELETE", "D0000004 INSERT", "D0000004 UPDATE", "DUA00135 UPDATE",
                                   "DUA00135 DELETE", "DUA00136 INSERT", "DUA00136 DELETE", "DUA00137 DELETE",
                                   "DUA00080 DELETE", "DUA00084 DELETE", "DUA00189 DELETE", "IMPORT01 INSERT",
                                   "IMPORT02 INSERT"};
// The same in bulk: the lines are inserted whole, never updated.
const char* const kEscriturasEnBloque[] = {
    "D0000002 INSERT", "D0000002 UPDATE", "D0000003 INSERT", "D0000003 DELETE",
    "D0000004 INSERT", "D0000004 UPDATE", "DUA00135 UPDATE", "DUA00135 DELETE",
    "DUA00136 INSERT", "DUA00136 DELETE", "DUA00137 DELETE", "DUA00080 DELETE",
    "DUA00084 DELETE", "DUA00189 DELETE", "IMPORT01 INSERT", "IMPORT02 INSERT"};

// A semicolon-separated workbook, as the office's spreadsheet program saves one; with the heading
// row unless `cabecera` is false.
QString csv(const QString& nombre, const QStringList& filas, bool cabecera = true)
{
    // Written in work_dir as nombre plus ".csv", with CR LF line ends. Truncate matters because
    // FV-78 is written by two tests.
    const QString path = testsupport::work_dir() + QLatin1Char('/') + nombre + QStringLiteral(".csv");
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The heading fixes the column order every data row follows: item, NCM, article code,
    // description, unit, origin, agreement, price, quantity, value.
    if (cabecera) f.write("Item;NCM;Codigo;Descripcion;Unidad;Origen;Acuerdo;Precio;Cantidad;Valor\r\n");
    for (const QString& l : filas)
        f.write(l.toUtf8() + "\r\n");
    return path;
}

} // namespace

// Same lifetime per test function as the history suite: fresh demo databases and context.
// base_nueva repeats this mid-test, so each mode in a comparison between save modes starts from
// identical data.
class TestImportacion : public QObject
{
    Q_OBJECT
    std::unique_ptr<Contexto> m_contexto;
    // The demo supplier's code, used for every read and save below.
    int m_prov = 0;

    // Opens a context and resolves the demo supplier by name; init and base_nueva both call it
    // after provisioning.
    void abro()
    {
        m_contexto = testsupport::contexto();
        m_prov = m_contexto->catalogos().proveedores->doy_codigo(QStringLiteral("VELMORA TEXTIL S.A."));
        QVERIFY(m_prov > 0);
    }
    // Releasing the context closes its connection. base_nueva does this before provision, so the
    // databases are rebuilt with no context attached to them.
    void cierro() { m_contexto.reset(); }
    data::Conexion& dua() { return m_contexto->dua(); }
    // Fresh demo databases for the next form of a comparison.
    void base_nueva()
    {
        cierro();
        testsupport::provision({.demo = true});
        abro();
    }
    // Everything the save may write, as sorted text rows.
    QStringList foto() { return testsupport::foto_dua(dua()); }
private Q_SLOTS:
    void initTestCase() { testsupport::isolate_settings(); }
    void init()
    {
        testsupport::provision({.demo = true});
        abro();
    }
    void cleanup() { cierro(); }

    void supplierAndCurrencyLists()
    {
        // cargo_listas builds supplier and currency lists from the catalogues. Each entry has a
        // display text and a code.
        const ListasPrincipales listas = cargo_listas(m_contexto->catalogos());
        // Foreign suppliers whose name holds "velmora" in any case; not the national one.
        QStringList provs = testsupport::textos(listas.proveedores);
        provs.sort();
        QCOMPARE(provs,
                 (QStringList{"VELMORA CALZADOS LTDA", "VELMORA TEXTIL S.A.", "Velmora Asia Trading Co."}));
        // The entry is found by its text, and its code, held as text, must equal m_prov.
        QCOMPARE(listas.proveedores[testsupport::textos(listas.proveedores).indexOf("VELMORA TEXTIL S.A.")]
                     .codigo.toInt(),
                 m_prov);
        QVERIFY(testsupport::textos(listas.monedas).contains(QStringLiteral("DOLARES AMERICANOS")));
    }

    // Statuses as these tests show them: 1 is no problem, 2 is known goods as stored, 3 blocks
    // Ingresar, and 4 warns without blocking (correctionsRecomputeStatusAndButtons enables
    // Ingresar with a line still at 4).
    void readsEveryStatus()
    {
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(testsupport::libro_demo(), m_prov, fs, {}, QDate::currentDate());
        QCOMPARE(fs.Count(), 3);
        struct Esperado {
            int factura, linea, status;
            const char* error;
        };
        const Esperado esperado[] = {
            {0, 0, 1, ""}, // new goods
            {0, 1, 2, ""}, // known goods, same position
            {0, 2, 1, ""}, // origin by reference word
            {0, 3, 1, ""}, // eight-digit code
            {1, 0, 4, "NCM de mercaderia (6205.20.00.00) distinto a NCM del excel (6205.30.00.00)"},
            {1, 1, 3, "NCM Invalido"},
            {1, 2, 3, "Pais de Origen Invalido"},
            {1, 3, 1, ""},
            {2, 0, 2, ""},
        };
        // preparo runs on all three invoices before any status is read. Each expected row then
        // picks its line by invoice and line index.
        for (FacturaImportada* f : {&fs.get_item(0), &fs.get_item(1), &fs.get_item(2)})
            imp.preparo(*f, m_prov);
        for (const Esperado& e : esperado) {
            const LineaImportada& it = fs.get_item(e.factura).lineas.get_item(e.linea);
            QCOMPARE(it.cod_error(), e.status);
            QCOMPARE(it.error, QString::fromLatin1(e.error));
        }
        // The line whose origin came from a reference word resolves to a catalogue name and code.
        const LineaImportada& ref = fs.get_item(0).lineas.get_item(2);
        QCOMPARE(ref.nombre_origen, QStringLiteral("CHINA"));
        QCOMPARE(ref.origen, 156);
        // The eight-digit code 6109.10.00 is kept in ncm_excel and completed to ten digits in ncm.
        // ncm_completo is false because the sheet did not give all ten digits.
        const LineaImportada& ocho = fs.get_item(0).lineas.get_item(3);
        QCOMPARE(ocho.ncm, QStringLiteral("6109.10.00.00"));
        QCOMPARE(ocho.ncm_excel, QStringLiteral("6109.10.00"));
        QVERIFY(!ocho.ncm_completo);
        QVERIFY(fs.get_item(1).lineas.get_item(3).mercosur); // "merco"
        QCOMPARE(fs.get_item(0).lineas.get_item(1).valor, 1250.5);
        // existe tells whether the invoice is already in the database: the third is and the first
        // is not.
        QVERIFY(!fs.get_item(0).existe);
        QVERIFY(fs.get_item(2).existe);
        // Only the first invoice can be entered. The second has status-3 lines, and the third
        // already exists although its line has no error.
        QVERIFY(habilito_botones(fs.get_item(0)).ingresar);
        QVERIFY(!habilito_botones(fs.get_item(1)).ingresar);
        QVERIFY(!habilito_botones(fs.get_item(2)).ingresar);
    }

    void savesAnInvoiceWithItsGoods()
    {
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(testsupport::libro_demo(), m_prov, fs, {}, QDate::currentDate());
        FacturaImportada& f = fs.get_item(0);
        imp.preparo(f, m_prov);
        // The log is cleared and set to record every statement only around guardo, so afterwards
        // it holds just the save's own statements.
        data::sql_log_clear();
        data::sql_log_todo(true);
        const int cod = imp.guardo(f, m_prov, testsupport::cabezal_demo(), {});
        data::sql_log_todo(false);
        QVERIFY(cod > 0);
        // Every kind of statement the save runs is one the fault test below makes fail.
        QSet<QString> escrituras;
        // Keeps the first word of each statement. For writes it pairs the table, as
        // tabla_de_sentencia returns it with anything from '(' on cut off, with the kind, giving
        // entries like "D0000003 INSERT".
        for (const QString& s : data::sql_log_sentencias()) {
            const QString op = s.section(QLatin1Char(' '), 0, 0).toUpper();
            if (op == QLatin1String("INSERT") || op == QLatin1String("UPDATE") ||
                op == QLatin1String("DELETE"))
                escrituras << data::Consulta::tabla_de_sentencia(s).section(QLatin1Char('('), 0, 0) +
                                  QLatin1Char(' ') + op;
        }
        QSet<QString> probadas;
        for (const char* e : kEscriturasEnBloque)
            probadas << QString::fromLatin1(e);
        // Every pair must be in the bulk list, which has no D0000003 UPDATE, so a save without an
        // escribo_en_bloque call must not update lines. On failure, QVERIFY2 prints the pairs
        // found.
        QVERIFY2(probadas.contains(escrituras),
                 qPrintable(QStringList(escrituras.values()).join(QLatin1Char(','))));
        // The header row must hold the number, the supplier and the dollar currency's code, with
        // payment, condition and place as cabezal_demo gives them.
        const int moneda = m_contexto->catalogos().monedas->doy_codigo(QStringLiteral("DOLARES AMERICANOS"));
        QCOMPARE(testsupport::rows(dua(), QStringLiteral("select numero, proveedor, moneda, pago, condicion, "
                                                         "condicion_dna, lugar from D0000002 where codigo=%1")
                                              .arg(cod)),
                 QStringList{QStringLiteral("FV-2026-0101|%1|%2|3|CIF|CIF|SANTOS").arg(m_prov).arg(moneda)});
        QCOMPARE(
            testsupport::scalar(dua(), QStringLiteral("select fecha from D0000002 where codigo=%1").arg(cod))
                .toDate(),
            QDate(2026, 12, 5));
        // Each line comes back as its columns joined with '|', in item order.
        const QStringList lineas = testsupport::rows(
            dua(), QStringLiteral(
                       "select item, mercaderia, cantidad, unitario, origen, estado, acuerdo from D0000003 "
                       "where factura=%1 order by item")
                       .arg(cod));
        QCOMPARE(lineas.size(), 4);
        // The known goods keep their code; the Mercosur line gets its agreement; value in unitario.
        QVERIFY(lineas[1].startsWith(QStringLiteral("2|%1|50").arg(f.lineas.get_item(1).mercaderia)));
        QVERIFY(lineas[1].endsWith(QStringLiteral("|76|10|310")));
        QVERIFY(lineas[1].contains(QStringLiteral("|1250.5|")));
        // New goods were created under the supplier with the line's position and the goods name.
        const int nueva = f.lineas.get_item(0).mercaderia;
        QVERIFY(nueva > 0);
        QCOMPARE(
            testsupport::rows(dua(),
                              QStringLiteral("select nombre, proveedor, posicion, uc, tnan, codigo_merca "
                                             "from D0000004 where codigo=%1")
                                  .arg(nueva)),
            QStringList{QStringLiteral("REMERA DE ALGODON HOMBRE (VT-3001)|%1|6109.10.00.00|2|--|VT-3001")
                            .arg(m_prov)});
        // Entered once: the same invoice cannot be entered twice.
        QVERIFY(imp.consultas().factura_existente(m_prov, f.numero) == cod);
    }

    void sameArticleTwiceMakesOneGoodsRecord()
    {
        const QString libro =
            csv(QStringLiteral("FV-77"),
                {"1;6403990000;VZ-9;ZAPATO DE CUERO;PAR;BRASIL;;10;4;40",
                 "2;6404190000;VZ-9;ZAPATO DE CUERO OTRO;PAR;BRASIL;;10;2;20,5",
                 "3;6403990000;VZ-10;" + QString(50, QLatin1Char('D')) + ";PAR;CHINA;;0;0;15"});
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(libro, m_prov, fs, {}, QDate::currentDate());
        FacturaImportada& f = fs.get_item(0);
        imp.preparo(f, m_prov);
        const int cod = imp.guardo(f, m_prov, testsupport::cabezal_demo(), {});
        const int a = f.lineas.get_item(0).mercaderia, b = f.lineas.get_item(1).mercaderia;
        QVERIFY(a > 0);
        // Both VZ-9 lines point at one goods record.
        QCOMPARE(b, a);
        // The position stays the first line's; footwear gets unit 7; a 50-character description is cut to 45.
        QCOMPARE(testsupport::rows(
                     dua(), QStringLiteral("select posicion, uc from D0000004 where codigo=%1").arg(a)),
                 QStringList{"6403.99.00.00|7"});
        // The line's own description is cut to 45 characters, and the record's name appends "
        // (VZ-10)" after the cut text.
        QCOMPARE(f.lineas.get_item(2).descripcion, QString(45, QLatin1Char('D')));
        QCOMPARE(testsupport::scalar(dua(), QStringLiteral("select nombre from D0000004 where codigo=%1")
                                                .arg(f.lineas.get_item(2).mercaderia))
                     .toString(),
                 QString(45, QLatin1Char('D')) + QStringLiteral(" (VZ-10)"));
        // A line without quantity is stored with unit value 0, not a division by zero.
        QCOMPARE(
            testsupport::scalar(
                dua(), QStringLiteral("select cantidad from D0000003 where factura=%1 and item=3").arg(cod))
                .toDouble(),
            0.0);
    }

    // The goods read in bulk for a save store exactly what loading them line by line stores: known
    // goods with textile details and fibres (through their load and save again), the same goods on
    // two lines, a new article on two lines.
    void bulkGoodsReadSavesWhatOneByOneSaves()
    {
        const QString libro =
            csv(QStringLiteral("FV-78"), {"1;6205200000;VT-1001;CAMISA;UN;BRASIL;;10;4;40",
                                          "2;6205200000;VT-2040;TEJIDO;MT;CHINA;;3;10;30",
                                          "3;6205200000;VT-1001;CAMISA OTRA;UN;BRASIL;;10;2;20",
                                          "4;6109100000;VT-4000;REMERA;UN;CHINA;;5;3;15",
                                          "5;6109100000;VT-4000;REMERA;UN;CHINA;;5;1;5"});
        QStringList fotos;
        // Whole invoice at once, two lines at a time (the same goods in two readings), line by line.
        for (int lineas : {1000, 2, 0}) {
            // From the second mode on, base_nueva rebuilds the demo databases, so every mode
            // starts from the same rows and can get the same codes.
            if (!fotos.isEmpty()) base_nueva();
            // A position of the demo tariff for the goods whose details have two fibres.
            testsupport::exec(dua(), QStringLiteral("update D0000004 set posicion='6205.20.00.00' where "
                                                    "codigo_merca='VT-2040'"));
            Importador imp(*m_contexto);
            imp.leo_mercaderias_en_bloque(lineas);
            FacturasImportadas fs;
            imp.leo_libro(libro, m_prov, fs, {}, QDate::currentDate());
            FacturaImportada& f = fs.get_item(0);
            imp.preparo(f, m_prov);
            // Shows the page's errors if the invoice would be blocked.
            QVERIFY2(habilito_botones(f).ingresar, qPrintable(texto_errores(f)));
            QVERIFY(imp.guardo(f, m_prov, testsupport::cabezal_demo(), {}) > 0);
            fotos << foto().join(QLatin1Char('\n'));
        }
        // The first snapshot must contain text from the textile details, so the comparisons below
        // cover them.
        QVERIFY(fotos[0].contains(QStringLiteral("TEJIDO PLANO TENIDO")));
        QCOMPARE(fotos[1], fotos[0]);
        QCOMPARE(fotos[2], fotos[0]);
    }

    // The bulk save writes the rows, codes included, of the line-by-line one (the reference), in one
    // statement or in statements of two rows or one (the lines of one article split between them):
    // new goods with an article on several lines, known goods with textile details, descriptions cut,
    // quotes; where it cannot be sure of the same answers it leaves the invoice to the line-by-line
    // form, refusal included.
    void bulkSaveWritesWhatLineByLineWrites_data()
    {
        // altas counts INSERT statements into D0000004, and conocidas counts UPDATEs of D0000004
        // carrying a " from (values" list; both are checked only in the 500-row mode.
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<QStringList>("antes"); // run on DUA first; :P is the supplier
        QTest::addColumn<int>("altas");         // goods inserts of the save with 500 rows to a statement
        QTest::addColumn<int>("conocidas");     // goods updates in bulk of that save
        const QString largo = QString(50, QLatin1Char('D'));
        QTest::newRow("new goods, one article on three lines")
            << QStringList{"1;6205200000;VN-1;CAMISA;UN;BRASIL;;10;4;40",
                           "2;6109100000;VN-2;REMERA;UN;CHINA;;5;3;15",
                           "3;6205200000;VN-1;CAMISA OTRA;UN;BRASIL;;10;2;20",
                           "4;6205200000;VN-3;" + largo + ";UN;CHINA;;0;0;15",
                           "5;6205200000;VN-1;CAMISA;UN;BRASIL;MERCOSUR;10;1;10"}
            << QStringList{} << 1 << 1;
        // The article code VN-'4 and the description D'ALGODON carry quotes into the SQL. VT-1001
        // on two lines and VT-2040, given a demo position first, are known goods.
        QTest::newRow("known and new goods, quotes")
            << QStringList{"1;6205200000;VT-1001;CAMISA;UN;BRASIL;;10;4;40",
                           "2;6205200000;VT-2040;TEJIDO;MT;CHINA;;3;10;30",
                           "3;6109100000;VN-'4;REMERA D'ALGODON;UN;CHINA;;5;3;15",
                           "4;6205200000;VT-1001;CAMISA OTRA;UN;BRASIL;;10;2;20",
                           "5;6109100000;VN-'4;REMERA;UN;CHINA;;5;1;5"}
            << QStringList{"update D0000004 set posicion='6205.20.00.00' where codigo_merca='VT-2040'"} << 1
            << 1;
        // Adds DUA00137 rows under the two codes just past the highest goods code, the codes the
        // two new records would get if numbered on from the highest; all modes must treat those
        // rows alike.
        QTest::newRow("details left by an earlier record of the new code")
            << QStringList{"1;6205200000;VN-1;CAMISA;UN;BRASIL;;10;4;40",
                           "2;6109100000;VN-2;REMERA;UN;CHINA;;5;3;15"}
            << QStringList{"insert into DUA00137 (mercaderia, usuario) values ((select max(codigo) + 1 from "
                           "D0000004), 3)",
                           "insert into DUA00137 (mercaderia, usuario) values ((select max(codigo) + 2 from "
                           "D0000004), 4)"}
            << 1 << 0;
        QTest::newRow("a new record's name taken by other goods")
            << QStringList{"1;6205200000;VN-1;CAMISA;UN;BRASIL;;10;4;40",
                           "2;6109100000;VN-2;REMERA;UN;CHINA;;5;3;15"}
            << QStringList{"insert into D0000004 (nombre, proveedor, codigo_merca) values ('REMERA (VN-2)', "
                           ":P, 'OTRO')"}
            << 1 << 0; // line by line: the first line's, then the refusal
        // Names are cut to 60 characters: a long article code loses its end.
        const QString x45 = QString(45, QLatin1Char('X'));
        QTest::newRow("a new record's name given by an earlier line to known goods")
            << QStringList{"1;6205200000;LARGO-000000001;" + x45 + ";UN;BRASIL;;10;4;40",
                           "2;6205200000;LARGO-000000002;" + x45 + ";UN;CHINA;;5;3;15"}
            << QStringList{"insert into D0000004 (nombre, proveedor, codigo_merca, posicion) values "
                           "('OTRA', :P, 'LARGO-000000001', '6205.20.00.00')"}
            << 0 << 0;
        // Known goods without details to write again: one record on several lines (each line renames
        // it in turn), columns left empty and a weight of more decimals than a save keeps, blank
        // textile and footwear rows (deleted), a generic DNI record's composition; beside goods with
        // details (line by line) and a new article on two lines.
        const QString vk = QStringLiteral("(select codigo from D0000004 where codigo_merca='%1')");
        QTest::newRow("known goods without details, beside new goods and goods with details")
            << QStringList{"1;6205200000;VK-1;CAMISA VIEJA;UN;BRASIL;;10;4;40",
                           "2;6109100000;VK-2;REMERA;UN;CHINA;;5;3;15",
                           "3;6205200000;VN-9;NUEVA;UN;CHINA;;5;3;15",
                           "4;6205200000;VK-1;CAMISA D'OTRA;UN;BRASIL;;10;2;20",
                           "5;6205200000;VT-1001;CAMISA;UN;BRASIL;;10;4;40",
                           "6;6109100000;VK-3;" + largo + ";UN;CHINA;;5;1;5",
                           "7;6205200000;VN-9;NUEVA OTRA;UN;CHINA;;5;1;5",
                           "8;6205200000;VK-1;CAMISA;UN;BRASIL;MERCOSUR;10;1;10"}
            << QStringList{"insert into D0000004 (nombre, proveedor, codigo_merca, posicion, peso, uc) "
                           "values "
                           "('VIEJA 1', :P, 'VK-1', '6205.20.00.00', 0.123456789, 2)",
                           "insert into D0000004 (nombre, proveedor, codigo_merca, posicion, tnan, desde, "
                           "hasta) "
                           "values ('VIEJA 2', :P, 'VK-2', '6109.10.00.00', '--', '20200101', '20391231')",
                           "insert into D0000004 (nombre, proveedor, codigo_merca, posicion, codtejido) "
                           "values "
                           "('VIEJA 3', :P, 'VK-3', '6109.10.00.00', 777)",
                           "insert into DUA00135 (mercaderia, codigo, den_comercial, constitutivo) values (" +
                               vk.arg("VK-2") + ", 0, '', 'X')",
                           "insert into DUA00136 (mercaderia, codigo, orden, componente, porcentaje) values "
                           "(" +
                               vk.arg("VK-2") + ", 0, 0, 52, 100)",
                           "insert into DUA00137 (mercaderia, usuario) values (" + vk.arg("VK-2") + ", 0)",
                           "insert into DUA00135 (mercaderia, codigo, nombre, proveedor, den_comercial, "
                           "constitutivo) values (0, 777, 'GENERICO', :P, '', '50% LANA')"}
            << 1 << 1;
    }
    void bulkSaveWritesWhatLineByLineWrites()
    {
        QFETCH(QStringList, lineas);
        QFETCH(QStringList, antes);
        QFETCH(int, altas);
        QFETCH(int, conocidas);
        const QString libro = csv(QStringLiteral("FV-79"), lineas);
        QStringList fotos, resultados;
        // Four modes on the same file. 0 is line by line and serves as the reference, 500 writes
        // in bulk, and 2 and 1 split the bulk statements so one article's lines fall into separate
        // statements.
        for (int filas : {0, 500, 2, 1}) {
            // Each later mode rebuilds the databases and replays antes, so all four start from the
            // same rows.
            if (!fotos.isEmpty()) base_nueva();
            for (const QString& a : antes)
                testsupport::exec(dua(), QString(a).replace(QStringLiteral(":P"), QString::number(m_prov)));
            Importador imp(*m_contexto);
            imp.escribo_en_bloque(filas);
            FacturasImportadas fs;
            imp.leo_libro(libro, m_prov, fs, {}, QDate::currentDate());
            FacturaImportada& f = fs.get_item(0);
            imp.preparo(f, m_prov);
            QVERIFY2(habilito_botones(f).ingresar, qPrintable(texto_errores(f)));
            QString r;
            data::sql_log_clear();
            data::sql_log_todo(true);
            // The result is the invoice code or, on refusal, the message, so a refusal must also
            // match across modes.
            try {
                r = QString::number(imp.guardo(f, m_prov, testsupport::cabezal_demo(), {}));
            } catch (const ErrorImportacion& e) {
                r = e.mensaje();
            }
            data::sql_log_todo(false);
            // The bulk form really wrote in bulk (a fallback to the other form would pass unseen).
            if (filas == 500) {
                int inserciones = 0, actualizaciones = 0;
                for (const QString& st : data::sql_log_sentencias()) {
                    inserciones += st.startsWith(QLatin1String("insert into D0000004"), Qt::CaseInsensitive);
                    // A bulk update of known goods is recognised by its " from (values" row list.
                    actualizaciones += st.startsWith(QLatin1String("update D0000004"), Qt::CaseInsensitive) &&
                                       st.contains(QLatin1String(" from (values"), Qt::CaseInsensitive);
                }
                QCOMPARE(inserciones, altas);
                QCOMPARE(actualizaciones, conocidas);
            }
            // Each line's goods code and final description are appended, so the codes given to new
            // goods and the cut descriptions must also agree.
            for (int i = 0; i < f.lineas.Count(); ++i)
                r += QStringLiteral("|%1 %2")
                         .arg(f.lineas.get_item(i).mercaderia)
                         .arg(f.lineas.get_item(i).descripcion);
            fotos << foto().join(QLatin1Char('\n'));
            resultados << r;
        }
        // Every mode must equal the line-by-line reference in both result and snapshot.
        for (int k = 1; k < fotos.size(); ++k) {
            QCOMPARE(resultados[k], resultados[0]);
            QCOMPARE(fotos[k], fotos[0]);
        }
    }

    void numbersThatDoNotConvertBlockTheLine()
    {
        // "2.50.0" has two points and "abc" has no digits. Neither converts, and each blocks its
        // own line with a named error.
        const QString libro =
            csv(QStringLiteral("FV-78"), {"1;6403990000;VZ-11;ZAPATO;PAR;BRASIL;;1;2.50.0;40",
                                          "2;6403990000;VZ-12;ZAPATO;PAR;BRASIL;;1;3;abc"});
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(libro, m_prov, fs, {}, QDate::currentDate());
        FacturaImportada& f = fs.get_item(0);
        imp.preparo(f, m_prov);
        QCOMPARE(f.lineas.get_item(0).error, QStringLiteral("Cantidad Invalida"));
        QCOMPARE(f.lineas.get_item(1).error, QStringLiteral("Valor Invalido"));
        QVERIFY(!habilito_botones(f).ingresar);
    }

    void unreadableWorkbookLeavesNothing()
    {
        const QString path = testsupport::work_dir() + QStringLiteral("/roto.xlsx");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Writes content the reader cannot open as a workbook.
        f.write("PK\x03\x04 esto no es un libro");
        f.close();
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        // A leftover invoice in fs shows that a failed read empties the list rather than leaving
        // earlier invoices in it.
        fs.add().numero = QStringLiteral("vieja");
        QVERIFY_THROWS_EXCEPTION(ErrorImportacion, imp.leo_libro(path, m_prov, fs, {}, QDate::currentDate()));
        QCOMPARE(fs.Count(), 0);
    }

    void faultAnywhereInASaveChangesNothing_data()
    {
        // Three groups of rows: every write in kEscrituras line by line (filas 0), every write in
        // kEscriturasEnBloque in bulk (500), and four bulk writes reached only when the known
        // goods' textile row is blank.
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<int>("filas");
        QTest::addColumn<bool>("sin_detalles"); // the known goods' textile row blank: saved in bulk
        for (const char* e : kEscrituras) {
            const QStringList p = QString::fromLatin1(e).split(QLatin1Char(' '));
            QTest::newRow(e) << p[0] << p[1] << 0 << false;
        }
        for (const char* e : kEscriturasEnBloque) {
            const QStringList p = QString::fromLatin1(e).split(QLatin1Char(' '));
            QTest::addRow("bulk %s", e) << p[0] << p[1] << 500 << false;
        }
        for (const char* e : {"D0000004 UPDATE", "DUA00135 DELETE", "DUA00136 DELETE", "DUA00137 DELETE"}) {
            const QStringList p = QString::fromLatin1(e).split(QLatin1Char(' '));
            QTest::addRow("bulk known goods %s", e) << p[0] << p[1] << 500 << true;
        }
    }
    void faultAnywhereInASaveChangesNothing()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, operacion);
        QFETCH(int, filas);
        QFETCH(bool, sin_detalles);
        // Empties den_comercial of VT-1001's DUA00135 row, so the bulk save treats VT-1001 as
        // known goods without details.
        if (sin_detalles)
            testsupport::exec(dua(),
                              QStringLiteral("update DUA00135 set den_comercial='' where mercaderia=(select "
                                             "codigo from D0000004 where codigo_merca='VT-1001')"));
        Importador imp(*m_contexto);
        imp.escribo_en_bloque(filas);
        FacturasImportadas fs;
        imp.leo_libro(testsupport::libro_demo(), m_prov, fs, {}, QDate::currentDate());
        FacturaImportada& f = fs.get_item(0);
        imp.preparo(f, m_prov);
        // The snapshot and the lines' goods codes are taken after preparo and before the trigger.
        // guardo writes new codes into the lines, so after a failure they must be the ones preparo
        // left.
        const QStringList antes = foto();
        QVector<int> mercaderias;
        for (int i = 0; i < f.lineas.Count(); ++i)
            mercaderias << f.lineas.get_item(i).mercaderia;

        // Same trigger as pongo_falla in the history suite: statement level on PostgreSQL, row
        // level on SQLite.
        const bool pg = testsupport::engine() == testsupport::Engine::PostgreSQL;
        if (pg) {
            testsupport::exec(dua(),
                              QStringLiteral("CREATE OR REPLACE FUNCTION falla() RETURNS trigger AS $$ BEGIN "
                                             "RAISE EXCEPTION 'falla inyectada'; END $$ LANGUAGE plpgsql"));
            testsupport::exec(dua(), QStringLiteral("CREATE TRIGGER falla BEFORE %1 ON %2 FOR EACH STATEMENT "
                                                    "EXECUTE FUNCTION falla()")
                                         .arg(operacion, tabla));
        } else {
            testsupport::exec(dua(), QStringLiteral("CREATE TRIGGER falla BEFORE %1 ON %2 BEGIN "
                                                    "SELECT RAISE(ABORT, 'falla inyectada'); END")
                                         .arg(operacion, tabla));
        }
        // Stays false if guardo returns normally.
        bool fallo = false;
        try {
            imp.guardo(f, m_prov, testsupport::cabezal_demo(), {});
        } catch (const ErrorImportacion& e) {
            fallo = true;
            QVERIFY2(e.mensaje().contains(QStringLiteral("falla inyectada")), qPrintable(e.mensaje()));
        }
        // Dropped before the checks, so the retry below can write.
        testsupport::exec(dua(), pg ? QStringLiteral("DROP TRIGGER falla ON %1").arg(tabla)
                                    : QStringLiteral("DROP TRIGGER falla"));
        // SQLite fires row triggers only: a statement that touches no row cannot fail there.
        if (pg || operacion == QLatin1String("INSERT")) QVERIFY(fallo);
        // Only a failed save is checked for leaving nothing; a save that went through on SQLite is
        // left as it is.
        if (fallo) {
            QCOMPARE(foto(), antes);
            for (int i = 0; i < f.lineas.Count(); ++i)
                QCOMPARE(f.lineas.get_item(i).mercaderia, mercaderias[i]);
            // Once the fault is gone, the same page saves.
            QVERIFY(imp.guardo(f, m_prov, testsupport::cabezal_demo(), {}) > 0);
        }
    }

    void correctionsRecomputeStatusAndButtons()
    {
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(testsupport::libro_demo(), m_prov, fs, {}, QDate::currentDate());
        FacturaImportada& f = fs.get_item(1);
        imp.preparo(f, m_prov);
        QVERIFY(!habilito_botones(f).ingresar);
        // An expired position corrected to one in force; the known goods keep their status 4.
        imp.corrijo_ncm(f, {0, 1}, QStringLiteral("6211.42.00.00"), m_prov, QDate::currentDate());
        QCOMPARE(f.lineas.get_item(1).cod_error(), 1);
        QCOMPARE(f.lineas.get_item(0).cod_error(), 4);
        QCOMPARE(
            f.lineas.get_item(0).error,
            QStringLiteral("NCM de mercaderia (6211.42.00.00) distinto a NCM del excel (6205.30.00.00)"));
        // An incomplete position never counts as in force.
        imp.corrijo_ncm(f, {1}, QStringLiteral("6211.42.00."), m_prov, QDate::currentDate());
        // A position missing its last digits is refused again as "NCM Invalido".
        QCOMPARE(f.lineas.get_item(1).error, QStringLiteral("NCM Invalido"));
        imp.corrijo_ncm(f, {1}, QStringLiteral("6211.42.00.00"), m_prov, QDate::currentDate());
        QVERIFY(!habilito_botones(f).ingresar); // the unknown origin still blocks
        imp.corrijo_origen(f, {2}, QString());  // an empty choice changes nothing
        QCOMPARE(f.lineas.get_item(2).cod_error(), 3);
        imp.corrijo_origen(f, {2}, QStringLiteral("ESPAÑA"));
        QCOMPARE(f.lineas.get_item(2).origen, 724);
        QCOMPARE(f.lineas.get_item(2).cod_error(), 1);
        QVERIFY(habilito_botones(f).ingresar);
        QVERIFY(imp.guardo(f, m_prov, testsupport::cabezal_demo(), {}) > 0);
        // The corrected position reached the catalogue.
        QCOMPARE(testsupport::scalar(dua(), QStringLiteral("select posicion from D0000004 where codigo=%1")
                                                .arg(f.lineas.get_item(0).mercaderia))
                     .toString(),
                 QStringLiteral("6211.42.00.00"));
    }

    // Positions typed as the tariff prints them are read by their digits: known goods keep their
    // status, new goods get a real position.
    void positionsWrittenWithPoints()
    {
        // Positions as text: one with points, one with eight digits, and one with a space and a
        // hyphen as separators. Only the digits count.
        const QString libro = testsupport::xlsx(
            QStringLiteral("puntos"),
            {testsupport::hoja(
                QStringLiteral("FV-80"),
                {testsupport::cabecera(),
                 QJsonArray{1, "6205.20.00.00", "VT-1001", "CAMISA", "UN", "BRASIL", {}, 25, 4, 100},
                 QJsonArray{2, "6109.10.00", "VN-80", "REMERA", "UN", "CHINA", {}, 5, 3, 15},
                 QJsonArray{3, "6110 20-00 00", "VN-81", "BUZO", "UN", "CHINA", {}, 5, 2, 10}})});
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(libro, m_prov, fs, {}, QDate::currentDate());
        FacturaImportada& f = fs.get_item(0);
        imp.preparo(f, m_prov);
        // The known goods' stored position equals the sheet's once the points are set aside, so
        // ncm_cambiado is false and the line keeps status 2.
        const LineaImportada& conocida = f.lineas.get_item(0);
        QVERIFY(conocida.mercaderia > 0);
        QVERIFY(!conocida.ncm_cambiado);
        QCOMPARE(conocida.cod_error(), 2);
        // 6109.10.00 is completed to ten digits, and "6110 20-00 00" is read by its digits as
        // 6110.20.00.00.
        QCOMPARE(f.lineas.get_item(1).ncm, QStringLiteral("6109.10.00.00"));
        QCOMPARE(f.lineas.get_item(1).ncm_excel, QStringLiteral("6109.10.00"));
        QCOMPARE(f.lineas.get_item(2).ncm, QStringLiteral("6110.20.00.00"));
        QCOMPARE(f.lineas.get_item(1).cod_error(), 1);
        QCOMPARE(f.lineas.get_item(2).cod_error(), 1);
        QVERIFY(imp.guardo(f, m_prov, testsupport::cabezal_demo(), {}) > 0);
        // The new goods are stored with the completed, dotted positions.
        QCOMPARE(testsupport::rows(dua(), QStringLiteral("select codigo_merca, posicion from D0000004 where "
                                                         "codigo_merca in ('VN-80', 'VN-81') order by 1")),
                 (QStringList{"VN-80|6109.10.00.00", "VN-81|6110.20.00.00"}));
    }

    // The agreement stored on each line: a text that denies Mercosur claims none.
    void deniedMercosurStoresNoAgreement()
    {
        // In the agreement column, "MERCOSUR" and "merco" claim Mercosur (310). "No Mercosur" and
        // "SIN  MERCOSUR", with two spaces, deny it, and a blank claims nothing; all three store
        // 0.
        const QString libro =
            csv(QStringLiteral("FV-81"), {"1;6205200000;VT-1001;CAMISA;UN;BRASIL;MERCOSUR;25;4;100",
                                          "2;6205200000;VT-1001;CAMISA;UN;BRASIL;No Mercosur;25;4;100",
                                          "3;6205200000;VT-1001;CAMISA;UN;BRASIL;SIN  MERCOSUR;25;4;100",
                                          "4;6205200000;VT-1001;CAMISA;UN;BRASIL;merco;25;4;100",
                                          "5;6205200000;VT-1001;CAMISA;UN;BRASIL;;25;4;100"});
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(libro, m_prov, fs, {}, QDate::currentDate());
        FacturaImportada& f = fs.get_item(0);
        imp.preparo(f, m_prov);
        const int cod = imp.guardo(f, m_prov, testsupport::cabezal_demo(), {});
        QCOMPARE(
            testsupport::rows(
                dua(),
                QStringLiteral("select item, acuerdo from D0000003 where factura=%1 order by item").arg(cod)),
            (QStringList{"1|310", "2|0", "3|0", "4|310", "5|0"}));
    }

    // The invoice ends at the first row without an article code; the rows with data from there on
    // are named, and only the lines above are stored.
    void rowsBelowTheEndAreNamed_data()
    {
        QTest::addColumn<QStringList>("filas"); // from row 2
        QTest::addColumn<int>("lineas");
        QTest::addColumn<int>("fin");
        QTest::addColumn<QVector<int>>("no_leidas");
        // Ten lines fill rows 2 to 11.
        QStringList diez;
        for (int i = 1; i <= 10; ++i)
            diez << QStringLiteral("%1;6205200000;VN-%1;CAMISA;UN;BRASIL;;10;1;10").arg(i);
        // Blank row 12 ends the invoice, so fila_fin is 12, and rows 13 to 15 have codes but are
        // not read.
        QTest::newRow("a blank row, three more lines")
            << diez + QStringList{"", "11;6205200000;VN-11;CAMISA;UN;BRASIL;;10;1;10",
                                  "12;6205200000;VN-12;CAMISA;UN;BRASIL;;10;1;10",
                                  "13;6205200000;VN-13;CAMISA;UN;BRASIL;;10;1;10"}
            << 10 << 12 << QVector<int>{13, 14, 15};
        // Row 3 has data but no code: it ends the invoice at 3 and is listed itself. Row 4 has a
        // line, blank row 5 is left out, and row 6 holds a total.
        QTest::newRow("a line without its code")
            << QStringList{"1;6205200000;VN-1;CAMISA;UN;BRASIL;;10;1;10",
                           "2;6205200000;;CAMISA;UN;BRASIL;;10;1;10",
                           "3;6205200000;VN-3;CAMISA;UN;BRASIL;;10;1;10", "", "Total;;;;;;;;;30"}
            << 1 << 3 << QVector<int>{3, 4, 6};
        // Rows of spaces and bare separators count as blank, so the invoice ends at row 3 and
        // nothing is listed.
        QTest::newRow("only blanks below")
            << QStringList{"1;6205200000;VN-1;CAMISA;UN;BRASIL;;10;1;10", "  ; ;;   ;", "", "  "} << 1 << 3
            << QVector<int>{};
    }
    void rowsBelowTheEndAreNamed()
    {
        QFETCH(QStringList, filas);
        QFETCH(int, lineas);
        QFETCH(int, fin);
        QFETCH(QVector<int>, no_leidas);
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(csv(QStringLiteral("FV-82"), filas), m_prov, fs, {}, QDate::currentDate());
        QCOMPARE(fs.Count(), 1);
        FacturaImportada& f = fs.get_item(0);
        QCOMPARE(f.lineas.Count(), lineas);
        QCOMPARE(f.fila_fin, fin);
        QCOMPARE(f.filas_no_leidas, no_leidas);
        imp.preparo(f, m_prov);
        // There is a warning exactly when rows were left unread.
        QCOMPARE(texto_advertencias(f).isEmpty(), no_leidas.isEmpty());
        // The rows are a question for the clerk, not a block: the lines above save, and only they.
        QVERIFY(habilito_botones(f).ingresar);
        const int cod = imp.guardo(f, m_prov, testsupport::cabezal_demo(), {});
        // Only the lines above the end reach D0000003.
        QCOMPARE(testsupport::scalar(
                     dua(), QStringLiteral("select count(*) from D0000003 where factura=%1").arg(cod))
                     .toInt(),
                 lineas);
    }

    // Two article codes never share a goods record: a code longer than the catalogue keeps blocks
    // its line, naming its length and the limit, and finds no goods by its first characters. A
    // description the save cuts is named on the page without blocking.
    void longCodesNeverShareGoods()
    {
        // Thirty characters, the catalogue's limit named in the error below.
        const QString prefijo = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
        // Goods an earlier import stored under the cut code.
        Importador previo(*m_contexto);
        FacturasImportadas antes;
        // The earlier import stores goods whose article code is exactly the 30-character prefix.
        previo.leo_libro(
            csv(QStringLiteral("FV-86"), {"1;6109100000;" + prefijo + ";REMERA;UN;BRASIL;;10;1;10"}), m_prov,
            antes, {}, QDate::currentDate());
        previo.preparo(antes.get_item(0), m_prov);
        previo.guardo(antes.get_item(0), m_prov, testsupport::cabezal_demo(), {});

        const QString larga = QStringLiteral("REMERA ALGODON PEINADO MANGA CORTA CUELLO REDONDO");
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(
            csv(QStringLiteral("FV-87"), {"1;6109100000;" + prefijo + "-REMERA;REMERA;UN;BRASIL;;10;1;10",
                                          "2;6110200000;" + prefijo + "-BUZO;BUZO;UN;BRASIL;;10;1;10",
                                          "3;6110200000;VN-87;" + larga + ";UN;BRASIL;;10;1;10"}),
            m_prov, fs, {}, QDate::currentDate());
        FacturaImportada& f = fs.get_item(0);
        imp.preparo(f, m_prov);
        const struct {
            int largo;
            const char* ncm;
        } largos[] = {{37, "6109.10.00.00"}, {35, "6110.20.00.00"}};
        for (int i = 0; i < 2; ++i) {
            const LineaImportada& it = f.lineas.get_item(i);
            QCOMPARE(it.codigo.size(), largos[i].largo);
            // Neither long code matches the stored goods, although its first 30 characters equal
            // their code.
            QCOMPARE(it.mercaderia, 0);
            QCOMPARE(it.ncm, QLatin1String(largos[i].ncm));
            QCOMPARE(it.cod_error(), 3);
            QCOMPARE(it.error,
                     QStringLiteral("Código de artículo de %1 caracteres: el catálogo guarda hasta 30")
                         .arg(largos[i].largo));
        }
        QVERIFY(!habilito_botones(f).ingresar);
        // filas_con_problema gives one entry per blocked line. The first points at C2, the article
        // code cell of the first line, in row 2.
        const QVector<FilaError> errores = filas_con_problema(f);
        QCOMPARE(errores.size(), 2);
        QCOMPARE(errores[0].celda, QStringLiteral("C2"));
        // The long description neither blocks nor asks: the page names it.
        QCOMPARE(f.lineas.get_item(2).cod_error(), 1);
        QVERIFY(texto_advertencias(f).isEmpty());
        QCOMPARE(texto_descripciones_recortadas(f),
                 QStringLiteral("Descripción recortada a 45 caracteres al ingresar: línea 3"));
        // The earlier import's description fits, so there is no notice for it.
        QVERIFY(texto_descripciones_recortadas(antes.get_item(0)).isEmpty());
    }

    // Figures written as text, as the region writes them: read where their separators tell, decided
    // by the worksheet's other text figures where they do not, a warning quoting the cell when
    // nothing decides. Numbers stored as numbers read as ever.
    void figuresWrittenAsText_data()
    {
        QTest::addColumn<QJsonArray>("cifras");  // per line: [quantity, value] as the cells hold them
        QTest::addColumn<QStringList>("leidas"); // per line: "quantity|value|warning"
        // Point groups with comma decimals read directly: "1.250,50" as 1250.5, "12.345.678,9" as
        // 12345678.9, and so "1.000" as 1000.
        QTest::newRow("the region's separators")
            << QJsonArray{QJsonArray{"1.000", "1.250,50"}, QJsonArray{"3", "12.345.678,9"}}
            << QStringList{"1000|1250.5|", "3|12345678.9|"};
        // "1,250.50" has both separators with the point last, so the sheet uses points for
        // decimals and "2,500" reads as 2500.
        QTest::newRow("points for decimals elsewhere decide")
            << QJsonArray{QJsonArray{"2,500", "1,250.50"}, QJsonArray{"1", "10.5"}}
            << QStringList{"2500|1250.5|", "1|10.5|"};
        // "12,5" can only be a decimal comma, so "1.000" is grouped (1000) and "2,500" reads as
        // 2.5.
        QTest::newRow("a comma for decimals elsewhere decides")
            << QJsonArray{QJsonArray{"1.000", "12,5"}, QJsonArray{"2,500", 10}}
            << QStringList{"1000|12.5|", "2.5|10|"};
        // "2,500" and "1.000" are the only text figures and both read either way. They come out as
        // 2.5 and 1000, each with a warning that quotes the cell and gives the other reading.
        QTest::newRow("nothing decides")
            << QJsonArray{QJsonArray{"2,500", 10}, QJsonArray{3, "1.000"}}
            << QStringList{"2.5|10|Cantidad «2,500»: se leyó 2,5, podría ser 2500",
                           "3|1000|Valor «1.000»: se leyó 1000, podría ser 1"};
        // Real numbers pass unchanged, "0,125" reads as 0.125, and "1 250,75" is grouped with a
        // blank.
        QTest::newRow("numbers as numbers, blanks grouping, a leading zero")
            << QJsonArray{QJsonArray{2.5, 1250.5}, QJsonArray{"0,125", "1 250,75"}}
            << QStringList{"2.5|1250.5|", "0.125|1250.75|"};
    }
    void figuresWrittenAsText()
    {
        QFETCH(QJsonArray, cifras);
        QFETCH(QStringList, leidas);
        // Each row after the heading holds the item, the NCM as a number, article code,
        // description, unit, origin, an empty agreement and price 10, then the cells under test as
        // quantity and value.
        QJsonArray filas{testsupport::cabecera()};
        for (int i = 0; i < cifras.size(); ++i)
            filas << QJsonArray{i + 1,       6205200000.0, QStringLiteral("VN-%1").arg(i + 1),
                                "CAMISA",    "UN",         "BRASIL",
                                {},          10,           cifras[i][0],
                                cifras[i][1]};
        const QString libro =
            testsupport::xlsx(QStringLiteral("cifras"), {testsupport::hoja(QStringLiteral("FV-88"), filas)});
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(libro, m_prov, fs, {}, QDate::currentDate());
        FacturaImportada& f = fs.get_item(0);
        imp.preparo(f, m_prov);
        QStringList vistas;
        for (int i = 0; i < f.lineas.Count(); ++i) {
            const LineaImportada& it = f.lineas.get_item(i);
            QVERIFY(it.cantidad_valida && it.valor_valido);
            // 'g' with 12 significant digits prints 12345678.9 in full, without an exponent.
            vistas << QStringLiteral("%1|%2|%3")
                          .arg(it.cantidad, 0, 'g', 12)
                          .arg(it.valor, 0, 'g', 12)
                          .arg(it.advertencia);
            // A warned line is status 4 and any other is status 1; both figures count as valid
            // either way.
            QCOMPARE(it.cod_error(), it.advertencia.isEmpty() ? 1 : 4);
        }
        QCOMPARE(vistas, leidas);
    }

    // The same from a semicolon-separated file as the region's spreadsheets save it: a figure that
    // reads both ways stays text for the import to decide.
    void figuresOfARegionCsv()
    {
        // "2,500" and "1.000" read both ways. "1.250,50" and "12,5" show comma decimals, while
        // "1,000.5" shows point decimals.
        const QString libro =
            csv(QStringLiteral("FV-89"), {"1;6205200000;VN-1;CAMISA;UN;BRASIL;;10;2,500;1.250,50",
                                          "2;6205200000;VN-2;CAMISA;UN;BRASIL;;10;1.000;12,5",
                                          "3;6205200000;VN-3;CAMISA;UN;BRASIL;;10;1,000.5;7"});
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(libro, m_prov, fs, {}, QDate::currentDate());
        FacturaImportada& f = fs.get_item(0);
        imp.preparo(f, m_prov);
        // Both habits in one sheet: the ambiguous figures are warned on, the others read.
        QCOMPARE(f.lineas.get_item(0).cantidad, 2.5);
        QCOMPARE(f.lineas.get_item(0).valor, 1250.5);
        QCOMPARE(f.lineas.get_item(1).cantidad, 1000.0);
        QCOMPARE(f.lineas.get_item(1).valor, 12.5);
        QCOMPARE(f.lineas.get_item(2).cantidad, 1000.5);
        // texto_advertencias prefixes each line's warning with "Item: n - ".
        QCOMPARE(texto_advertencias(f),
                 (QStringList{"Item: 1 - Cantidad «2,500»: se leyó 2,5, podría ser 2500",
                              "Item: 2 - Cantidad «1.000»: se leyó 1000, podría ser 1"}));
    }

    // Lines written above the layout's first row are named like the rows below the end; a heading
    // and the invoice's own header above the lines are not.
    void rowsAboveTheFirstAreNamed_data()
    {
        QTest::addColumn<QStringList>("filas"); // from row 1, no heading row unless written
        // The row the layout expects the first line in.
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("lineas");
        QTest::addColumn<QVector<int>>("no_leidas");
        QTest::addColumn<QString>("aviso");
        QStringList ocho;
        for (int i = 1; i <= 8; ++i)
            ocho << QStringLiteral("%1;6205200000;VN-%1;CAMISA;UN;BRASIL;;10;1;10").arg(i);
        // Lines are in rows 1 to 3 with the layout from row 2: rows 2 and 3 are read and row 1 is
        // named.
        QTest::newRow("fixed layout, lines from row 1")
            << ocho.mid(0, 3) << 2 << 2 << QVector<int>{1}
            << "1 fila con datos antes de la primera línea (fila 2) no se leyó: 1";
        // Eight lines with the layout from row 6: rows 6 to 8 give 3 lines, and rows 1 to 5 are
        // named as a range.
        QTest::newRow("stored layout from row 6, lines from row 1")
            << ocho << 6 << 3 << QVector<int>{1, 2, 3, 4, 5}
            << "5 filas con datos antes de la primera línea (fila 6) no se leyeron: 1 a 5";
        // Lines in rows 1 to 4, a blank row 5 and a line in row 6, read from row 3. This gives two
        // lines, with rows 1 and 2 above and row 6 below named in one text.
        QTest::newRow("above and below")
            << ocho.mid(0, 4) + QStringList{"", "9;6205200000;VN-9;CAMISA;UN;BRASIL;;10;1;10"} << 3 << 2
            << QVector<int>{1, 2, 6}
            << "2 filas con datos antes de la primera línea (fila 3) no se leyeron: 1 a 2; 1 fila con "
               "datos después del fin de la factura (fila 5, sin código en la columna C) no se leyó: 6";
        // Two header rows and a heading row above lines starting at row 4 produce no notice.
        QTest::newRow("a header and headings above")
            << QStringList{";;Factura FV-85;;;;;;Fecha;01/02/2024", ";;Velmora Textil;;;;;;;",
                           "Item;NCM;Codigo;Descripcion;Unidad;Origen;Acuerdo;Precio;Cantidad;Valor"} +
                   ocho.mid(0, 2)
            << 4 << 2 << QVector<int>{} << "";
    }
    void rowsAboveTheFirstAreNamed()
    {
        QFETCH(QStringList, filas);
        QFETCH(int, desde);
        QFETCH(int, lineas);
        QFETCH(QVector<int>, no_leidas);
        QFETCH(QString, aviso);
        // Disposicion::fija() with its first row set to desde, passed to the leo_libro overload
        // that takes a layout.
        Disposicion d = Disposicion::fija();
        d.desde = desde;
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        // false writes no heading row, so the rows are numbered exactly as listed.
        imp.leo_libro(csv(QStringLiteral("FV-85"), filas, false), m_prov, d, fs, {}, QDate::currentDate());
        QCOMPARE(fs.Count(), 1);
        FacturaImportada& f = fs.get_item(0);
        QCOMPARE(f.lineas.Count(), lineas);
        QCOMPARE(f.filas_no_leidas, no_leidas);
        QCOMPARE(texto_filas_no_leidas(f), aviso);
        imp.preparo(f, m_prov);
        // What "Ingresar" asks to confirm, and the batch mode's warnings.
        QCOMPARE(texto_advertencias(f), aviso.isEmpty() ? QStringList() : QStringList{aviso});
    }

    // Negative figures and a zero value are read, warned on and stored as read once confirmed.
    void negativeAndZeroFiguresWarn()
    {
        const QString libro = csv(QStringLiteral("FV-83"), {"1;6205200000;VN-1;CAMISA;UN;BRASIL;;10;-5;-110",
                                                            "2;6205200000;VN-2;CAMISA;UN;BRASIL;;10;3;0",
                                                            "3;6205200000;VN-3;CAMISA;UN;BRASIL;;10;3;30"});
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(libro, m_prov, fs, {}, QDate::currentDate());
        FacturaImportada& f = fs.get_item(0);
        imp.preparo(f, m_prov);
        QCOMPARE(f.lineas.get_item(0).cod_error(), 4);
        // A line's two warnings are joined with "; ".
        QCOMPARE(f.lineas.get_item(0).advertencia, QStringLiteral("Cantidad negativa; Valor negativo"));
        QCOMPARE(f.lineas.get_item(1).advertencia, QStringLiteral("Valor cero"));
        QCOMPARE(f.lineas.get_item(2).cod_error(), 1);
        QCOMPARE(texto_advertencias(f),
                 (QStringList{"Item: 1 - Cantidad negativa; Valor negativo", "Item: 2 - Valor cero"}));
        // The warnings ask for confirmation but leave Ingresar enabled.
        QVERIFY(habilito_botones(f).ingresar);
        const int cod = imp.guardo(f, m_prov, testsupport::cabezal_demo(), {});
        // Stored as read: -5 and -110, then 3 and 0, with the value in unitario.
        QCOMPARE(
            testsupport::rows(dua(), QStringLiteral("select item, cantidad, unitario from D0000003 where "
                                                    "factura=%1 order by item")
                                         .arg(cod)),
            (QStringList{"1|-5|-110", "2|3|0", "3|3|30"}));
    }

    // Worksheets without lines give no invoice and are named with the reason; an invoice without
    // lines is never saved.
    void worksheetsWithoutLinesGiveNoInvoice()
    {
        // Three sheets: FV-84 with one line, Notas with text but nothing in C2, and an empty
        // Vacía.
        const QString libro = testsupport::xlsx(
            QStringLiteral("con_notas"),
            {testsupport::hoja(
                 QStringLiteral("FV-84"),
                 {testsupport::cabecera(),
                  QJsonArray{1, 6205200000.0, "VN-1", "CAMISA", "UN", "BRASIL", {}, 10, 1, 10}}),
             testsupport::hoja(QStringLiteral("Notas"),
                               {QJsonArray{"Notas"}, QJsonArray{}, QJsonArray{"Pagar a 30 días"}}),
             testsupport::hoja(QStringLiteral("Vacía"), {})});
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(libro, m_prov, fs, {}, QDate::currentDate());
        QCOMPARE(fs.Count(), 1);
        QCOMPARE(fs.get_item(0).numero, QStringLiteral("FV-84"));
        // Sheets without lines go to omitidas with a reason. Notas's reason names the empty C2
        // cell and its one other row with data, row 3.
        QCOMPARE(fs.omitidas.size(), 2);
        QCOMPARE(fs.omitidas[0].nombre, QStringLiteral("Notas"));
        QCOMPARE(fs.omitidas[0].motivo,
                 QStringLiteral("no tiene líneas (la celda C2, el código de la primera "
                                "línea, está vacía); filas con datos que no se leyeron: 3"));
        QCOMPARE(fs.omitidas[1].nombre, QStringLiteral("Vacía"));

        // openpyxl's new workbook: one empty worksheet "Sheet".
        imp.leo_libro(testsupport::xlsx(QStringLiteral("nuevo"), {}), m_prov, fs, {}, QDate::currentDate());
        // The read replaced both the invoices and the skipped list: no invoices and one skipped
        // sheet.
        QCOMPARE(fs.Count(), 0);
        QCOMPARE(fs.omitidas.size(), 1);
        QCOMPARE(fs.omitidas[0].nombre, QStringLiteral("Sheet"));

        const QStringList antes = foto();
        // An invoice built by hand with a number and no lines.
        FacturaImportada vacia;
        vacia.numero = QStringLiteral("FV-85");
        try {
            imp.guardo(vacia, m_prov, testsupport::cabezal_demo(), {});
            QFAIL("an invoice without lines was saved");
        } catch (const ErrorImportacion& e) {
            QCOMPARE(e.mensaje(), QStringLiteral("La factura FV-85 no tiene líneas: no se ingresa"));
        }
        // The refusal comes before any write.
        QCOMPARE(foto(), antes);
    }

    // A file named as a workbook whose content is none, and an empty file, are refused whole.
    void filesThatAreNoWorkbook_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QString>("mensaje"); // empty: read as a workbook
        // Text in the semicolon layout holding one line.
        const QByteArray texto = "Item;NCM;Codigo\r\n1;6205200000;VN-1\r\n";
        const QString no_es =
            QStringLiteral("El archivo no es un libro de cálculo: su nombre termina en .%1, pero "
                           "su contenido no es el de un libro.");
        // Text under each workbook extension, upper case included, is refused; the message gives
        // the extension in lower case.
        for (const char* e : {"xlsx", "xlsm", "xls", "ods", "XLSX"})
            QTest::addRow("text named .%s", e) << QStringLiteral("texto.") + QLatin1String(e) << texto
                                               << no_es.arg(QString::fromLatin1(e).toLower());
        // An empty file is refused whatever its extension.
        QTest::newRow("empty .xlsx") << "vacio.xlsx" << QByteArray() << "El archivo está vacío (0 bytes).";
        QTest::newRow("empty .csv") << "vacio.csv" << QByteArray() << "El archivo está vacío (0 bytes).";
        // The same text named .csv or .txt is read as a one-line invoice.
        QTest::newRow("text named .csv") << "texto.csv" << texto << "";
        QTest::newRow("text named .txt") << "texto.txt" << texto << "";
    }
    void filesThatAreNoWorkbook()
    {
        QFETCH(QString, nombre);
        QFETCH(QByteArray, contenido);
        QFETCH(QString, mensaje);
        const QString path = testsupport::work_dir() + QLatin1Char('/') + nombre;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
        f.close();
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        // A leftover invoice shows that a successful read replaces the list and a refused one
        // empties it.
        fs.add().numero = QStringLiteral("vieja");
        try {
            imp.leo_libro(path, m_prov, fs, {}, QDate::currentDate());
            QVERIFY2(mensaje.isEmpty(), "read");
            QCOMPARE(fs.Count(), 1);
            QCOMPARE(fs.get_item(0).lineas.Count(), 1);
        } catch (const ErrorImportacion& e) {
            QCOMPARE(e.mensaje(), mensaje);
            QCOMPARE(fs.Count(), 0);
        }
    }

    // A header the save cannot store whole is refused with its reason before anything is written.
    void badHeaderWritesNothing_data()
    {
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QString>("moneda");
        QTest::addColumn<QString>("mensaje");
        // 31/02/2026 does not exist; only the throw is checked here, not its text.
        QTest::newRow("date that does not exist") << "31/02/2026"
                                                  << "DOLARES AMERICANOS" << QString();
        // An empty currency and an unknown one get the same message.
        QTest::newRow("no currency") << "05/12/2026"
                                     << ""
                                     << "Falta seleccionar la moneda";
        QTest::newRow("unknown currency") << "05/12/2026"
                                          << "DOBLONES"
                                          << "Falta seleccionar la moneda";
    }
    void badHeaderWritesNothing()
    {
        QFETCH(QString, fecha);
        QFETCH(QString, moneda);
        QFETCH(QString, mensaje);
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(testsupport::libro_demo(), m_prov, fs, {}, QDate::currentDate());
        FacturaImportada& f = fs.get_item(0);
        imp.preparo(f, m_prov);
        // Taken after preparo, so the comparison shows the refused save wrote nothing.
        const QStringList antes = foto();
        CabezalFactura c = testsupport::cabezal_demo();
        c.fecha = fecha;
        c.moneda = moneda;
        try {
            imp.guardo(f, m_prov, c, {});
            QFAIL("saved");
        } catch (const ErrorImportacion& e) {
            if (!mensaje.isEmpty()) QCOMPARE(e.mensaje(), mensaje);
        }
        QCOMPARE(foto(), antes);
        // existe stays false after the refusal.
        QVERIFY(!f.existe);
    }
};

// Qt Test's entry point with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestImportacion)
#include "test_importacion.moc"
