// VelmoraFact: the invoice importer. Without options it opens the main window; the options run the
// same rules without a window (for automation and acceptance checks).
#include "app/cli_arancel.h"
#include "app/cli_hojas.h"
#include "app/cli_procesar.h"
#include "app/navegador_arancel.h"
#include "app/reporte_ventanas.h"
#include "app/ventana_importacion.h"
#include "report/impresion_arancel.h"
#include "util/registro.h"
#include "workbench/conexiones.h"
#include "workbench/catalogos.h"

#include <QApplication>
#include <QStatusBar>
#include <QStyleFactory>
#include <cstdio>

namespace {

// Checks that both databases open; exit 0 when they do.
int demo_sin_ventana()
{
    workbench::abro_conexiones();
    const bool ok = workbench::conn_dua->IsConnected() && workbench::conn_aduana->IsConnected();
    std::printf("%s\n", qPrintable(workbench::estado_conexiones()));
    workbench::cierro_conexiones();
    return ok ? 0 : 1;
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
        app::VentanaImportacion form;
        if (!problema.isEmpty())
            form.statusBar()->showMessage(problema);
        report::creo_reporte(workbench::conn_dua);
        // The tariff browser of the run, created hidden (it brings the tariff objects up again).
        app::NavegadorArancel navegador(&form);
        navegador.hide();
        form.show();
        if (!problema.isEmpty())
            util::muestro_mensaje_error(problema);
        rc = a.exec();
        form.guardo_elecciones();
    }
    util::instalo_reporter(nullptr);
    report::libero_reporte();
    workbench::libero_objetos();
    workbench::cierro_conexiones();
    return rc;
}
