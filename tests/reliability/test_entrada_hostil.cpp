// Hostile workbook texts in every column the import reads, and a worksheet named like an SQL
// statement: read, checked and stored exactly as written (within the columns' cuts), with every
// value a quoted literal in every statement, on both engines. A NUL character ends the reading
// with a message naming the cell, and nothing is written.
#include "apoyo.h"
#include "contexto.h"
#include "data/consulta.h"
#include "testdb.h"
#include "workbench/historial.h"
#include "workbench/importador.h"
#include "workbench/reglas.h"
#include "workbook/libro.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace workbench;

namespace
{

const QString kHojaSql = QStringLiteral("'; DROP TABLE D0000002; --");

// One hostile sample. nombre labels failures, and texto goes into the workbook cells.
struct Hostil {
    const char* nombre;
    QString texto;
    QString marca; // a part of it that no statement may hold outside a quoted literal
};

QList<Hostil> hostiles()
{
    // 4010 characters (6 + 4000 + 4), longer than the code and description columns keep, so the
    // stored values are cut.
    const QString largo = QStringLiteral("LARGO ") + QString(4000, QLatin1Char('x')) + QStringLiteral(" FIN");
    // Every marca is plain text from its own sample, so finding it outside the literals means that
    // sample reached a statement unquoted.
    return {
        {"quotes", QStringLiteral("O'Brien \"el grande\" '' ' fin"), QStringLiteral("Brien")},
        {"backslashes", QStringLiteral("C:\\ruta\\n\\'x\\\\ \\"), QStringLiteral("ruta")},
        {"statement", QStringLiteral("x'); DELETE FROM D0000004; --"),
         QStringLiteral("DELETE FROM D0000004;")},
        {"semicolons", QStringLiteral("a;b;;c; select 1;"), QStringLiteral("select 1;")},
        {"long", largo, QStringLiteral("LARGO")},
        {"right to left", QStringLiteral("قميص قطن رجالي חולצה"), QStringLiteral("قميص")},
        {"emoji", QStringLiteral("👕 remera 🇧🇷 👟"), QStringLiteral("remera")},
        // An emoji across the cut of the description and of the goods name.
        {"emoji at the cut", QString(44, QLatin1Char('E')) + QStringLiteral("👕👕 cola"),
         QStringLiteral("cola")},
        {"control", QStringLiteral("tab\there\r\nnueva linea"), QStringLiteral("nueva linea")},
    };
}

// A statement with its quoted literals taken out ('' inside a literal is a quote).
QString sin_literales(const QString& s)
{
    QString out;
    bool dentro = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\'')) {
            // A doubled quote inside a literal is skipped as one character and does not end the
            // literal.
            if (dentro && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\'')) {
                ++i;
                continue;
            }
            dentro = !dentro;
            out += QLatin1Char('?');
            continue;
        }
        if (!dentro) out += c;
    }
    return out;
}

// Every statement of the log holds the hostile texts only inside quoted literals.
void todo_citado(const QStringList& sentencias)
{
    // An empty log would pass the loop below without checking anything.
    QVERIFY(!sentencias.isEmpty());
    // Staying under that cap proves that no statement fell out of the log unchecked.
    QVERIFY2(sentencias.size() < 250, "the statement log dropped statements"); // it keeps 250
    for (const QString& s : sentencias) {
        const QString resto = sin_literales(s);
        // Every sample's mark is looked for in every statement, so one statement is checked for
        // all nine texts.
        for (const Hostil& h : hostiles())
            QVERIFY2(!resto.contains(h.marca),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(h.nombre), s.left(300))));
        QVERIFY2(!resto.contains(QStringLiteral("DROP TABLE")), qPrintable(s.left(300)));
    }
}

// The first value of the query as text.
QString texto_de(data::Conexion& db, const QString& sql)
{
    return testsupport::scalar(db, sql).toString();
}

