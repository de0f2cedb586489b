// VelmoraFact: the invoice importer. Without options it opens the main window; the options run the
// same rules without a window (for automation and acceptance checks).
#include "app/cli_arancel.h"
#include "app/cli_hojas.h"
#include "app/cli_procesar.h"
#include "app/reporte_ventanas.h"
#include "app/ventana_importacion.h"
#include "util/registro.h"
#include "workbench/contexto.h"

#include <QApplication>
#include <QStatusBar>
#include <QStyleFactory>
#include <cstdio>

namespace {

// Checks that both databases open; exit 0 when they do.
int demo_sin_ventana()
{
    const workbench::Conexiones conexiones;
    std::printf("%s\n", qPrintable(conexiones.estado()));
    return conexiones.abiertas() ? 0 : 1;
}

bool sin_ventana(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--demo")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (app::pide_cli_arancel(argc, argv))
        return app::cli_arancel(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--hojas") {
            QCoreApplication core(argc, argv);
            return app::cli_hojas(argc, argv);
        }
        if (QByteArray(argv[i]) == "--procesar")
            return app::cli_procesar(argc, argv);
    }
    if (sin_ventana(argc, argv)) {
        QCoreApplication core(argc, argv);
        return demo_sin_ventana();
    }
    QApplication a(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app::VentanasDeError ventanas;
    util::instalo_reporter(&ventanas);
    const QString problema = util::problema_registro();
    int rc;
    {
        workbench::Contexto contexto;
        app::VentanaImportacion form(contexto);
        if (!problema.isEmpty()) form.statusBar()->showMessage(problema);
        form.show();
        if (!problema.isEmpty())
            util::muestro_mensaje_error(problema);
        rc = a.exec();
        form.guardo_elecciones();
    }
    util::instalo_reporter(nullptr);
    return rc;
}
