/*
 * Prints a tariff position's data to a PDF from the command line, without a window. It sets the
 * offscreen platform and a quiet message handler, builds a QGuiApplication, then reads and checks
 * the position, opening text, validity date and PDF path. With a context open, it asks
 * workbench::datos_de_posicion for the print's data and passes it to report::imprimo_arancel. For
 * the length of the run, error boxes from lower layers become lines on stderr through a reporter
 * that is installed first and restored at the end.
 */
#include "app/cli_arancel.h"

#include "app/linea_comandos.h"
#include "data/conexion.h"
#include "report/impresion_arancel.h"
#include "util/errores.h"
#include "workbench/contexto.h"
#include "workbench/navegador.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

namespace app
{

namespace
{

void error_linea(const QString& texto)
{
    // Carriage returns become spaces on a copy; newlines are kept, so a caller that needs a single
    // line replaces them first, as muestro_error does.
    util::escribo_en_consola(QString(texto).replace(QLatin1Char('\r'), QLatin1Char(' ')));
}

// Error boxes of the layers below become lines on stderr; the first one is kept for the exit.
class ErroresEnConsola : public util::ErrorReporter
{
public:
    void muestro_error(const QString& formulario, const QString& descripcion,
                       const std::optional<QString>& error, const QString& otros) override
    {
        error_linea(util::texto_muestro_error(formulario, descripcion, error, otros)
                        .replace(QLatin1Char('\n'), QLatin1Char(' ')));
        // Setting hubo makes cli_arancel exit 2 even when the report says it exported.
        hubo = true;
    }
    void muestro_mensaje_error(const QString& texto) override
    {
        error_linea(texto);
        hubo = true;
    }
    bool hubo = false;
};

// Qt's own notices (fonts, runtime folders) would mix with the one line the caller reads.
void sin_avisos(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    // Debug, info and warning messages are dropped; only critical and fatal ones reach stderr.
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg) error_linea(texto);
}

const char* kUso =
    "uso: VelmoraFact --arancel POSICION [--apertura TEXTO] [--vigencia dd/MM/yyyy] --pdf ARCHIVO";

} // namespace

int cli_arancel(int& argc, char** argv, const LineaDeComandos& linea)
{
    // No window is ever shown: the PDF writer needs fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(sin_avisos);
    QGuiApplication app(argc, argv);
    const QString posicion = linea.valor("arancel");
    const QString apertura = linea.valor("apertura");
    const QString vigencia_texto = linea.valor("vigencia");
    const QString pdf = linea.valor("pdf");
    const QString pos = workbench::posicion_de_texto(posicion);
    // Two failures share exit 2: a position given but unreadable prints "Posicion invalida: …",
    // and a missing --arancel or --pdf prints the usage line.
    if (pos.isEmpty() || pdf.isEmpty()) {
        error_linea(pos.isEmpty() && !posicion.isEmpty()
                        ? QStringLiteral("Posicion invalida: %1").arg(posicion)
                        : QString::fromLatin1(kUso));
        return 2;
    }
    // Without --vigencia, rates are looked up on today's date.
    QDate vigencia = QDate::currentDate();
    if (!vigencia_texto.isEmpty()) {
        vigencia = QDate::fromString(vigencia_texto, QStringLiteral("dd/MM/yyyy"));
        // A date in another order or with other separators gives an invalid QDate and exit 2,
        // before any database is opened.
        if (!vigencia.isValid()) {
            error_linea(QStringLiteral("Fecha de vigencia invalida (dd/MM/yyyy): %1").arg(vigencia_texto));
            return 2;
        }
    }

    workbench::Contexto contexto;
    ErroresEnConsola errores;
    // The previous reporter is kept and put back after the try, so a std::exception caught below
    // still restores it.
    util::ErrorReporter* anterior = util::instalo_reporter(&errores);
    report::Reporte::permito_abrir(false);
    // Starts at 2, so an unconnected ADUANA database exits 2.
    int rc = 2;
    try {
        if (!contexto.aduana().conectada()) {
            error_linea(QStringLiteral("No se pudo abrir la base de datos ADUANA"));
        } else {
            workbench::ConsultaArancel consulta(contexto.catalogos());
            report::DatosImpresionArancel datos;
            QString motivo;
            // A false return fills motivo, which means no rates for that position on that date:
            // exit 1.
            if (!workbench::datos_de_posicion(consulta, pos, apertura, vigencia, datos, motivo)) {
                error_linea(motivo);
                rc = 1;
            } else {
                // Templates are kept where the program keeps them: the store of "DUA" when it has one.
                report::Reporte& r = contexto.reporte();
                report::imprimo_arancel(r, datos, pdf);
                // Exit 0 needs both the report's exported flag and no error box during the print.
                rc = r.exportado && !errores.hubo ? 0 : 2;
            }
        }
    } catch (const std::exception& e) {
        error_linea(QString::fromUtf8(e.what()));
        rc = 2;
    }
    util::instalo_reporter(anterior);
    return rc;
}

} // namespace app