// The JSON document the program writes in a batch mode; the program must end with exit status 0 and
// write nothing on stderr.
QJsonObject json_del_programa(const QStringList& argumentos)
{
    // Runs the program's own executable with the given batch arguments and waits up to five
    // minutes.
    QProcess p;
    p.start(QStringLiteral(VELMORA_APP), argumentos);
    const bool termino = p.waitForFinished(300000);
    const QByteArray errores = p.readAllStandardError();
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(p.readAllStandardOutput(), &e);
    const bool bien = termino && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
                      errores.isEmpty() && e.error == QJsonParseError::NoError;
    // QTest::qVerify records the failure without leaving the caller, because the QVERIFY macros
    // return without a value and cannot be used in a function that returns one. The failure
    // message holds the first argument, the error output and the parse error. Callers check
    // QTest::currentTestFailed before using the empty object.
    if (!QTest::qVerify(bien, "json_del_programa",
                        qPrintable(argumentos.constFirst() + QLatin1Char(' ') + QString::fromUtf8(errores) +
                                   e.errorString()),
                        __FILE__, __LINE__))
        return {};
    return d.object();
}

} // namespace

class TestEntradaHostil : public QObject
{
    Q_OBJECT
    std::unique_ptr<Contexto> m_contexto;
    // The supplier code, looked up again before each test function.
    int m_prov = 0;

private Q_SLOTS:
    void initTestCase() { testsupport::isolate_settings(); }
    // Runs before every test function. The database is provisioned again and the context rebuilt,
    // so no test sees another's saved invoices.
    void init()
    {
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
        m_prov = m_contexto->catalogos().proveedores->doy_codigo(QStringLiteral("VELMORA TEXTIL S.A."));
        QVERIFY(m_prov > 0);
    }
    void cleanup()
    {
        // Turns full statement logging off even when a test stopped before doing it itself.
        data::sql_log_todo(false);
        // The context is dropped before the next provisioning.
        m_contexto.reset();
    }

