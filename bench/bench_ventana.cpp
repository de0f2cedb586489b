// The main window offscreen against the data sources of ODBCINI.
//   bench_ventana arranque
//     prints the milliseconds from the start of the program to the window shown with its lists
//     filled and the event loop idle.
//   bench_ventana procesar FILE SUPPLIER
//     prints "<seconds> <pages>": "Procesar" of the workbook through the window, pages and bars included.
#include "app/ventana_importacion.h"
#include "workbench/contexto.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QElapsedTimer desde_el_inicio;
    desde_el_inicio.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication a(argc, argv);
    const QStringList arg = a.arguments();
    int rc = 0;
    {
        workbench::Contexto contexto;
        app::VentanaImportacion form(contexto);
        form.show();
        QTimer::singleShot(0, &a, &QCoreApplication::quit);
        a.exec();
        const double arranque = desde_el_inicio.nsecsElapsed() / 1e6;
        if (arg.size() == 2 && arg[1] == QLatin1String("arranque")) {
            std::printf("%.1f\n", arranque);
        } else if (arg.size() == 4 && arg[1] == QLatin1String("procesar")) {
            form.findChild<QLineEdit*>(QStringLiteral("archivo_excel"))->setText(arg[2]);
            auto* proveedores = form.findChild<QComboBox*>(QStringLiteral("proveedores"));
            proveedores->setCurrentIndex(proveedores->findText(arg[3]));
            auto* paginas = form.findChild<QTabWidget*>(QStringLiteral("paginas"));
            QElapsedTimer t;
            t.start();
            form.proceso();
            std::printf("%.3f %d\n", t.nsecsElapsed() / 1e9, paginas->count());
        } else {
            std::fprintf(stderr, "usage: bench_ventana arranque | procesar FILE SUPPLIER\n");
            rc = 2;
        }
        form.guardo_elecciones();
    }
    return rc;
}
