// The main window's import: "Procesar", the pages, "Errores" and "Ingresar", offscreen; and the same
// import through the program's batch mode, --procesar.
#include "app/dialogo_origen.h"
#include "app/iconos_estado.h"
#include "app/modelo_lineas.h"
#include "app/navegador_arancel.h"
#include "app/ventana_errores.h"
#include "app/ventana_importacion.h"
#include "cajas.h"
#include "contexto.h"
#include "controles.h"
#include "corridas.h"
#include "libros.h"
#include "testdb.h"
#include "util/registro.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using app::ColumnaLinea;
using testsupport::control;
using testsupport::Corrida;
using testsupport::corro;
using testsupport::elijo_texto;

namespace
{

// The page of invoice i (from 0) of the window.
QWidget* pagina(const app::VentanaImportacion& f, int i)
{
    return control<QTabWidget>(f, "paginas")->widget(i);
}

// The lines of page i, a cell of them as shown, and rows chosen as the clerk would.
QTreeView* lineas(const app::VentanaImportacion& f, int i)
{
    return control<QTreeView>(*pagina(f, i), "lineas");
}
QVariant celda(const QTreeView* lv, int fila, ColumnaLinea c, int rol = Qt::DisplayRole)
{
    return lv->model()->index(fila, int(c)).data(rol);
}
void elijo_fila(QTreeView* lv, int fila)
{
    lv->selectionModel()->select(lv->model()->index(fila, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
}
QImage imagen(const QIcon& icono)
{
    return icono.pixmap(16, 16).toImage();
}
QImage imagen(const QVariant& icono)
{
    return imagen(icono.value<QIcon>());
}

// A workbook with what "Ingresar" asks about: FV-90 with a row not read (5) and FV-91 with a
// negative value, then a clean FV-92 and a "Notas" worksheet that is no invoice.
QString libro_con_advertencias()
{
    using testsupport::cabecera;
    using testsupport::hoja;
    const auto linea = [](int item, const char* codigo, double cantidad, double valor) {
        return QJsonArray{item, 6205200000.0, codigo, "CAMISA", "UN", "BRASIL", {}, 10, cantidad, valor};
    };
    return testsupport::xlsx(
        QStringLiteral("advertencias"),
        {hoja(QStringLiteral("FV-90"), {cabecera(), linea(1, "VN-1", 2, 20), linea(2, "VN-2", 3, 30),
                                        QJsonArray{}, linea(3, "VN-3", 1, 10)}),
         hoja(QStringLiteral("FV-91"), {cabecera(), linea(1, "VN-4", 1, 10), linea(2, "VN-5", 5, -110)}),
         hoja(QStringLiteral("FV-92"), {cabecera(), linea(1, "VN-6", 1, 10)}),
         hoja(QStringLiteral("Notas"), QJsonArray() << QJsonArray{"Pagar a 30 días"})});
}

// The invoice of that number in a --procesar output.
QJsonObject factura(const Corrida& c, const QString& numero)
{
    for (const QJsonValue& f : c.salida[QLatin1String("facturas")].toArray())
        if (f[QLatin1String("Numero")].toString() == numero) return f.toObject();
    return {};
}

} // namespace

class TestProcesar : public QObject
{
    Q_OBJECT
    std::unique_ptr<workbench::Contexto> m_contexto;
    // Runs f while answering the modal box it opens; returns that box's text.
    template <class F> QString con_mensaje(F f)
    {
        const auto vistas = testsupport::cajas(f);
        return vistas.isEmpty() ? QString() : vistas.last().texto;
    }

    void elijo(app::VentanaImportacion& f, const QString& proveedor)
    {
        elijo_texto(control<QComboBox>(f, "proveedores"), proveedor);
        elijo_texto(control<QComboBox>(f, "monedas"), QStringLiteral("DOLARES AMERICANOS"));
        control<QLineEdit>(f, "archivo_excel")
            ->setText(testsupport::source_dir() + QStringLiteral("/db/demo/velmora_demo.xlsx"));
    }

private Q_SLOTS:
    void init()
    {
        testsupport::isolate_settings();
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
    }
    void cleanup() { m_contexto.reset(); }

    // A PDF's page says where each line is in the PDF; a workbook's page has no such column.
    void pdfPageSaysWhereEachLineIs()
    {
        app::VentanaImportacion f(*m_contexto);
        elijo(f, QStringLiteral("VELMORA TEXTIL S.A."));
        f.proceso();
        QCOMPARE(lineas(f, 0)->model()->columnCount(), 9);
        QString gemelo;
        control<QLineEdit>(f, "archivo_excel")->setText(testsupport::pdf(QStringLiteral("larga"), &gemelo));
        f.proceso();
        QCOMPARE(control<QTabWidget>(f, "paginas")->count(), 1);
        const QTreeView* lv = lineas(f, 0);
        QCOMPARE(lv->model()->columnCount(), 10);
        QCOMPARE(lv->model()->headerData(int(ColumnaLinea::EnElPdf), Qt::Horizontal).toString(),
                 QStringLiteral("En el PDF"));
        QSet<QString> paginas;
        for (int i = 0; i < lv->model()->rowCount(); ++i) {
            const QString donde = celda(lv, i, ColumnaLinea::EnElPdf).toString();
            QVERIFY2(
                QRegularExpression(QStringLiteral("^página [123], renglón \\d+$")).match(donde).hasMatch(),
                qPrintable(donde));
            paginas << donde.section(QLatin1Char(','), 0, 0);
        }
        QCOMPARE(paginas.size(), 3);
    }

    void checksBeforeReading()
    {
        app::VentanaImportacion f(*m_contexto);
        QCOMPARE(con_mensaje([&] { f.proceso(); }), QStringLiteral("Falta seleccionar el proveedor"));
        elijo_texto(control<QComboBox>(f, "proveedores"), QStringLiteral("VELMORA TEXTIL S.A."));
        QCOMPARE(con_mensaje([&] { f.proceso(); }), QStringLiteral("Falta seleccionar el archivo"));
        control<QLineEdit>(f, "archivo_excel")->setText(QStringLiteral("  /no/existe.xlsx "));
        QCOMPARE(con_mensaje([&] { f.proceso(); }),
                 QStringLiteral("No se encontró el archivo «/no/existe.xlsx»"));
        QCOMPARE(control<QTabWidget>(f, "paginas")->count(), 0);
    }

    void pagesAfterProcesar()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Uruguay));
        const auto vuelvo = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        app::VentanaImportacion f(*m_contexto);
        QVERIFY(control<QComboBox>(f, "proveedores")->count() >= 3);
        elijo(f, QStringLiteral("VELMORA TEXTIL S.A."));
        f.proceso();
        QCOMPARE(control<QTabWidget>(f, "paginas")->count(), 3);
        QCOMPARE(control<QTabWidget>(f, "paginas")->tabText(0), QStringLiteral("FV-2026-0101"));
        QCOMPARE(control<QTabWidget>(f, "paginas")->currentIndex(), 0);
        QVERIFY(control<QProgressBar>(f, "barra_total")->isHidden());
        // Each page: its date, its two buttons, its lines.
        for (int i = 0; i < 3; ++i)
            for (const char* n : {"fecha", "boton_ingresar", "boton_errores", "lineas"})
                QVERIFY2(pagina(f, i)->findChild<QWidget*>(QLatin1String(n)), n);
        const QTreeView* lv = lineas(f, 0);
        QCOMPARE(lv->model()->columnCount(), 9);
        QCOMPARE(lv->model()->headerData(int(ColumnaLinea::Cantidad), Qt::Horizontal).toString(),
                 QStringLiteral("Cantidad"));
        // The description widens.
        QCOMPARE(lv->header()->sectionResizeMode(int(ColumnaLinea::Descripcion)), QHeaderView::Stretch);
        QVERIFY(lv->columnWidth(int(ColumnaLinea::Ncm)) >= 90);
        QCOMPARE(lv->model()->rowCount(), 4);
        QCOMPARE(celda(lv, 1, ColumnaLinea::Orden).toString(), QStringLiteral("002"));
        QCOMPARE(celda(lv, 1, ColumnaLinea::Ncm).toString(), QStringLiteral("6205.20.00.00"));
        QCOMPARE(celda(lv, 1, ColumnaLinea::Mercosur).toString(), QStringLiteral("X"));
        // The region's separators, and no decimals a quantity does not have.
        QCOMPARE(celda(lv, 1, ColumnaLinea::Cantidad).toString(), QStringLiteral("50"));
        QCOMPARE(celda(lv, 1, ColumnaLinea::Valor).toString(), QStringLiteral("1.250,50"));
        QCOMPARE(celda(lv, 1, ColumnaLinea::Cantidad, Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
                 Qt::AlignRight);
        QVERIFY(!celda(lv, 1, ColumnaLinea::Orden, Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(control<QLineEdit>(*pagina(f, 0), "fecha")->text(),
                 QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // Buttons: clean new invoice / blocked invoice / stored invoice.
        auto boton = [&](int i, const char* n) { return control<QPushButton>(*pagina(f, i), n); };
        QVERIFY(boton(0, "boton_ingresar")->isEnabled());
        QVERIFY(!boton(0, "boton_errores")->isEnabled());
        QVERIFY(!boton(1, "boton_ingresar")->isEnabled());
        QVERIFY(boton(1, "boton_errores")->isEnabled());
        QVERIFY(!boton(2, "boton_ingresar")->isEnabled());
        control<QTabWidget>(f, "paginas")->setCurrentIndex(1);
        // The error window: row, cell, status and message of every line with a problem.
        QStringList errores;
        QTimer cierre;
        QObject::connect(&cierre, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* v = qobject_cast<app::VentanaErrores*>(w); v && v->isVisible()) {
                    errores = v->texto_seleccion().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
                    v->reject();
                }
        });
        cierre.start(10);
        f.muestro_errores();
        cierre.stop();
        for (QString& e : errores) {
            const QStringList c = e.split(QLatin1Char('\t'));
            e = QStringList{c.value(1), c.value(2), c.value(5), c.value(6)}.join(QLatin1Char('|'));
        }
        QCOMPARE(errores,
                 (QStringList{"Fila|Celda|Estado|Mensaje",
                              "2|B2|NCM distinto|NCM de mercaderia (6205.20.00.00) distinto a NCM del excel "
                              "(6205.30.00.00)",
                              "3|B3|Error|NCM Invalido: 6211.20.00.00 no está vigente en el arancel",
                              "4|F4|Error|Pais de Origen Invalido: «ATLANTIDA»"}));
        if (!qEnvironmentVariableIsEmpty("VELMORA_CAPTURA")) {
            f.resize(1100, 520);
            control<QTabWidget>(f, "paginas")->setCurrentIndex(1);
            f.grab().save(qEnvironmentVariable("VELMORA_CAPTURA"));
        }
    }

    void correctionsThroughTheBrowserAndThePicker()
    {
        app::VentanaImportacion f(*m_contexto);
        elijo(f, QStringLiteral("VELMORA TEXTIL S.A."));
        f.proceso();
        control<QTabWidget>(f, "paginas")->setCurrentIndex(1);
        QTreeView* lv = lineas(f, 1);
        auto* boton = control<QPushButton>(*pagina(f, 1), "boton_ingresar");
        // Rows of different positions: no position correction offered.
        elijo_fila(lv, 1);
        elijo_fila(lv, 3);
        f.preparo_menu_lineas();
        QVERIFY(!control<QAction>(f, "accion_corregir_ncm")->isEnabled());
        QVERIFY(control<QAction>(f, "accion_corregir_origen")->isEnabled());
        lv->clearSelection();
        elijo_fila(lv, 1);
        f.preparo_menu_lineas();
        QVERIFY(control<QAction>(f, "accion_corregir_ncm")->isEnabled());
        // The browser opens on the line's position; a search finds rates and "Aceptar" hands it back.
        QTimer::singleShot(50, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<app::NavegadorArancel*>(w); b && b->isVisible()) {
                    // Opened on the line's position, searched: not in force, so its heading's
                    // texts are shown and the notice names it.
                    QCOMPARE(b->texto_posicion(), QStringLiteral("6211.  .  .  "));
                    QVERIFY2(control<QLabel>(*b, "aviso")
                                 ->text()
                                 .startsWith(QStringLiteral("La posición 6211.20.00.00 no está vigente")),
                             qPrintable(control<QLabel>(*b, "aviso")->text()));
                    // The clerk sees which line is being classified.
                    QVERIFY2(control<QLabel>(*b, "linea_corregida")
                                 ->text()
                                 .startsWith(QStringLiteral("Línea 002: ")),
                             qPrintable(control<QLabel>(*b, "linea_corregida")->text()));
                    QVERIFY(!control<QPushButton>(*b, "boton_aceptar")->isEnabled());
                    b->pongo_posicion(QStringLiteral("6211.42.00.00"));
                    control<QPushButton>(*b, "boton_buscar")->click();
                    QVERIFY(control<QPushButton>(*b, "boton_aceptar")->isEnabled());
                    control<QPushButton>(*b, "boton_aceptar")->click();
                }
        });
        QSignalSpy cambios(lv->model(), &QAbstractItemModel::dataChanged);
        f.corrijo_ncm();
        // The row shows the new position and the status icon of new goods, and the view was told.
        QCOMPARE(celda(lv, 1, ColumnaLinea::Ncm).toString(), QStringLiteral("6211.42.00.00"));
        QCOMPARE(f.facturas().get_item(1).lineas.get_item(1).cod_error(), 1);
        QCOMPARE(imagen(celda(lv, 1, ColumnaLinea::Orden, Qt::DecorationRole)),
                 imagen(app::icono_estado(workbench::EstadoLinea::Nueva)));
        QCOMPARE(cambios.size(), 1);
        QCOMPARE(cambios[0][0].toModelIndex().row(), 1);
        QVERIFY(!boton->isEnabled()); // the unknown origin of line 3 still blocks
        lv->clearSelection();
        elijo_fila(lv, 2);
        QTimer::singleShot(50, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<app::DialogoOrigen*>(w); d && d->isVisible()) {
                    QVERIFY(control<QLabel>(*d, "lineas_corregidas")
                                ->text()
                                .startsWith(QStringLiteral("Línea 003: ")));
                    elijo_texto(control<QComboBox>(*d, "combo_paises"), QStringLiteral("ESPAÑA"));
                    control<QPushButton>(*d, "boton_aceptar")->click();
                }
        });
        f.corrijo_origen();
        QCOMPARE(celda(lv, 2, ColumnaLinea::Origen).toString(), QStringLiteral("ESPAÑA"));
        QVERIFY(boton->isEnabled());
    }

    // Rows not read are said on the page; "Ingresar" of an invoice with warnings asks, naming them:
    // "No" saves nothing, "Sí" saves the lines read.
    void ingresarAsksAboutWarnings()
    {
        app::VentanaImportacion f(*m_contexto);
        elijo(f, QStringLiteral("VELMORA TEXTIL S.A."));
        control<QLineEdit>(f, "archivo_excel")->setText(libro_con_advertencias());
        const auto omitidas = testsupport::cajas([&] { f.proceso(); });
        QCOMPARE(omitidas.size(), 1);
        QCOMPARE(omitidas[0].texto,
                 QStringLiteral("Hojas que no se leyeron como facturas:\n- Notas: no tiene "
                                "líneas (la celda C2, el código de la primera línea, está vacía)"));
        QCOMPARE(control<QTabWidget>(f, "paginas")->count(), 3);
        const QString aviso =
            QStringLiteral("1 fila con datos después del fin de la factura (fila 4, sin código en "
                           "la columna C) no se leyó: 5");
        QCOMPARE(control<QLabel>(*pagina(f, 0), "filas_no_leidas")->text(), aviso);
        QVERIFY(!pagina(f, 2)->findChild<QLabel*>(QStringLiteral("filas_no_leidas")));
        const QTreeView* lv = lineas(f, 1);
        // The tooltip quotes the cell.
        const QString problema = celda(lv, 1, ColumnaLinea::Orden, Qt::ToolTipRole).toString();
        QVERIFY2(problema.startsWith(QStringLiteral("Valor negativo: «-")), qPrintable(problema));
        QCOMPARE(f.facturas().get_item(1).lineas.get_item(1).cod_error(), 4);
        QCOMPARE(f.facturas().get_item(1).lineas.get_item(1).estado, workbench::EstadoLinea::Advertencia);
        // A warning is drawn with its own icon, not a changed position's.
        QCOMPARE(imagen(celda(lv, 1, ColumnaLinea::Orden, Qt::DecorationRole)),
                 imagen(app::icono_estado(workbench::EstadoLinea::Advertencia)));
        QVERIFY(imagen(app::icono_estado(workbench::EstadoLinea::Advertencia)) !=
                imagen(app::icono_estado(workbench::EstadoLinea::NcmDistinto)));
        QCOMPARE(celda(lv, 0, ColumnaLinea::Orden, Qt::ToolTipRole).toString(), QString());

        auto guardadas = [&](const char* numero) {
            return testsupport::scalar(m_contexto->dua(),
                                       QStringLiteral("select count(*) from D0000003 d, D0000002 c where "
                                                      "d.factura=c.codigo and c.numero='%1'")
                                           .arg(QLatin1String(numero)))
                .toInt();
        };
        for (int i : {0, 1}) {
            auto* boton = control<QPushButton>(*pagina(f, i), "boton_ingresar");
            QVERIFY(boton->isEnabled());
            const auto no = testsupport::cajas([&] { boton->click(); }, QMessageBox::No);
            QCOMPARE(no.size(), 1);
            QCOMPARE(no[0].titulo, QStringLiteral("Advertencias"));
            QCOMPARE(no[0].texto, QStringLiteral("La factura %1 tiene advertencias:\n\n- %2\n\n¿Ingresar la "
                                                 "factura de todos modos?")
                                      .arg(i == 0 ? QStringLiteral("FV-90") : QStringLiteral("FV-91"),
                                           i == 0 ? aviso : QStringLiteral("Item: 2 - Valor negativo")));
            QVERIFY(boton->isEnabled());
            QVERIFY(!f.facturas().get_item(i).existe);
        }
        QCOMPARE(guardadas("FV-90") + guardadas("FV-91"), 0);
        auto* boton = control<QPushButton>(*pagina(f, 0), "boton_ingresar");
        QCOMPARE(testsupport::cajas([&] { boton->click(); }, QMessageBox::Yes).size(), 1);
        QVERIFY(!boton->isEnabled());
        QCOMPARE(guardadas("FV-90"), 2);
        // A clean invoice saves without a question.
        QVERIFY(testsupport::cajas([&] {
                    control<QPushButton>(*pagina(f, 2), "boton_ingresar")->click();
                }).isEmpty());
        QCOMPARE(guardadas("FV-92"), 1);
    }

    // A save cuts a long description to what the goods record keeps: the page says so before, and
    // the row shows the description as stored after.
    void savedRowShowsTheStoredDescription()
    {
        const QString larga = QStringLiteral("CAMISA DE ALGODÓN PEINADO MANGA LARGA CUELLO ITALIANO AZUL");
        QVERIFY(larga.size() > workbench::kLargoDescripcion);
        const QString libro = testsupport::xlsx(
            QStringLiteral("descripcion_larga"),
            {testsupport::hoja(QStringLiteral("FV-95"),
                               {testsupport::cabecera(),
                                QJsonArray{1, 6205200000.0, "VL-1", larga, "UN", "BRASIL", {}, 10, 2, 20}})});
        app::VentanaImportacion f(*m_contexto);
        elijo(f, QStringLiteral("VELMORA TEXTIL S.A."));
        control<QLineEdit>(f, "archivo_excel")->setText(libro);
        f.proceso();
        QTreeView* lv = lineas(f, 0);
        QCOMPARE(celda(lv, 0, ColumnaLinea::Descripcion).toString(), larga);
        QVERIFY(pagina(f, 0)->findChild<QLabel*>(QStringLiteral("descripciones_recortadas")));
        QSignalSpy cambios(lv->model(), &QAbstractItemModel::dataChanged);
        auto* boton = control<QPushButton>(*pagina(f, 0), "boton_ingresar");
        QVERIFY(boton->isEnabled());
        testsupport::cajas([&] { boton->click(); }, QMessageBox::Yes);
        QVERIFY(f.facturas().get_item(0).existe);
        QCOMPARE(celda(lv, 0, ColumnaLinea::Descripcion).toString(),
                 larga.left(workbench::kLargoDescripcion));
        QVERIFY(!cambios.isEmpty());
        QCOMPARE(cambios.last()[0].toModelIndex().row(), 0);
    }

    // A workbook with no invoice at all opens no page and says why.
    void workbookWithoutInvoices()
    {
        app::VentanaImportacion f(*m_contexto);
        elijo(f, QStringLiteral("VELMORA TEXTIL S.A."));
        control<QLineEdit>(f, "archivo_excel")->setText(testsupport::xlsx(QStringLiteral("nuevo"), {}));
        QCOMPARE(con_mensaje([&] { f.proceso(); }),
                 QStringLiteral(
                     "El libro no tiene facturas.\n\nHojas que no se leyeron como facturas:\n- Sheet: no "
                     "tiene líneas (la celda C2, el código de la primera línea, está vacía)"));
        QCOMPARE(control<QTabWidget>(f, "paginas")->count(), 0);
    }

    // The batch reports the rows not read and the warnings; unaccepted, it saves none of those
    // invoices and ends with status 1, whether it saves or only reports.
    void batchStopsAtWarningsUnlessAccepted()
    {
        const QString libro = libro_con_advertencias();
        const QStringList base{QStringLiteral("--procesar"),  libro,
                               QStringLiteral("--proveedor"), QStringLiteral("VELMORA TEXTIL S.A."),
                               QStringLiteral("--moneda"),    QStringLiteral("DOLARES AMERICANOS")};
        const Corrida informe = corro(base);
        QCOMPARE(informe.estado, 1);
        QCOMPARE(corro(base + QStringList{QStringLiteral("--aceptar-advertencias")}).estado, 0);

        const Corrida c = corro(base + QStringList{QStringLiteral("--ingresar")});
        QCOMPARE(c.estado, 1);
        QCOMPARE(c.salida[QLatin1String("facturas")].toArray().size(), 3);
        QCOMPARE(c.salida[QLatin1String("HojasOmitidas")].toArray().size(), 1);
        QCOMPARE(c.salida[QLatin1String("HojasOmitidas")][0][QLatin1String("Hoja")].toString(),
                 QStringLiteral("Notas"));
        const QJsonObject f90 = factura(c, QStringLiteral("FV-90")),
                          f91 = factura(c, QStringLiteral("FV-91")),
                          f92 = factura(c, QStringLiteral("FV-92"));
        QCOMPARE(f90[QLatin1String("FilasNoLeidas")].toArray(), (QJsonArray{5}));
        QCOMPARE(f90[QLatin1String("Lineas")].toArray().size(), 2);
        QCOMPARE(f91[QLatin1String("FilasNoLeidas")].toArray(), QJsonArray());
        QCOMPARE(f91[QLatin1String("Lineas")][1][QLatin1String("Advertencia")].toString(),
                 QStringLiteral("Valor negativo"));
        QCOMPARE(f91[QLatin1String("Lineas")][0][QLatin1String("Advertencia")].toString(), QString());
        QCOMPARE(f91[QLatin1String("Advertencias")].toArray(), (QJsonArray{"Item: 2 - Valor negativo"}));
        // The keys of before stay: the warned invoices could be saved, and were not.
        QVERIFY(f90[QLatin1String("Ingresar")].toBool() && f91[QLatin1String("Ingresar")].toBool());
        QVERIFY(!f90.contains(QLatin1String("Guardada")) && !f91.contains(QLatin1String("Guardada")));
        QVERIFY(f92[QLatin1String("Guardada")].toInt() > 0);
        auto facturas = [&] {
            return testsupport::rows(m_contexto->dua(),
                                     QStringLiteral("select numero from D0000002 where numero "
                                                    "like 'FV-9_' order by numero"));
        };
        QCOMPARE(facturas(), QStringList{"FV-92"});

        const Corrida aceptada =
            corro(base + QStringList{QStringLiteral("--ingresar"), QStringLiteral("--aceptar-advertencias")});
        QCOMPARE(aceptada.estado, 0);
        QVERIFY(factura(aceptada, QStringLiteral("FV-90"))[QLatin1String("Guardada")].toInt() > 0);
        QVERIFY(factura(aceptada, QStringLiteral("FV-91"))[QLatin1String("Guardada")].toInt() > 0);
        QCOMPARE(facturas(), (QStringList{"FV-90", "FV-91", "FV-92"}));
        QCOMPARE(testsupport::scalar(m_contexto->dua(),
                                     QStringLiteral("select count(*) from D0000003 d, D0000002 c "
                                                    "where d.factura=c.codigo and c.numero='FV-90'"))
                     .toInt(),
                 2);
    }

    // The batch proposes positions on the lines that need one (a new article, a position missing or
    // not in force), each in force on the invoice date with its reason and score; the other lines
    // carry no such key.
    void batchSuggestsPositions()
    {
        using testsupport::cabecera;
        using testsupport::hoja;
        const auto linea = [](int item, const QJsonValue& ncm, const char* codigo, const char* descripcion) {
            return QJsonArray{item, ncm, codigo, descripcion, "UN", "BRASIL", {}, 10, 1, 10};
        };
        const QString libro = testsupport::xlsx(
            QStringLiteral("sugerencias"),
            {hoja(QStringLiteral("FS-1"),
                  {cabecera(), linea(1, 6205200000.0, "VT-1001", "CAMISA DE ALGODON HOMBRE"),
                   linea(2, {}, "VN-70", "Camisas algodón hombre m/l"),
                   linea(3, 6211200000.0, "VN-71", "MONO DE ESQUI"),
                   linea(4, {}, "VN-72", "GUITARRA CRIOLLA")})});
        const Corrida c = corro({QStringLiteral("--procesar"), libro, QStringLiteral("--proveedor"),
                                 QStringLiteral("VELMORA TEXTIL S.A."), QStringLiteral("--fecha"),
                                 QStringLiteral("05/12/2026")});
        const QJsonArray lineas = factura(c, QStringLiteral("FS-1"))[QLatin1String("Lineas")].toArray();
        QCOMPARE(lineas.size(), 4);
        // Known goods at a position in force: nothing to suggest.
        QVERIFY(!lineas[0].toObject().contains(QLatin1String("Sugerencias")));
        for (int i = 1; i < 4; ++i) {
            QVERIFY(lineas[i].toObject().contains(QLatin1String("Sugerencias")));
            for (const QJsonValue& s : lineas[i][QLatin1String("Sugerencias")].toArray()) {
                const QString ncm = s[QLatin1String("ncm")].toString();
                QCOMPARE(
                    testsupport::scalar(m_contexto->aduana(),
                                        QStringLiteral("select count(*) from DUA00050 where cnan='%1' and "
                                                       "desde<='20261205' and hasta>='20261205'")
                                            .arg(ncm))
                            .toInt() > 0,
                    true);
                QVERIFY(!s[QLatin1String("motivo")].toString().isEmpty());
                QVERIFY(s[QLatin1String("puntaje")].toDouble() > 0 &&
                        s[QLatin1String("puntaje")].toDouble() <= 1);
            }
        }
        // A new article described like the office's goods gets their position, named.
        const QJsonValue primera = lineas[1][QLatin1String("Sugerencias")][0];
        QCOMPARE(primera[QLatin1String("ncm")].toString(), QStringLiteral("6205.20.00.00"));
        QCOMPARE(primera[QLatin1String("motivo")].toString(),
                 QStringLiteral("como «CAMISA DE ALGODON HOMBRE» de VELMORA TEXTIL S.A. (6205.20.00.00)"));
        // A position no longer in force is never proposed; a kind nobody knows gets nothing.
        for (const QJsonValue& s : lineas[2][QLatin1String("Sugerencias")].toArray())
            QVERIFY(s[QLatin1String("ncm")].toString() != QLatin1String("6211.20.00.00"));
        QCOMPARE(lineas[3][QLatin1String("Sugerencias")].toArray(), QJsonArray());
    }

    // What is no invoice or no workbook ends the batch with a status that says so.
    void batchRefusesWhatIsNoWorkbook()
    {
        const QString vacio = testsupport::work_dir() + QStringLiteral("/vacio.xlsx");
        const QString texto = testsupport::work_dir() + QStringLiteral("/texto.xls");
        QFile(vacio).open(QIODevice::WriteOnly | QIODevice::Truncate);
        {
            QFile t(texto);
            QVERIFY(t.open(QIODevice::WriteOnly | QIODevice::Truncate));
            t.write("Item;NCM;Codigo\r\n1;6205200000;VN-1\r\n");
        }
        const Corrida hojas_vacio = corro({QStringLiteral("--hojas"), vacio});
        QCOMPARE(hojas_vacio.estado, 1);
        QCOMPARE(hojas_vacio.errores.trimmed(), QStringLiteral("Error: El archivo está vacío (0 bytes)."));
        const Corrida hojas_texto = corro({QStringLiteral("--hojas"), texto});
        QCOMPARE(hojas_texto.estado, 1);
        QVERIFY2(
            hojas_texto.errores.startsWith(QStringLiteral("Error: El archivo no es un libro de cálculo")),
            qPrintable(hojas_texto.errores));
        const QStringList proveedor{QStringLiteral("--proveedor"), QStringLiteral("VELMORA TEXTIL S.A.")};
        QCOMPARE(corro(QStringList{QStringLiteral("--procesar"), texto} + proveedor).estado, 2);
        const Corrida sin_facturas =
            corro(QStringList{QStringLiteral("--procesar"), testsupport::xlsx(QStringLiteral("nuevo"), {})} +
                  proveedor);
        QCOMPARE(sin_facturas.estado, 1);
        QCOMPARE(sin_facturas.salida[QLatin1String("facturas")].toArray().size(), 0);
        QCOMPARE(sin_facturas.salida[QLatin1String("HojasOmitidas")][0][QLatin1String("Hoja")].toString(),
                 QStringLiteral("Sheet"));
    }

    // --procesar on a PDF: the lines of its workbook twin; headings that name too few fields, a scanned
    // page and a password end the batch with their reason, and nothing is saved.
    void batchReadsPdf()
    {
        const QStringList proveedor{QStringLiteral("--proveedor"), QStringLiteral("VELMORA TEXTIL S.A."),
                                    QStringLiteral("--moneda"), QStringLiteral("DOLARES AMERICANOS")};
        const auto lineas = [](const Corrida& c) {
            QJsonArray l = c.salida[QLatin1String("facturas")][0][QLatin1String("Lineas")].toArray();
            for (QJsonValueRef v : l) { // the worksheet row a PDF's line is given means nothing to compare
                QJsonObject o = v.toObject();
                o.remove(QLatin1String("Fila"));
                v = o;
            }
            return l;
        };
        const Corrida gemelo = corro(
            QStringList{QStringLiteral("--procesar"), testsupport::libro_disposicion("openpyxl", "fija")} +
            proveedor);
        const Corrida leido =
            corro(QStringList{QStringLiteral("--procesar"), testsupport::pdf("reglada")} + proveedor);
        QCOMPARE(leido.estado, gemelo.estado);
        QCOMPARE(leido.salida[QLatin1String("facturas")].toArray().size(), 1);
        QCOMPARE(leido.salida[QLatin1String("facturas")][0][QLatin1String("Numero")].toString(),
                 QStringLiteral("FV-7"));
        QCOMPARE(lineas(leido).size(), 4);
        QCOMPARE(lineas(leido), lineas(gemelo));

        const auto facturas = [&] {
            return testsupport::scalar(m_contexto->dua(), QStringLiteral("select count(*) from D0000002"))
                .toInt();
        };
        const int antes = facturas();
        struct Caso {
            const char* tipo;
            int estado;
            QString mensaje;
        };
        for (const Caso& caso :
             {Caso{"pocos_campos", 1,
                   QStringLiteral(
                       "Error: la hoja \"pocos_campos\" no encaja en las columnas del proveedor: "
                       "los títulos de su tabla no nombran la posición (NCM) y el código de artículo")},
              Caso{"escaneada", 2, QStringLiteral("Error: El PDF no tiene texto: es una imagen escaneada")},
              Caso{"protegida", 2, QStringLiteral("Error: El PDF está protegido con contraseña")}}) {
            const Corrida c =
                corro(QStringList{QStringLiteral("--procesar"), testsupport::pdf(caso.tipo),
                                  QStringLiteral("--ingresar"), QStringLiteral("--aceptar-advertencias")} +
                      proveedor);
            QVERIFY2(c.estado == caso.estado, caso.tipo);
            QVERIFY2(c.errores.startsWith(caso.mensaje), qPrintable(c.errores));
            QCOMPARE(facturas(), antes);
        }
    }

    void ingresarSavesOnceAndOnlyUnderTheCheckedSupplier()
    {
        app::VentanaImportacion f(*m_contexto);
        elijo(f, QStringLiteral("VELMORA TEXTIL S.A."));
        f.proceso();
        auto* boton = control<QPushButton>(*pagina(f, 0), "boton_ingresar");
        auto* motivo = control<QLabel>(*pagina(f, 0), "estado_factura");
        QCOMPARE(motivo->text(), QString());
        // Another supplier chosen after "Procesar": the page cannot be saved under it, and says why.
        elijo_texto(control<QComboBox>(f, "proveedores"), QStringLiteral("VELMORA CALZADOS LTDA"));
        QVERIFY(!boton->isEnabled());
        QCOMPARE(motivo->text(), QStringLiteral("El proveedor cambió: vuelva a Procesar"));
        elijo_texto(control<QComboBox>(f, "proveedores"), QStringLiteral("VELMORA TEXTIL S.A."));
        QVERIFY(boton->isEnabled());
        QCOMPARE(motivo->text(), QString());
        control<QLineEdit>(*pagina(f, 0), "fecha")->setText(QStringLiteral("03/12/2026"));
        // No currency chosen: "Ingresar" off and the page says why; nothing stored.
        control<QComboBox>(f, "monedas")->setCurrentIndex(-1);
        QVERIFY(!boton->isEnabled());
        QCOMPARE(motivo->text(), QStringLiteral("Falta seleccionar la moneda"));
        // The blocked page names its blocked lines.
        QCOMPARE(control<QLabel>(*pagina(f, 1), "estado_factura")->text(),
                 QStringLiteral("2 líneas con errores"));
        QVERIFY(!f.facturas().get_item(0).existe);
        QCOMPARE(
            testsupport::scalar(m_contexto->dua(),
                                QStringLiteral("select count(*) from D0000002 where numero='FV-2026-0101'"))
                .toInt(),
            0);
        elijo_texto(control<QComboBox>(f, "monedas"), QStringLiteral("DOLARES AMERICANOS"));
        QVERIFY(boton->isEnabled());
        QCOMPARE(control<QTabWidget>(f, "paginas")->tabToolTip(0), QStringLiteral("Lista para ingresar"));
        boton->click();
        QVERIFY(!boton->isEnabled());
        QVERIFY2(control<QStatusBar>(f, "barra_estado")
                     ->currentMessage()
                     .startsWith(QStringLiteral("Factura FV-2026-0101 ingresada, código ")),
                 qPrintable(control<QStatusBar>(f, "barra_estado")->currentMessage()));
        QCOMPARE(control<QTabWidget>(f, "paginas")->tabToolTip(0),
                 QStringLiteral("Ya está en la base de datos"));
        QVERIFY(f.facturas().get_item(0).existe);
        QCOMPARE(testsupport::scalar(
                     m_contexto->dua(),
                     QStringLiteral("select count(*) from D0000003 d, D0000002 f where d.factura=f.codigo "
                                    "and f.numero='FV-2026-0101'"))
                     .toInt(),
                 4);
        // Saved: read-only, and it says under which code.
        QVERIFY(control<QLineEdit>(*pagina(f, 0), "fecha")->isReadOnly());
        QVERIFY(control<QLabel>(*pagina(f, 0), "estado_factura")
                    ->text()
                    .startsWith(QStringLiteral("Ingresada, código ")));
        // A new "Procesar" finds it stored, with the date it was stored under, and offers no correction;
        // the status bar no longer speaks of the earlier save.
        f.proceso();
        QCOMPARE(control<QStatusBar>(f, "barra_estado")->currentMessage(), QString());
        QVERIFY(!control<QPushButton>(*pagina(f, 0), "boton_ingresar")->isEnabled());
        auto* fecha = control<QLineEdit>(*pagina(f, 0), "fecha");
        QCOMPARE(fecha->text(), QStringLiteral("03/12/2026"));
        QVERIFY(fecha->isReadOnly());
        elijo_fila(lineas(f, 0), 0);
        f.preparo_menu_lineas();
        QVERIFY(!control<QAction>(f, "accion_corregir_ncm")->isEnabled());
        QVERIFY(!control<QAction>(f, "accion_corregir_origen")->isEnabled());
    }

    // A database that did not open at start-up is named with the engine's reason, "Procesar" says
    // so instead of blaming the supplier, and "Reintentar" connects it once it is there.
    void missingDatabaseIsNamedAndRetried()
    {
        if (testsupport::engine() != testsupport::Engine::SQLite)
            QSKIP("a server database cannot be taken away from the test without its server's rights");
        // DUA's file made something SQLite cannot open for the start-up, then put back.
        m_contexto.reset();
        testsupport::BaseApartada dua(QStringLiteral("dua"));
        QVERIFY(dua.apartada());
        auto contexto = std::make_unique<workbench::Contexto>();
        QVERIFY(!contexto->dua().conectada() && contexto->aduana().conectada());

        app::VentanaImportacion w(*contexto);
        auto* estado = control<QLabel>(w, "etiqueta_conexiones");
        QCOMPARE(estado->text(), QStringLiteral("DUA: no disponible   ADUANA: abierta"));
        QVERIFY2(estado->toolTip().startsWith(QStringLiteral("La base de datos DUA no está disponible: ")) &&
                     estado->toolTip().size() > 45,
                 qPrintable(estado->toolTip()));
        // In plain words: the driver's own text ("[unixODBC][SQLite]...") is not the clerk's.
        QVERIFY2(!estado->toolTip().contains(QLatin1Char('[')) &&
                     !estado->toolTip().contains(QStringLiteral("ODBC")),
                 qPrintable(estado->toolTip()));
        QVERIFY(!control<QPushButton>(w, "boton_reintentar")->isHidden());
        QCOMPARE(control<QComboBox>(w, "proveedores")->count(), 0);

        // Still away: "Procesar" names it instead of blaming the supplier.
        QVERIFY(con_mensaje([&] {
                    w.proceso();
                }).startsWith(QStringLiteral("La base de datos DUA no está disponible")));
        // Back: the next action connects it and fills the lists.
        QVERIFY(dua.devuelvo());
        QCOMPARE(con_mensaje([&] { w.proceso(); }), QStringLiteral("Falta seleccionar el proveedor"));
        QCOMPARE(estado->text(), QStringLiteral("DUA: abierta   ADUANA: abierta"));
        QVERIFY(control<QPushButton>(w, "boton_reintentar")->isHidden());
        QVERIFY(control<QComboBox>(w, "proveedores")->count() > 0);
        elijo(w, QStringLiteral("VELMORA TEXTIL S.A."));
        w.proceso();
        QCOMPARE(control<QTabWidget>(w, "paginas")->count(), 3);
    }

    // Two suppliers with one name: the list tells them apart by code, the batch refuses the name
    // alone, naming the codes, and takes the code; the second one's invoices save under it.
    void suppliersWithOneName()
    {
        testsupport::exec(m_contexto->dua(),
                          QStringLiteral("insert into D0000007 (codigo, nombre, pais, desde, hasta) values "
                                         "(9, 'VELMORA TEXTIL S.A.', 156, '20000101', '20400101')"));
        app::VentanaImportacion f(*m_contexto);
        auto* lista = control<QComboBox>(f, "proveedores");
        QVERIFY(lista->findText(QStringLiteral("VELMORA TEXTIL S.A. (código 1)")) >= 0);
        const int segundo = lista->findText(QStringLiteral("VELMORA TEXTIL S.A. (código 9)"));
        QVERIFY(segundo >= 0);
        elijo(f, QStringLiteral("VELMORA TEXTIL S.A. (código 9)"));
        f.proceso();
        QCOMPARE(f.proveedor_procesado(), 9);
        auto* boton = control<QPushButton>(*pagina(f, 0), "boton_ingresar");
        QVERIFY(boton->isEnabled());
        const QVector<testsupport::Caja> vistas =
            testsupport::cajas([&] { boton->click(); }, QMessageBox::Yes);
        QVERIFY2(f.facturas().get_item(0).existe,
                 qPrintable(vistas.isEmpty() ? QString() : vistas.constLast().texto));
        QCOMPARE(
            testsupport::scalar(m_contexto->dua(),
                                QStringLiteral("select proveedor from D0000002 where numero='FV-2026-0101'"))
                .toInt(),
            9);

        const QString libro = testsupport::source_dir() + QStringLiteral("/db/demo/velmora_demo.xlsx");
        const Corrida ambiguo = corro({QStringLiteral("--procesar"), libro, QStringLiteral("--proveedor"),
                                       QStringLiteral("VELMORA TEXTIL S.A.")});
        QCOMPARE(ambiguo.estado, 2);
        QVERIFY2(ambiguo.errores.contains(QStringLiteral("(códigos 1, 9)")), qPrintable(ambiguo.errores));
        const Corrida por_codigo = corro(
            {QStringLiteral("--procesar"), libro, QStringLiteral("--proveedor-codigo"), QStringLiteral("9")});
        QVERIFY2(por_codigo.estado == 0 || por_codigo.estado == 1, qPrintable(por_codigo.errores));
        QCOMPARE(por_codigo.salida[QLatin1String("proveedor")].toInt(), 9);
        QCOMPARE(corro({QStringLiteral("--procesar"), libro, QStringLiteral("--proveedor-codigo"),
                        QStringLiteral("77")})
                     .estado,
                 2);
    }

    // Each page shows its line count and total as the region writes numbers; a page that cannot be
    // saved says so on its tab; closing with a page ready but not saved asks first.
    void pageSummaryTabsAndClosing()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Uruguay));
        app::VentanaImportacion f(*m_contexto);
        elijo(f, QStringLiteral("VELMORA TEXTIL S.A."));
        f.proceso();
        QLocale::setDefault(QLocale::c());
        QCOMPARE(control<QLabel>(*pagina(f, 0), "resumen")->text(),
                 QStringLiteral("4 líneas, valor total 4.282,80"));
        QCOMPARE(control<QTabWidget>(f, "paginas")->tabToolTip(1),
                 QStringLiteral("Con errores: no puede ingresarse"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));

        // The row being corrected stays readable while another window (the correction dialog) has
        // the focus: drawn in the highlight colour, not the pale tint of an inactive selection.
        QTreeView* lv = lineas(f, 0);
        elijo_fila(lv, 1);
        QWidget otra;
        otra.show();
        otra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otra));
        QVERIFY(!f.isActiveWindow());
        const QRect fila = lv->visualRect(lv->model()->index(1, 0));
        const QImage imagen = lv->viewport()->grab().toImage();
        // A point of the row's last column, which is empty: only the background is drawn there.
        const int dni = int(ColumnaLinea::Dni);
        const QPoint punto(lv->header()->sectionViewportPosition(dni) + lv->columnWidth(dni) / 2,
                           fila.center().y());
        QCOMPARE(imagen.pixelColor(punto * imagen.devicePixelRatio()).name(),
                 lv->palette().color(QPalette::Active, QPalette::Highlight).name());
        QVector<testsupport::Caja> vistas = testsupport::cajas([&] { f.close(); }, QMessageBox::No);
        QCOMPARE(vistas.size(), 1);
        QVERIFY2(vistas[0].texto.contains(QStringLiteral("FV-2026-0101")), qPrintable(vistas[0].texto));
        QVERIFY(f.isVisible());
        vistas = testsupport::cajas([&] { f.close(); }, QMessageBox::Yes);
        QCOMPARE(vistas.size(), 1);
        QVERIFY(!f.isVisible());
    }

    // Archivo > Arancel opens the tariff browser on its own, without an invoice.
    void tariffBrowserFromTheMenu()
    {
        app::VentanaImportacion f(*m_contexto);
        QString titulo;
        bool correccion = true;
        QTimer::singleShot(50, [&] {
            for (QWidget* v : QApplication::topLevelWidgets())
                if (auto* n = qobject_cast<app::NavegadorArancel*>(v); n && n->isVisible()) {
                    titulo = n->windowTitle();
                    correccion = !control<QPushButton>(*n, "boton_aceptar")->isHidden();
                    n->reject();
                }
        });
        control<QAction>(f, "accion_arancel")->trigger();
        QCOMPARE(titulo, QStringLiteral("Arancel"));
        QVERIFY(!correccion);
    }

    // Enter in the file field and F5 run "Procesar", Ctrl+O chooses the file; a file that is not
    // there is named and takes the last file's pages away; the last file is there at the next start.
    void keyboardAndTheLastFile()
    {
        const QString libro = testsupport::source_dir() + QStringLiteral("/db/demo/velmora_demo.xlsx");
        {
            app::VentanaImportacion f(*m_contexto);
            elijo(f, QStringLiteral("VELMORA TEXTIL S.A."));
            QTest::keyClick(control<QLineEdit>(f, "archivo_excel"), Qt::Key_Return);
            QCOMPARE(control<QTabWidget>(f, "paginas")->count(), 3);
            // From the lines, Ctrl+PgDown and Ctrl+PgUp go through the invoices, round the ends.
            f.show();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            lineas(f, 0)->setFocus();
            QTest::keyClick(lineas(f, 0), Qt::Key_PageDown, Qt::ControlModifier);
            QCOMPARE(control<QTabWidget>(f, "paginas")->currentIndex(), 1);
            QVERIFY(lineas(f, 1)->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
            QCOMPARE(control<QTabWidget>(f, "paginas")->currentIndex(), 2);
            QCOMPARE(control<QAction>(f, "accion_procesar")->shortcut(), QKeySequence(Qt::Key_F5));
            QCOMPARE(control<QAction>(f, "accion_elegir_archivo")->shortcut(),
                     QKeySequence(QKeySequence::Open));
            control<QLineEdit>(f, "archivo_excel")->setText(QStringLiteral("/no/estaba.xlsx"));
            QCOMPARE(con_mensaje([&] { control<QAction>(f, "accion_procesar")->trigger(); }),
                     QStringLiteral("No se encontró el archivo «/no/estaba.xlsx»"));
            QCOMPARE(control<QTabWidget>(f, "paginas")->count(), 0);
            QCOMPARE(f.facturas().Count(), 0);
            control<QLineEdit>(f, "archivo_excel")->setText(libro);
            f.guardo_elecciones();
        }
        app::VentanaImportacion otra(*m_contexto);
        QCOMPARE(control<QLineEdit>(otra, "archivo_excel")->text(), libro);
    }
};

QTEST_MAIN(TestProcesar)
#include "test_procesar.moc"