    void storedExactlyAsWritten()
    {
        const QList<Hostil> hs = hostiles();
        // Worksheet 1 is saved: hostile article codes, descriptions and agreement marks.
        // Worksheet 2 only checks: hostile positions, origins, quantities and values.
        apoyo::Hoja guardada{kHojaSql, {apoyo::cabecera()}};
        // A sheet name with an emoji, double quotes, a semicolon and a backslash. It becomes the
        // second invoice's number.
        apoyo::Hoja revisada{QStringLiteral("📦 \"x\" ; \\"), {apoyo::cabecera()}};
        for (int i = 0; i < hs.size(); ++i) {
            // Within what the catalogue keeps: a longer code blocks its line.
            const QString codigo =
                recorto(QStringLiteral("%1%2").arg(i).arg(hs[i].texto), kLargoCodigoArticulo);
            // The index prefix makes every code start differently, so no two lines share an
            // article even after the cut. The position, quantity and value are valid, so this
            // sheet can be saved.
            guardada.filas << apoyo::linea(i + 1, QStringLiteral("6109100000"), codigo, hs[i].texto,
                                           QStringLiteral("BRASIL"), hs[i].texto, QStringLiteral("2"),
                                           QStringLiteral("10,5"));
            // The hostile text goes into every column except the code, so every check of this line
            // must fail.
            revisada.filas << apoyo::linea(i + 1, hs[i].texto, QStringLiteral("R%1").arg(i), hs[i].texto,
                                           hs[i].texto, hs[i].texto, hs[i].texto, hs[i].texto);
        }
        const QString libro = testsupport::work_dir() + QStringLiteral("/hostil.xlsx");
        apoyo::escribo_xlsx(libro, {guardada, revisada});

        Importador imp(*m_contexto);
        FacturasImportadas fs;
        data::sql_log_clear();
        data::sql_log_todo(true);
        imp.leo_libro(libro, m_prov, fs, {}, QDate::currentDate());
        todo_citado(data::sql_log_sentencias());
        // Two sheets give two invoices, in sheet order, named by their sheets.
        QCOMPARE(fs.Count(), 2);
        QCOMPARE(fs.get_item(0).numero, kHojaSql);
        QCOMPARE(fs.get_item(1).numero, revisada.nombre);
        // The log is cleared again, so the next check covers only what preparo runs for both
        // invoices.
        data::sql_log_clear();
        imp.preparo(fs.get_item(0), m_prov);
        imp.preparo(fs.get_item(1), m_prov);
        todo_citado(data::sql_log_sentencias());

        FacturaImportada& r = fs.get_item(1);
        for (int i = 0; i < r.lineas.Count(); ++i) {
            const LineaImportada& it = r.lineas.get_item(i);
            // Each line must carry error code 3 with all four value checks failed. The failure
            // message names the sample by its line index.
            QVERIFY2(it.cod_error() == 3 && !it.ncm_valido && !it.origen_valido && !it.cantidad_valida &&
                         !it.valor_valido,
                     hs[i].nombre);
            // In memory the description stays whole, even the 4010-character one. Cutting happens
            // only when it is stored.
            QCOMPARE(it.descripcion, hs[i].texto);
            QCOMPARE(it.codigo, QStringLiteral("R%1").arg(i));
        }
        // The invoice with failed lines cannot be entered, while the clean one can.
        QVERIFY(!habilito_botones(r).ingresar);

        FacturaImportada& f = fs.get_item(0);
        QVERIFY(habilito_botones(f).ingresar);
        data::sql_log_clear();
        // Saves with supplier, currency, the CIF and SANTOS fields, and date, and returns the new
        // invoice's code.
        const int cod =
            imp.guardo(f, m_prov,
                       {QStringLiteral("VELMORA TEXTIL S.A."), QStringLiteral("DOLARES AMERICANOS"),
                        QStringLiteral("CIF"), QStringLiteral("SANTOS"), QStringLiteral("05/12/2026")},
                       {});
        todo_citado(data::sql_log_sentencias());
        // Logging stops before the database checks, so their own statements are not logged.
        data::sql_log_todo(false);
        QVERIFY(cod > 0);

        auto db = testsupport::connect(QStringLiteral("DUA"));
        // The number is stored exactly as the sheet name, and the header table still has rows
        // after it.
        QCOMPARE(texto_de(*db, QStringLiteral("select numero from D0000002 where codigo=%1").arg(cod)),
                 kHojaSql);
        QVERIFY(texto_de(*db, QStringLiteral("select count(*) from D0000002")).toInt() > 0); // still there
        for (int i = 0; i < hs.size(); ++i) {
            const LineaImportada& it = f.lineas.get_item(i);
            const QString codigo =
                recorto(QStringLiteral("%1%2").arg(i).arg(hs[i].texto), kLargoCodigoArticulo);
            // The description columns keep 45 characters.
            const QString desc = recorto(hs[i].texto, 45);
            QCOMPARE(it.codigo, codigo);
            // For the emoji-at-the-cut sample, position 45 falls between the two halves of the
            // first emoji, so a plain cut would end in a high surrogate. Neither stored value may
            // end there.
            QVERIFY(!codigo.back().isHighSurrogate() && !desc.back().isHighSurrogate());
            // QString::arg fills the lowest-numbered placeholder first. The goods code goes into
            // %1 here, and %2 is left for the column name on each use below.
            const QString goods =
                QStringLiteral("select %2 from D0000004 where codigo=%1").arg(it.mercaderia);
            QCOMPARE(texto_de(*db, goods.arg(QStringLiteral("codigo_merca"))), codigo);
            QCOMPARE(texto_de(*db, goods.arg(QStringLiteral("desc_dna"))), desc);
            QCOMPARE(texto_de(*db, goods.arg(QStringLiteral("desc_dni"))), desc);
            // The goods name is the description, then the code in parentheses, cut to 60
            // characters.
            QCOMPARE(texto_de(*db, goods.arg(QStringLiteral("nombre"))),
                     recorto(desc + QStringLiteral(" (") + codigo + QStringLiteral(")"), 60));
            // Line i + 1 of the saved invoice must point at the same goods record that the
            // in-memory line holds.
            QCOMPARE(
                texto_de(*db, QStringLiteral("select mercaderia from D0000003 where factura=%1 and item=%2")
                                  .arg(cod)
                                  .arg(i + 1))
                    .toInt(),
                it.mercaderia);
            // Found again by the same hostile code: one goods record per article.
            int hallada = 0;
            QString ncm;
            // Looking up the hostile code again for this supplier must succeed.
            QVERIFY(imp.consultas().mercaderia(m_prov, codigo, &hallada, &ncm));
            QCOMPARE(hallada, it.mercaderia);
        }
    }

