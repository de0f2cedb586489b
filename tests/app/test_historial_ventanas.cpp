// The history and the error list as the clerk and a script reach them: the batch modes
// --historial and --deshacer, the "Historial" window with its undo, and the error window with its
// sorting, Ctrl+C and export read back by the program's reader and by openpyxl.
#include "app/ventana_errores.h"
#include "app/ventana_historial.h"
#include "app/ventana_importacion.h"
#include "cajas.h"
#include "contexto.h"
#include "controles.h"
#include "corridas.h"
#include "demo.h"
#include "libros.h"
#include "testdb.h"
#include "workbench/historial.h"
#include "workbench/importador.h"
#include "workbench/lista_errores.h"
#include "workbook/libro.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace workbench;

namespace
{

// Runs the batch mode on the demo workbook with --ingresar, so its invoices are saved; the JSON
// output carries each saved code under "Guardada".
testsupport::Corrida ingreso_por_linea()
{
    return testsupport::corro({QStringLiteral("--procesar"), testsupport::libro_demo(),
                               QStringLiteral("--proveedor"), QStringLiteral("VELMORA TEXTIL S.A."),
                               QStringLiteral("--moneda"), QStringLiteral("DOLARES AMERICANOS"),
                               QStringLiteral("--ingresar")});
}

// The rows of a worksheet as openpyxl reads them, each row's cells joined by "|".
QStringList por_openpyxl(const QString& path)
{
    // Uses the system Python with openpyxl to read the active sheet. It prints the sheet title
    // first, then each row with empty cells as "", the same shape por_el_lector gives.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, openpyxl\n"
                            "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                            "print(ws.title)\n"
                            "for r in ws.iter_rows(values_only=True):\n"
                            "    print('|'.join('' if v is None else str(v) for v in r))\n"),
             path});
    // Waits up to 120000 ms. SkipEmptyParts drops the empty piece after the final newline.
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The same by the program's own reader.
QStringList por_el_lector(const QString& path)
{
    // Returns the first sheet's name, then rows 1..filas over columns 1..7. Seven is the number of
    // titles in the error export (Hoja to Mensaje).
    std::unique_ptr<workbook::Libro> libro = workbook::Libro::abro(path);
    QStringList out{libro->nombre(1)};
    const auto hoja = libro->hoja(1);
    for (int r = 1; r <= hoja->filas(); ++r) {
        QStringList celdas;
        for (int c = 1; c <= 7; ++c)
            celdas << hoja->celda(r, c).texto();
        out << celdas.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

// Tests the import history and the error list through the batch modes (--historial, --deshacer),
// the history and main windows, and the error window's sort, copy and export.
class TestHistorialVentanas : public QObject
{
    Q_OBJECT
    std::unique_ptr<Contexto> m_contexto;

private Q_SLOTS:
    // Runs before each test: settings isolated, demo data provisioned afresh and a new context.
    // This way each test starts with an empty history.
    void init()
    {
        testsupport::isolate_settings();
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
    }
    // Drops the context after each test so the next init opens its own.
    void cleanup() { m_contexto.reset(); }

    void batchHistoryAndUndo()
    {
        const testsupport::Corrida primera = ingreso_por_linea();
        QCOMPARE(primera.estado, 0);
        // The first run saves. It has no "YaIngresado" because no earlier import of this file
        // exists.
        const QJsonArray facturas = primera.salida[QLatin1String("facturas")].toArray();
        const int cod = facturas[0][QLatin1String("Guardada")].toInt();
        QVERIFY(cod > 0);
        QVERIFY(!facturas[0].toObject().contains(QLatin1String("YaIngresado")));
        // Lines carry their workbook row.
        QCOMPARE(facturas[0][QLatin1String("Lineas")][0][QLatin1String("Fila")].toInt(), 2);
        QCOMPARE(facturas[0][QLatin1String("Lineas")][3][QLatin1String("Fila")].toInt(), 5);

        const testsupport::Corrida h = testsupport::corro({QStringLiteral("--historial")});
        QCOMPARE(h.estado, 0);
        const QJsonArray ingresos = h.salida[QLatin1String("ingresos")].toArray();
        QCOMPARE(ingresos.size(), 1);
        const QJsonObject i = ingresos[0].toObject();
        // QJsonObject::keys returns sorted keys, so this checks the exact set of fields of an
        // entry.
        QCOMPARE(i.keys(), (QStringList{"archivo", "factura", "fecha", "hash", "hoja", "lineas",
                                        "mercaderias_creadas", "numero", "proveedor", "usuario"}));
        QCOMPARE(i[QLatin1String("factura")].toInt(), cod);
        QCOMPARE(i[QLatin1String("numero")].toString(), QStringLiteral("FV-2026-0101"));
        QCOMPARE(i[QLatin1String("proveedor")].toString(), QStringLiteral("VELMORA TEXTIL S.A."));
        QCOMPARE(i[QLatin1String("archivo")].toString(), QStringLiteral("velmora_demo.xlsx"));
        // The stored hash is the one origen_de computes for the file; a later run of the same
        // bytes is recognised by it.
        QCOMPARE(i[QLatin1String("hash")].toString(), origen_de(testsupport::libro_demo()).hash);
        QCOMPARE(i[QLatin1String("lineas")].toInt(), 4);
        QVERIFY(i[QLatin1String("mercaderias_creadas")].toInt() > 0);
        QVERIFY(i[QLatin1String("fecha")].toString().startsWith(
            QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
        // --desde tomorrow excludes today's import, and the output is exactly an empty list.
        const QString manana = QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(testsupport::corro({QStringLiteral("--historial"), QStringLiteral("--desde"), manana}).texto,
                 QByteArray("{\"ingresos\":[]}\n"));
        // 31 February does not parse. In these runs status 2 marks bad arguments, while status 1
        // marks a refused action.
        const testsupport::Corrida mala = testsupport::corro(
            {QStringLiteral("--historial"), QStringLiteral("--desde"), QStringLiteral("31/02/2026")});
        QCOMPARE(mala.estado, 2);
        QVERIFY2(mala.errores.contains(QStringLiteral("fecha invalida")), qPrintable(mala.errores));

        // The same workbook again: each invoice says when and as which invoice.
        const testsupport::Corrida otra =
            testsupport::corro({QStringLiteral("--procesar"), testsupport::libro_demo(),
                                QStringLiteral("--proveedor"), QStringLiteral("VELMORA TEXTIL S.A.")});
        // Without --ingresar the second run only reports. Each invoice names the earlier import's
        // code and date.
        const QJsonObject ya =
            otra.salida[QLatin1String("facturas")][0][QLatin1String("YaIngresado")].toObject();
        QCOMPARE(ya[QLatin1String("factura")].toInt(), cod);
        QCOMPARE(ya[QLatin1String("fecha")].toString(),
                 QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));

        // The undo deletes the saved invoice row from D0000002 and reports it on standard output.
        const testsupport::Corrida hecha =
            testsupport::corro({QStringLiteral("--deshacer"), QString::number(cod)});
        QCOMPARE(hecha.estado, 0);
        QVERIFY2(hecha.texto.contains("Se deshizo el ingreso"), hecha.texto.constData());
        QCOMPARE(testsupport::scalar(m_contexto->dua(),
                                     QStringLiteral("select count(*) from D0000002 where codigo=%1").arg(cod))
                     .toInt(),
                 0);
        // The history entry went with the undo, so the same code now fails with status 1.
        const testsupport::Corrida otra_vez =
            testsupport::corro({QStringLiteral("--deshacer"), QString::number(cod)});
        QCOMPARE(otra_vez.estado, 1);
        QVERIFY2(otra_vez.errores.contains(QStringLiteral("no tiene un ingreso en el historial")),
                 qPrintable(otra_vez.errores));
        // A non-numeric code is a bad argument: status 2.
        QCOMPARE(testsupport::corro({QStringLiteral("--deshacer"), QStringLiteral("doce")}).estado, 2);
        QCOMPARE(testsupport::corro({QStringLiteral("--historial")})
                     .salida[QLatin1String("ingresos")]
                     .toArray()
                     .size(),
                 0);
    }

    void historyWindowListsFiltersAndUndoes()
    {
        // Builds a saved import directly, in the order leo_libro, preparo, guardo; guardo returns
        // the stored invoice code.
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        const int prov =
            m_contexto->catalogos().proveedores->doy_codigo(QStringLiteral("VELMORA TEXTIL S.A."));
        imp.leo_libro(testsupport::libro_demo(), prov, fs, {}, QDate::currentDate());
        imp.preparo(fs.get_item(0), prov);
        const int cod =
            imp.guardo(fs.get_item(0), prov,
                       {QStringLiteral("VELMORA TEXTIL S.A."), QStringLiteral("DOLARES AMERICANOS"),
                        QStringLiteral("CIF"), QStringLiteral("SANTOS"), QStringLiteral("05/12/2026")},
                       {});
        app::VentanaHistorial v(*m_contexto);
        auto* tabla = testsupport::control<QTableWidget>(v, "tabla_historial");
        QCOMPARE(tabla->rowCount(), 1);
        // Column 3 shows the invoice number and column 4 its stored code.
        QCOMPARE(tabla->item(0, 3)->text(), QStringLiteral("FV-2026-0101"));
        QCOMPARE(tabla->item(0, 4)->text(), QString::number(cod));
        // Another supplier, then a date after today: nothing.
        auto* proveedor = testsupport::control<QComboBox>(v, "filtro_proveedor");
        // Choosing another supplier empties the table. Index 0 brings the row back, so index 0
        // does not narrow by supplier.
        proveedor->setCurrentIndex(proveedor->findText(QStringLiteral("VELMORA CALZADOS LTDA")));
        QCOMPARE(tabla->rowCount(), 0);
        proveedor->setCurrentIndex(0);
        QCOMPARE(tabla->rowCount(), 1);
        // Setting the date alone changes nothing visible here. Only after the first check box is
        // ticked does tomorrow's date hide today's entry.
        testsupport::control<QDateEdit>(v, "filtro_desde")->setDate(QDate::currentDate().addDays(1));
        v.findChildren<QCheckBox*>().first()->setChecked(true);
        QCOMPARE(tabla->rowCount(), 0);
        v.findChildren<QCheckBox*>().first()->setChecked(false);
        QCOMPARE(tabla->rowCount(), 1);

        auto* deshacer = testsupport::control<QPushButton>(v, "boton_deshacer");
        // Undo stays disabled until a row is selected.
        QVERIFY(!deshacer->isEnabled());
        tabla->selectRow(0);
        QVERIFY(deshacer->isEnabled());
        // Answered "No": nothing changes.
        const auto no = testsupport::cajas([&] { deshacer->click(); }, QMessageBox::No);
        QCOMPARE(no.size(), 1);
        QVERIFY2(no[0].texto.contains(QStringLiteral("«FV-2026-0101»")), qPrintable(no[0].texto));
        QCOMPARE(tabla->rowCount(), 1);
        tabla->selectRow(0);
        // Answered Yes, the entry leaves the table, the status label reports it and the invoice
        // row is deleted.
        const auto si = testsupport::cajas([&] { deshacer->click(); }, QMessageBox::Yes);
        QCOMPARE(si.size(), 1);
        QCOMPARE(tabla->rowCount(), 0);
        QVERIFY2(testsupport::control<QLabel>(v, "estado_historial")
                     ->text()
                     .startsWith(QStringLiteral("Se deshizo")),
                 qPrintable(testsupport::control<QLabel>(v, "estado_historial")->text()));
        QCOMPARE(testsupport::scalar(m_contexto->dua(),
                                     QStringLiteral("select count(*) from D0000002 where codigo=%1").arg(cod))
                     .toInt(),
                 0);
        // Saves a screenshot only when the environment variable names a file.
        if (!qEnvironmentVariableIsEmpty("VELMORA_CAPTURA_HISTORIAL")) {
            v.show();
            v.grab().save(qEnvironmentVariable("VELMORA_CAPTURA_HISTORIAL"));
        }
    }

    // A workbook already entered is saved again only after a question naming the earlier import;
    // after "Deshacer ingreso" from the main window, the page of that invoice is no longer shown as
    // stored and no page names the undone import.
    void savingAgainAsksAndPagesFollowTheUndo()
    {
        using testsupport::control;
        // One invoice line as cell values for the generated workbook; {} leaves a cell empty.
        const auto linea = [](const char* codigo) {
            return QJsonArray{1, 6205200000.0, codigo, "CAMISA", "UN", "BRASIL", {}, 10, 2, 20};
        };
        // Two sheets, each holding one invoice, so the main window shows two pages from one file.
        const QString libro = testsupport::xlsx(
            QStringLiteral("dos_facturas"),
            {testsupport::hoja(QStringLiteral("FV-95"), {testsupport::cabecera(), linea("VN-95")}),
             testsupport::hoja(QStringLiteral("FV-96"), {testsupport::cabecera(), linea("VN-96")})});
        app::VentanaImportacion f(*m_contexto);
        testsupport::elijo_texto(control<QComboBox>(f, "proveedores"), QStringLiteral("VELMORA TEXTIL S.A."));
        testsupport::elijo_texto(control<QComboBox>(f, "monedas"), QStringLiteral("DOLARES AMERICANOS"));
        control<QLineEdit>(f, "archivo_excel")->setText(libro);
        auto* paginas = control<QTabWidget>(f, "paginas");
        const auto boton = [&](int i) { return control<QPushButton>(*paginas->widget(i), "boton_ingresar"); };
        const auto estado = [&](int i) {
            return control<QLabel>(*paginas->widget(i), "estado_factura")->text();
        };
        f.proceso();
        QCOMPARE(paginas->count(), 2);
        // With no earlier import of this file, saving asks nothing.
        QVERIFY(testsupport::cajas([&] { boton(0)->click(); }).isEmpty()); // the first time, no question
        const int cod = f.facturas().get_item(0).codigo_guardado;
        QCOMPARE(estado(0), QStringLiteral("Ingresada, código %1").arg(cod));

        // Read again: FV-95 is stored, FV-96 comes from a workbook already entered.
        f.proceso();
        QVERIFY(paginas->widget(1)->findChild<QLabel*>(QStringLiteral("ya_ingresada")));
        // The question titled "Archivo ya ingresado" names the earlier invoice's code. Answered
        // No, FV-96 is not saved and stays not stored.
        const auto no = testsupport::cajas([&] { boton(1)->click(); }, QMessageBox::No);
        QCOMPARE(no.size(), 1);
        QCOMPARE(no[0].titulo, QStringLiteral("Archivo ya ingresado"));
        QVERIFY2(no[0].texto.contains(QStringLiteral("(factura de código %1)").arg(cod)),
                 qPrintable(no[0].texto));
        QVERIFY(no[0].texto.endsWith(QStringLiteral("¿Ingresar la factura FV-96 de todos modos?")));
        const auto guardadas = [&] {
            return testsupport::scalar(m_contexto->dua(),
                                       QStringLiteral("select count(*) from D0000002 where "
                                                      "numero in ('FV-95', 'FV-96')"))
                .toInt();
        };
        QCOMPARE(guardadas(), 1);
        QVERIFY(!f.facturas().get_item(1).existe);

        // "Deshacer ingreso" of FV-95 from the window's history.
        QTimer::singleShot(50, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* h = qobject_cast<app::VentanaHistorial*>(w); h && h->isVisible()) {
                    control<QTableWidget>(*h, "tabla_historial")->selectRow(0);
                    const auto si = testsupport::cajas(
                        [&] { control<QPushButton>(*h, "boton_deshacer")->click(); }, QMessageBox::Yes);
                    QCOMPARE(si.size(), 1);
                    h->reject();
                }
        });
        control<QAction>(f, "accion_historial")->trigger();
        // After the window closes, the main window follows the undo. FV-95 no longer exists, its
        // page says so, its save button is off and its date field is editable again.
        QCOMPARE(guardadas(), 0);
        QVERIFY(!f.facturas().get_item(0).existe);
        QVERIFY(estado(0).startsWith(QStringLiteral("Ingreso deshecho")));
        QCOMPARE(f.statusBar()->currentMessage(), QStringLiteral("Ingreso de la factura FV-95 deshecho"));
        QVERIFY(!boton(0)->isEnabled());
        QVERIFY(!control<QLineEdit>(*paginas->widget(0), "fecha")->isReadOnly());
        QVERIFY(paginas->tabToolTip(0).startsWith(QStringLiteral("Ingreso deshecho")));
        // With the only earlier import undone, FV-96's page drops its "ya ingresada" label.
        QVERIFY(paginas->widget(1)->findChild<QLabel*>(QStringLiteral("ya_ingresada"))->isHidden());
        // FV-96 now saves without a question.
        QVERIFY(testsupport::cajas([&] { boton(1)->click(); }).isEmpty());
        QCOMPARE(guardadas(), 1);
    }

    void errorWindowSortsCopiesAndExports()
    {
        Importador imp(*m_contexto);
        FacturasImportadas fs;
        const int prov =
            m_contexto->catalogos().proveedores->doy_codigo(QStringLiteral("VELMORA TEXTIL S.A."));
        imp.leo_libro(testsupport::libro_demo(), prov, fs, {}, QDate::currentDate());
        // The demo's second invoice, once prepared, has three problem rows; filas_con_problema
        // turns them into the error window's rows.
        FacturaImportada& f = fs.get_item(1);
        imp.preparo(f, prov);
        const QVector<FilaError> filas = filas_con_problema(f);
        QCOMPARE(filas.size(), 3);
        app::VentanaErrores v(f.numero, filas);
        auto* tabla = testsupport::control<QTableWidget>(v, "tabla_errores");
        QCOMPARE(tabla->rowCount(), 3);
        // Sorted by message, descending: the origin first, then the positions.
        tabla->sortByColumn(6, Qt::DescendingOrder);
        QCOMPARE(tabla->item(0, 6)->text(), QStringLiteral("Pais de Origen Invalido: «ATLANTIDA»"));
        QCOMPARE(tabla->item(0, 2)->text(), QStringLiteral("F4"));
        // Ctrl+C copies the selected rows with their titles, tab-separated, as sorted.
        v.show();
        // The key press needs the window shown and the table focused. The clipboard is cleared
        // first so a stale text cannot match.
        tabla->setFocus();
        tabla->selectRow(0);
        QApplication::clipboard()->clear();
        QTest::keyClick(tabla, Qt::Key_C, Qt::ControlModifier);
        const QString copiado = QApplication::clipboard()->text();
        // The copy is the title row plus the selected row, tab-separated with CRLF endings. The
        // code and position come from the invoice's third line.
        QCOMPARE(copiado,
                 QStringLiteral(
                     "Hoja\tFila\tCelda\tCódigo\tPosición\tEstado\tMensaje\r\n%1\t4\tF4\t%2\t%3\tError\t"
                     "Pais de Origen Invalido: «ATLANTIDA»\r\n")
                     .arg(f.numero, f.lineas.get_item(2).codigo, f.lineas.get_item(2).ncm));

        // Exported: the same rows, read back by the program's reader and by openpyxl.
        QStringList esperado{QStringLiteral("Errores")};
        // Expected export: the sheet name "Errores", then the rows of como_texto with titles,
        // joined the way both readers join them.
        for (const QStringList& r : como_texto(filas, true))
            esperado << r.join(QLatin1Char('|'));
        const QString xlsx = testsupport::work_dir() + QStringLiteral("/errores.xlsx");
        // An empty string from exporto means success.
        QCOMPARE(v.exporto(xlsx), QString());
        QCOMPARE(por_el_lector(xlsx), esperado);
        QCOMPARE(por_openpyxl(xlsx), esperado);
        const QString csv = testsupport::work_dir() + QStringLiteral("/errores.csv");
        QCOMPARE(v.exporto(csv), QString());
        QStringList csv_leido = por_el_lector(csv);
        // A CSV has no sheet name of its own, so the first item the reader returns is replaced
        // before comparing.
        csv_leido[0] = QStringLiteral("Errores");
        QCOMPARE(csv_leido, esperado);
        // Neither form: refused, nothing written.
        const QString otro = testsupport::work_dir() + QStringLiteral("/errores.txt");
        // Only .xlsx and .csv are accepted. Any other extension gets an error text, and no file is
        // created.
        QVERIFY(v.exporto(otro).contains(QStringLiteral(".xlsx o como .csv")));
        QVERIFY(!QFile::exists(otro));
        if (!qEnvironmentVariableIsEmpty("VELMORA_CAPTURA_ERRORES"))
            v.grab().save(qEnvironmentVariable("VELMORA_CAPTURA_ERRORES"));
    }

    // Texts that need escaping in XML and quoting in CSV come back as written.
    void exportKeepsAwkwardTexts()
    {
        // Angle brackets, an ampersand and quotes in the sheet name, plus guillemets and a
        // semicolon in the message, must come back unchanged from both formats.
        FilaError e;
        e.hoja = QStringLiteral("Hoja <1> & \"2\"");
        e.fila = 7;
        e.celda = QStringLiteral("F7");
        e.codigo = QStringLiteral("007");
        e.posicion = QStringLiteral("6109.10.00.00");
        e.estado = QStringLiteral("Error");
        e.mensaje =
            QStringLiteral("Pais de Origen Invalido: «PR China»; puede ser CHINA (156) o TAIWAN (158)");
        QStringList esperado{QStringLiteral("Errores")};
        for (const QStringList& r : como_texto({e}, true))
            esperado << r.join(QLatin1Char('|'));
        const QString xlsx = testsupport::work_dir() + QStringLiteral("/raro.xlsx");
        exporto_errores(xlsx, {e});
        QCOMPARE(por_openpyxl(xlsx), esperado);
        QCOMPARE(por_el_lector(xlsx), esperado);
        const QString csv = testsupport::work_dir() + QStringLiteral("/raro.csv");
        exporto_errores(csv, {e});
        QStringList leido = por_el_lector(csv);
        leido[0] = QStringLiteral("Errores");
        QCOMPARE(leido, esperado);
    }

    // A supplier's text that a spreadsheet would run as a formula is written to the CSV behind a
    // quote (shown as text); plain numbers stay numbers; the .xlsx keeps texts as texts. A link left
    // at the file's name is replaced, never written through.
    void exportNeutralisesFormulas()
    {
        // Each field starts with a character a spreadsheet reads as a formula (@, =, +, -).
        // "-12,5" reads as a number and the row as 9.
        FilaError e;
        e.hoja = QStringLiteral("@SUMA(A1)");
        e.fila = 9;
        e.celda = QStringLiteral("C9");
        e.codigo = QStringLiteral("=cmd|' /C calc'!A0");
        e.posicion = QStringLiteral("-12,5");
        e.estado = QStringLiteral("+1+1");
        e.mensaje = QStringLiteral("-2+3+cmd|' /C calc'!A0");
        // Fills a separate file with "intacto", then makes the CSV path a symbolic link to it.
        const QString victima = testsupport::work_dir() + QStringLiteral("/victima.txt");
        QFile v(victima);
        QVERIFY(v.open(QIODevice::WriteOnly | QIODevice::Truncate) && v.write("intacto") == 7);
        v.close();
        const QString csv = testsupport::work_dir() + QStringLiteral("/formulas.csv");
        QFile::remove(csv);
        QVERIFY(QFile::link(victima, csv));
        exporto_errores(csv, {e});
        // After export the CSV path is a regular file, and the linked file still reads "intacto".
        QVERIFY(!QFileInfo(csv).isSymLink());
        QVERIFY(v.open(QIODevice::ReadOnly));
        QCOMPARE(v.readAll(), QByteArray("intacto"));
        const QStringList leido = por_el_lector(csv);
        // In the CSV every formula-like text gains a leading quote, while 9, "C9" and "-12,5" are
        // left as they are.
        QCOMPARE(leido.value(2),
                 QStringLiteral("'@SUMA(A1)|9|C9|'=cmd|' /C calc'!A0|-12,5|'+1+1|'-2+3+cmd|' /C calc'!A0"));
        const QString xlsx = testsupport::work_dir() + QStringLiteral("/formulas.xlsx");
        exporto_errores(xlsx, {e});
        // The .xlsx stores the same values as texts, so openpyxl reads them back without any quote
        // added.
        QCOMPARE(por_openpyxl(xlsx).value(2),
                 QStringLiteral("@SUMA(A1)|9|C9|=cmd|' /C calc'!A0|-12,5|+1+1|-2+3+cmd|' /C calc'!A0"));
    }
};

// Creates the application and runs each private slot, with init before and cleanup after each one.
QTEST_MAIN(TestHistorialVentanas)
#include "test_historial_ventanas.moc"
