// The windows on a small screen: what each window's layout needs fits 1024×600 and none opens larger
// than its screen; the lines' columns fit their figures however many lines; the help and the
// databases offered again from the menus.
#include "app/dialogo_columnas.h"
#include "app/dialogo_primer_inicio.h"
#include "app/modelo_lineas.h"
#include "app/navegador_arancel.h"
#include "app/ventana_errores.h"
#include "app/ventana_guia.h"
#include "app/ventana_historial.h"
#include "app/ventana_importacion.h"
#include "contexto.h"
#include "controles.h"
#include "demo.h"
#include "libros.h"
#include "testdb.h"
#include "workbench/primer_inicio.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>

using testsupport::control;

class TestVentanasPantalla : public QObject
{
    Q_OBJECT
    std::unique_ptr<workbench::Contexto> m_contexto;

    // The smallest size the window's layout allows fits 1024×600 less a title bar, and the window
    // opens within the available area of its screen.
    static void cabe(QWidget& w)
    {
        w.show();
        QApplication::processEvents();
        const QSize minimo = w.minimumSizeHint().expandedTo(w.minimumSize());
        QVERIFY2(minimo.width() <= 1024 - 8 && minimo.height() <= 600 - 32,
                 qPrintable(QStringLiteral("%1 needs %2×%3")
                                .arg(w.objectName())
                                .arg(minimo.width())
                                .arg(minimo.height())));
        // No larger than the screen (this test's screen is smaller than 1024×600: where the layout
        // needs more, no more than it needs).
        const QRect disponible = w.screen()->availableGeometry();
        QVERIFY2(w.width() <= std::max(disponible.width(), minimo.width()) &&
                     w.height() <= std::max(disponible.height(), minimo.height()),
                 qPrintable(
                     QStringLiteral("%1 opens at %2×%3").arg(w.objectName()).arg(w.width()).arg(w.height())));
        w.hide();
    }

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::isolate_settings();
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
    }
    void cleanupTestCase() { m_contexto.reset(); }

    void everyWindowFitsASmallScreen()
    {
        const int prov =
            m_contexto->catalogos().proveedores->doy_codigo(QStringLiteral("VELMORA TEXTIL S.A."));
        app::VentanaImportacion principal(*m_contexto);
        cabe(principal);
        app::NavegadorArancel arancel(*m_contexto);
        cabe(arancel);
        app::DialogoColumnas columnas(*m_contexto, prov, QStringLiteral("VELMORA TEXTIL S.A."),
                                      testsupport::libro_demo(), QString());
        cabe(columnas);
        app::VentanaHistorial historial(*m_contexto);
        cabe(historial);
        app::VentanaErrores errores(QStringLiteral("FV-1"), {});
        cabe(errores);
        app::VentanaGuia guia(workbench::archivo_del_programa(QStringLiteral("docs/guia.md")));
        cabe(guia);
        app::DialogoPrimerInicio primero;
        cabe(primero);
    }

    // 1,200 lines and a value of millions: the line number and the figures show whole.
    void columnsFitTheirFigures()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Uruguay));
        QJsonArray filas{testsupport::cabecera()};
        for (int i = 1; i <= 1200; ++i)
            filas.append(QJsonArray{i, "6205.20.00.00", QStringLiteral("A-%1").arg(i), "CAMISA", "UN",
                                    "CHINA", "", 1, 1, i == 600 ? 1234567.89 : 10});
        const QString libro = testsupport::xlsx(QStringLiteral("largo"),
                                                QJsonArray{testsupport::hoja(QStringLiteral("FV-9"), filas)});
        app::VentanaImportacion f(*m_contexto);
        testsupport::elijo_texto(control<QComboBox>(f, "proveedores"), QStringLiteral("VELMORA TEXTIL S.A."));
        control<QLineEdit>(f, "archivo_excel")->setText(libro);
        f.proceso();
        QCOMPARE(control<QTabWidget>(f, "paginas")->count(), 1);
        const auto* lv = control<QTreeView>(*control<QTabWidget>(f, "paginas")->widget(0), "lineas");
        const QAbstractItemModel& modelo = *lv->model();
        QCOMPARE(modelo.rowCount(), 1200);
        const QFontMetrics fm = lv->fontMetrics();
        QCOMPARE(modelo.index(1199, int(app::ColumnaLinea::Orden)).data().toString(), QStringLiteral("1200"));
        QCOMPARE(modelo.index(599, int(app::ColumnaLinea::Valor)).data().toString(),
                 QStringLiteral("1.234.567,89"));
        QLocale::setDefault(QLocale::c());
        QVERIFY(lv->columnWidth(int(app::ColumnaLinea::Orden)) >=
                fm.horizontalAdvance(QStringLiteral("1200")) + lv->iconSize().width() + 8);
        QVERIFY(lv->columnWidth(int(app::ColumnaLinea::Valor)) >=
                fm.horizontalAdvance(QStringLiteral("1.234.567,89")) + 8);
        QVERIFY(lv->columnWidth(int(app::ColumnaLinea::Ncm)) >=
                fm.horizontalAdvance(QStringLiteral("6205.20.00.00")) + 8);
    }

    // F1 opens the guide the program ships; Archivo offers again what the first start offered.
    void guideAndDatabasesFromTheMenus()
    {
        app::VentanaImportacion f(*m_contexto);
        auto* guia = control<QAction>(f, "accion_guia");
        QCOMPARE(guia->shortcut(), QKeySequence(QKeySequence::HelpContents));
        QString mostrado;
        QTimer::singleShot(50, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* v = qobject_cast<app::VentanaGuia*>(w); v && v->isVisible()) {
                    mostrado = control<QTextBrowser>(*v, "texto_guia")->toPlainText();
                    v->reject();
                }
        });
        guia->trigger();
        QVERIFY2(mostrado.startsWith(QStringLiteral("Guía del importador de facturas")),
                 qPrintable(mostrado.left(80)));
        // Run from the build folder it finds the source tree's scripts.
        QVERIFY(
            QFileInfo(workbench::archivo_del_programa(QStringLiteral("scripts/provision"))).isExecutable());
        QVERIFY(workbench::archivo_del_programa(QStringLiteral("no/existe")).isEmpty());
        // Without a guide, the window says so.
        app::VentanaGuia sin{QString()};
        QVERIFY(control<QTextBrowser>(sin, "texto_guia")
                    ->toPlainText()
                    .startsWith(QStringLiteral("No se encontró")));

        bool ofrecido = false;
        QTimer::singleShot(50, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<app::DialogoPrimerInicio*>(w); d && d->isVisible()) {
                    ofrecido = true;
                    d->reject();
                }
        });
        control<QAction>(f, "accion_bases")->trigger();
        QVERIFY(ofrecido);
    }
};

QTEST_MAIN(TestVentanasPantalla)
#include "test_ventanas_pantalla.moc"