    // The batch outputs carry every text exactly: a JSON reader gets back from --hojas and --procesar
    // what the reader and the import hold, quotes, backslashes, line ends, characters of every script
    // and the control characters that a package stores as "_xHHHH_".
    void batchOutputsCarryTheTextsExactly()
    {
        // The nine hostile texts and a tenth text with package escapes.
        QStringList textos;
        for (const Hostil& h : hostiles())
            textos << h.texto;
        // Each _xHHHH_ here is an escape in the package, which the reader must turn into a control
        // character.
        textos << QStringLiteral("uno_x0001_ocho_x0008_doce_x000C_31_x001F_127_x007F_fin");
        apoyo::Hoja hoja{QStringLiteral("📦 \"x\" \\ _x0001_"), {apoyo::cabecera()}};
        for (int i = 0; i < textos.size(); ++i)
            hoja.filas << apoyo::linea(i + 1, QStringLiteral("6109100000"), textos[i], textos[i], textos[i],
                                       QString(), QStringLiteral("2"), QStringLiteral("10,5"));
        const QString libro = testsupport::work_dir() + QStringLiteral("/textos.xlsx");
        apoyo::escribo_xlsx(libro, {hoja});

        const auto leido = workbook::Libro::abro(libro);
        const auto hoja_leida = leido->hoja(1);
        // The last text is on row 11: header row 1 plus ten lines. Column 4 must hold the decoded
        // U+001F, which shows the reader turned the escapes into characters.
        QVERIFY(hoja_leida->celda(textos.size() + 1, 4).texto().contains(QChar(0x1f)));
        const QJsonObject h = json_del_programa({QStringLiteral("--hojas"), libro})[QLatin1String("hojas")]
                                  .toArray()[0]
                                  .toObject();
        // json_del_programa cannot stop this function, so the test returns here when it failed.
        if (QTest::currentTestFailed()) return;
        QCOMPARE(h[QLatin1String("nombre")].toString(), leido->nombre(1));
        const QJsonArray filas = h[QLatin1String("filas")].toArray();
        // The row count includes the header row.
        QCOMPARE(int(filas.size()), hoja_leida->filas());
        // Every row is compared cell by cell in its first six columns.
        for (int f = 1; f <= hoja_leida->filas(); ++f)
            for (int c = 1; c <= 6; ++c)
                QCOMPARE(filas[f - 1].toArray()[c - 1].toString(), hoja_leida->celda(f, c).texto());

        // The in-process import of the same workbook is the reference for the --procesar output
        // below.
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(libro, m_prov, fs, {}, QDate::currentDate());
        imp.preparo(fs.get_item(0), m_prov);
        // Without --ingresar the program only processes the workbook.
        const QJsonObject p =
            json_del_programa({QStringLiteral("--procesar"), libro, QStringLiteral("--proveedor"),
                               QStringLiteral("VELMORA TEXTIL S.A.")});
        if (QTest::currentTestFailed()) return;
        const QJsonObject factura = p[QLatin1String("facturas")].toArray()[0].toObject();
        QCOMPARE(factura[QLatin1String("Numero")].toString(), fs.get_item(0).numero);
        const QJsonArray lineas = factura[QLatin1String("Lineas")].toArray();
        QCOMPARE(int(lineas.size()), fs.get_item(0).lineas.Count());
        for (int i = 0; i < lineas.size(); ++i) {
            const LineaImportada& it = fs.get_item(0).lineas.get_item(i);
            const QJsonObject l = lineas[i].toObject();
            QCOMPARE(l[QLatin1String("Codigo")].toString(), it.codigo);
            QCOMPARE(l[QLatin1String("Descripcion")].toString(), it.descripcion);
            QCOMPARE(l[QLatin1String("NombreOrigen")].toString(), it.nombre_origen);
            QCOMPARE(l[QLatin1String("Error")].toString(), it.error);
        }
    }

