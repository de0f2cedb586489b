// VelmoraFact: the invoice importer. Without options it opens the main window; the options run the
// same rules without a window (for automation and acceptance checks). The command line is read
// before any application object exists: only the window needs a display.
#include "app/cli_arancel.h"
#include "app/cli_historial.h"
#include "app/cli_hojas.h"
#include "app/cli_procesar.h"
#include "app/dialogo_primer_inicio.h"
#include "app/idioma.h"
#include "app/linea_comandos.h"
#include "app/reporte_ventanas.h"
#include "app/ventana_importacion.h"
#include "app/version.h"
#include "util/consola.h"
#include "util/errores.h"
#include "util/registro.h"
#include "workbench/contexto.h"
#include "workbench/primer_inicio.h"

#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>
#include <QStyleFactory>
#include <cstdio>

namespace
{

// Creates the demo databases in the user's data folder and names them as the user's data sources.
int crear_demo()
{
    const QString carpeta = workbench::carpeta_demo();
    const QString motivo = workbench::creo_bases_demo(carpeta);
    if (!motivo.isEmpty()) {
        util::escribo_en_consola(QStringLiteral("Error: ") + motivo);
        return 1;
    }
    std::printf("Bases de demostración en %s\n", carpeta.toUtf8().constData());
    return 0;
}

// Checks that both databases open; exit 0 when they do.
int demo_sin_ventana()
{
    const workbench::Conexiones conexiones;
    std::printf("%s\n", qPrintable(conexiones.estado()));
    return conexiones.abiertas() ? 0 : 1;
}

int ventana(int& argc, char** argv)
{
    QApplication a(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app::instalo_traducciones_qt(a);
    app::VentanasDeError ventanas;
    util::instalo_reporter(&ventanas);
    const QString problema = util::problema_registro();
    // A user with no databases at all chooses them first, rather than meeting two "no disponible".
    QString aviso_inicio;
    if (workbench::sin_fuentes()) {
        app::DialogoPrimerInicio primero;
        primero.exec();
        aviso_inicio = primero.aviso();
    }
    int rc;
    {
        workbench::Contexto contexto;
        app::VentanaImportacion form(contexto);
        if (!problema.isEmpty()) form.statusBar()->showMessage(problema);
        form.show();
        if (!problema.isEmpty()) util::muestro_mensaje_error(problema);
        if (!aviso_inicio.isEmpty()) QMessageBox::information(&form, form.windowTitle(), aviso_inicio);
        rc = a.exec();
        form.guardo_elecciones();
    }
    util::instalo_reporter(nullptr);
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    util::preparo_consola();
    const app::LineaDeComandos linea(util::argumentos_del_programa(argc, argv));
    if (!linea.error().isEmpty()) {
        util::escribo_en_consola(
            QStringLiteral("Error: %1 (VelmoraFact --help muestra las opciones)").arg(linea.error()));
        return 2;
    }
    using Modo = app::LineaDeComandos::Modo;
    switch (linea.modo()) {
    case Modo::Ayuda:
        std::fputs(app::LineaDeComandos::ayuda().toUtf8().constData(), stdout);
        return 0;
    case Modo::Version: {
        QCoreApplication core(argc, argv);
        std::printf("%s\n", app::texto_version().toUtf8().constData());
        return 0;
    }
    case Modo::Hojas: {
        QCoreApplication core(argc, argv);
        return app::cli_hojas(linea);
    }
    case Modo::Procesar: {
        QCoreApplication core(argc, argv);
        return app::cli_procesar(linea);
    }
    case Modo::Arancel:
        return app::cli_arancel(argc, argv, linea);
    case Modo::Historial: {
        QCoreApplication core(argc, argv);
        return app::cli_historial(linea);
    }
    case Modo::Deshacer: {
        QCoreApplication core(argc, argv);
        return app::cli_deshacer(linea);
    }
    case Modo::Demo: {
        QCoreApplication core(argc, argv);
        return demo_sin_ventana();
    }
    case Modo::CrearDemo: {
        QCoreApplication core(argc, argv);
        return crear_demo();
    }
    case Modo::Ventana:
        break;
    }
    return ventana(argc, argv);
}