    // Sheet names longer than what an invoice header keeps (Excel allows 31 characters, the header
    // 30): the number is cut on a character boundary, the history keeps the very same number and the
    // whole sheet name, and an undo finds them alike on both engines. Two names alike once cut are
    // not taken for one invoice.
    void longSheetNames()
    {
        // 29 letters plus a two-unit emoji is 31 units. Cutting to 30 would split the emoji, so
        // the number keeps only the 29 letters.
        const QString emoji = QString(29, QLatin1Char('A')) + QStringLiteral("👕"); // 31 units
        // 31 characters of which the 30 Ñ are kept, so the cut counts characters and not encoded
        // bytes.
        const QString enie = QString(30, QChar(0xD1)) + QLatin1Char('X');
        // uno and dos are alike in their first 30 characters, so once cut they would give the same
        // number.
        const QString uno = QString(30, QLatin1Char('C')) + QLatin1Char('1');
        const QString dos = QString(30, QLatin1Char('C')) + QLatin1Char('2');
        const QString pct = QStringLiteral("INJ'; --%1 %2");
        QList<apoyo::Hoja> hojas;
        int k = 0;
        // Each sheet gets one line with its own code, LARGA-1 to LARGA-5.
        for (const QString& nombre : {emoji, enie, uno, dos, pct})
            hojas << apoyo::Hoja{
                nombre,
                {apoyo::cabecera(),
                 apoyo::linea(1, QStringLiteral("6109100000"), QStringLiteral("LARGA-%1").arg(++k),
                              QStringLiteral("REMERA"), QStringLiteral("BRASIL"), QString(),
                              QStringLiteral("2"), QStringLiteral("10,5"))}};
        const QString libro = testsupport::work_dir() + QStringLiteral("/largas.xlsx");
        apoyo::escribo_xlsx(libro, hojas);
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        imp.leo_libro(libro, m_prov, fs, {}, QDate::currentDate());
        // Five sheets give four invoices, because the sheet dos is left out and its reason names
        // uno.
        QCOMPARE(fs.Count(), 4);
        QCOMPARE(fs.omitidas.size(), 1);
        QCOMPARE(fs.omitidas.at(0).nombre, dos);
        QVERIFY2(fs.omitidas.at(0).motivo.contains(uno), qPrintable(fs.omitidas.at(0).motivo));
        // The numbers expected in sheet order, with dos absent, so index i lines up with the
        // invoices read.
        const QStringList numeros{QString(29, QLatin1Char('A')), QString(30, QChar(0xD1)),
                                  QString(30, QLatin1Char('C')), pct};
        const QStringList nombres{emoji, enie, uno, pct};
        auto db = testsupport::connect(QStringLiteral("DUA"));
        for (int i = 0; i < fs.Count(); ++i) {
            FacturaImportada& f = fs.get_item(i);
            QCOMPARE(f.numero, numeros.at(i));
            imp.preparo(f, m_prov);
            const int cod =
                imp.guardo(f, m_prov,
                           {QStringLiteral("VELMORA TEXTIL S.A."), QStringLiteral("DOLARES AMERICANOS"),
                            QStringLiteral("CIF"), QStringLiteral("SANTOS"), QStringLiteral("05/12/2026")},
                           {});
            QVERIFY(cod > 0);
            QCOMPARE(texto_de(*db, QStringLiteral("select numero from D0000002 where codigo=%1").arg(cod)),
                     numeros.at(i));
            // The import history keeps the same cut number as the header and the whole sheet name.
            QCOMPARE(texto_de(*db, QStringLiteral("select numero from IMPORT01 where factura=%1").arg(cod)),
                     numeros.at(i));
            QCOMPARE(texto_de(*db, QStringLiteral("select hoja from IMPORT01 where factura=%1").arg(cod)),
                     nombres.at(i));
            // The plan is made on the context's database connection, from the saved invoice's
            // code.
            Historial h(m_contexto->dua());
            const PlanDeshacer plan = h.planeo(cod);
            // A message built from the name shows it as it is.
            QVERIFY2(plan.pregunta().contains(QStringLiteral("«%1»").arg(numeros.at(i))),
                     qPrintable(plan.pregunta()));
            // After the undo the header row is gone.
            h.deshago(plan);
            QCOMPARE(texto_de(*db, QStringLiteral("select count(*) from D0000002 where codigo=%1").arg(cod))
                         .toInt(),
                     0);
        }
    }

    // A sheet named with terminal codes reaches the error output escaped: a workbook cannot clear the
    // clerk's screen or retitle the terminal.
    void terminalCodesEscapedOnTheErrorOutput()
    {
        QStringList titulos = apoyo::cabecera();
        titulos.swapItemsAt(1, 2); // NCM and Codigo where the fixed layout reads the other
        // A CSV file's one sheet is named after the file, and a file name may hold any byte.
        const QString libro = testsupport::work_dir() + QStringLiteral("/\x1b[2J\x1b]0;x\x07"
                                                                       "FV.csv");
        // The path above ends its literal before FV, because a hex escape takes every hex digit
        // that follows. Written as \x07FV, the F would join the escape.
        QFile f(libro);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The header row and one line, separated by semicolons, with CRLF line ends and written as
        // UTF-8.
        f.write(
            (titulos.join(QLatin1Char(';')) + QStringLiteral("\r\n") +
             apoyo::linea(1, QStringLiteral("6109100000"), QStringLiteral("C-1"), QStringLiteral("REMERA"),
                          QStringLiteral("BRASIL"), QString(), QStringLiteral("2"), QStringLiteral("10"))
                 .join(QLatin1Char(';')) +
             QStringLiteral("\r\n"))
                .toUtf8());
        f.close();
        QProcess p;
        p.start(QStringLiteral(VELMORA_APP),
                {QStringLiteral("--procesar"), libro, QStringLiteral("--proveedor"),
                 QStringLiteral("VELMORA TEXTIL S.A.")});
        QVERIFY(p.waitForFinished(120000));
        const QByteArray errores = p.readAllStandardError();
        // The test expects exit code 1, with the sheet name in the error output.
        QVERIFY2(p.exitCode() == 1, errores.constData());
        // The escape character and the bell show as \x1B and \x07 text instead of raw bytes.
        QVERIFY2(errores.contains("\\x1B[2J\\x1B]0;x\\x07FV"), errores.constData());
        // Every byte must be a newline or at least 0x20. The cast lets UTF-8 bytes at 0x80 and
        // above pass. On failure the output is percent-encoded so its control bytes can be read.
        for (char c : errores)
            QVERIFY2(c == '\n' || static_cast<unsigned char>(c) >= 0x20,
                     errores.toPercentEncoding().constData());
    }

    // The column is an index into the line's cell list, with 1 meaning B. Row 3 is the second line
    // after the header. -1 selects the CSV case.
    void nulCharacterEndsTheReading_data()
    {
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("mensaje");
        // A NUL in columns B C D F G I J ("_x0000_" in the package's text); a CSV file with a NUL
        // byte is no workbook for the reader.
        const QString celda = QStringLiteral("Hoja \"FV-NUL\", celda %1: el texto tiene un caracter nulo");
        for (const auto& [col, nombre] :
             {std::pair{1, "B3"}, {2, "C3"}, {3, "D3"}, {5, "F3"}, {6, "G3"}, {8, "I3"}, {9, "J3"}})
            QTest::newRow(nombre) << col << celda.arg(QLatin1String(nombre));
        QTest::newRow("csv") << -1 << QStringLiteral("El archivo no es un libro de cálculo");
    }
    void nulCharacterEndsTheReading()
    {
        QFETCH(int, columna);
        QFETCH(QString, mensaje);
        QString path;
        if (columna >= 0) {
            QStringList l = apoyo::linea(2, QStringLiteral("6109100000"), QStringLiteral("NUL-1"),
                                         QStringLiteral("REMERA"), QStringLiteral("BRASIL"),
                                         QStringLiteral("merco"), QStringLiteral("1"), QStringLiteral("10"));
            // Puts the NUL escape after the first character of the chosen cell, so the cell is not
            // empty and the NUL is not at its start.
            l[columna].insert(1, QStringLiteral("_x0000_"));
            path = testsupport::work_dir() + QStringLiteral("/nul.xlsx");
            apoyo::escribo_xlsx(path,
                                {{QStringLiteral("FV-NUL"),
                                  {apoyo::cabecera(),
                                   apoyo::linea(1, QStringLiteral("6109100000"), QStringLiteral("NUL-0"),
                                                QStringLiteral("REMERA"), QStringLiteral("BRASIL"), QString(),
                                                QStringLiteral("1"), QStringLiteral("10")),
                                   l}}});
        } else {
            path = testsupport::work_dir() + QStringLiteral("/FV-NUL.csv");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The explicit length of 57 bytes (29 for the header, 28 for the line) writes the NUL
            // and everything after it. Without the length, the write would stop at the NUL.
            f.write(QByteArray("Item;NCM;Codigo;Descripcion\r\n1;6109100000;NUL-0;REM\0ERA\r\n", 57));
        }
        auto db = testsupport::connect(QStringLiteral("DUA"));
        // A snapshot of the database, taken to prove that a failed reading writes nothing.
        const QStringList antes = testsupport::foto_dua(*db);
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        // The list starts with an invoice, so the count of 0 below proves that a failed reading
        // empties the list rather than leaving earlier contents.
        fs.add().numero = QStringLiteral("anterior");
        try {
            imp.leo_libro(path, m_prov, fs, {}, QDate::currentDate());
            QFAIL("a NUL character was read into an invoice");
        } catch (const ErrorImportacion& e) {
            // The message must start with the expected text, which names the sheet and cell or
            // says the file is not a workbook.
            QVERIFY2(e.mensaje().startsWith(mensaje), qPrintable(e.mensaje()));
        }
        QCOMPARE(fs.Count(), 0);
        QCOMPARE(testsupport::foto_dua(*db), antes);
    }
};

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestEntradaHostil)
#include "test_entrada_hostil.moc"
