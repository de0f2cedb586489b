#include "app/cli_arancel.h"

#include "app/linea_comandos.h"
#include "catalog/aperturas.h"
#include "catalog/arancel.h"
#include "catalog/glosas.h"
#include "catalog/unidades_medida.h"
#include "data/conexion.h"
#include "util/errores.h"
#include "workbench/consultas_directas.h"
#include "workbench/contexto.h"
#include "workbench/navegador.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <exception>

namespace app
{

namespace
{

void error_linea(const QString& texto)
{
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
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg) error_linea(texto);
}

const char* kUso =
    "uso: VelmoraFact --arancel POSICION [--apertura TEXTO] [--vigencia dd/MM/yyyy] --pdf ARCHIVO";

} // namespace

QString posicion_de_texto(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral("^\\d{2,4}(\\.\\d{0,2}){0,3}\\.?$|^\\d{2,10}$"));
    const QString t = texto.trimmed();
    if (!forma.match(t).hasMatch()) return {};
    QString digitos = t;
    digitos.remove(QLatin1Char('.'));
    // With points, each group is padded to its width as the masked field shows it.
    if (t.contains(QLatin1Char('.'))) {
        const QStringList g = t.split(QLatin1Char('.'));
        if (g.at(0).size() != 4) return {};
        digitos.clear();
        const int anchos[] = {4, 2, 2, 2};
        for (int i = 0; i < 4; ++i)
            digitos += g.value(i).leftJustified(anchos[i], QLatin1Char(' '));
    }
    digitos = digitos.leftJustified(10, QLatin1Char(' '));
    return digitos.left(4) + QLatin1Char('.') + digitos.mid(4, 2) + QLatin1Char('.') + digitos.mid(6, 2) +
           QLatin1Char('.') + digitos.mid(8, 2);
}

bool busco_posicion(catalog::Glosas& glosas, catalog::Aperturas& aperturas, catalog::Arancel& arancel,
                    catalog::UnidadesMedida& uvf, const QString& posicion, const QString& apertura,
                    const QDate& vigencia, report::DatosImpresionArancel& datos, QString& motivo)
{
    data::FilasMemoria textos, hijos;
    const QString mostrada = glosas.cargo_glosas_y_aperturas(posicion, textos, hijos, vigencia);
    // The masked field shows the position found; nothing found leaves it empty.
    datos.posicion = posicion_de_texto(mostrada);
    if (datos.posicion.isEmpty())
        datos.posicion = mostrada.isEmpty() ? QStringLiteral("    .  .  .  ") : mostrada;
    const data::Opciones lista = aperturas.aperturas(datos.posicion, vigencia);
    if (apertura.isEmpty()) {
        datos.apertura = lista.empty() ? QString() : lista.front().texto;
    } else {
        if (std::none_of(lista.begin(), lista.end(),
                         [&](const data::Opcion& o) { return o.texto == apertura; })) {
            motivo = QStringLiteral("La posicion %1 no tiene la apertura %2 vigente al %3")
                         .arg(posicion.trimmed(), apertura, vigencia.toString(QStringLiteral("dd/MM/yyyy")));
            return false;
        }
        datos.apertura = apertura;
    }
    datos.vigencia = vigencia;
    const workbench::TasasApertura tasas =
        workbench::busco_tasas(arancel, aperturas, &uvf, datos.posicion, datos.apertura, vigencia);
    if (!tasas.con_tasas) {
        motivo = QStringLiteral("La posicion %1 no tiene tasas vigentes al %2")
                     .arg(posicion.trimmed(), vigencia.toString(QStringLiteral("dd/MM/yyyy")));
        return false;
    }
    workbench::pongo_tasas(datos, tasas);
    datos.glosas.clear();
    for (int i = 0; i < textos.Count(); ++i)
        datos.glosas.push_back(textos.Columnas(i));
    return true;
}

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
    const QString pos = posicion_de_texto(posicion);
    if (pos.isEmpty() || pdf.isEmpty()) {
        error_linea(pos.isEmpty() && !posicion.isEmpty()
                        ? QStringLiteral("Posicion invalida: %1").arg(posicion)
                        : QString::fromLatin1(kUso));
        return 2;
    }
    QDate vigencia = QDate::currentDate();
    if (!vigencia_texto.isEmpty()) {
        vigencia = QDate::fromString(vigencia_texto, QStringLiteral("dd/MM/yyyy"));
        if (!vigencia.isValid()) {
            error_linea(QStringLiteral("Fecha de vigencia invalida (dd/MM/yyyy): %1").arg(vigencia_texto));
            return 2;
        }
    }

    workbench::Contexto contexto;
    ErroresEnConsola errores;
    util::ErrorReporter* anterior = util::instalo_reporter(&errores);
    report::Reporte::permito_abrir(false);
    int rc = 2;
    try {
        if (!contexto.aduana().conectada()) {
            error_linea(QStringLiteral("No se pudo abrir la base de datos ADUANA"));
        } else {
            workbench::Catalogos& c = contexto.catalogos();
            report::DatosImpresionArancel datos;
            QString motivo;
            if (!busco_posicion(workbench::objeto_de(c.glosas, "de textos del arancel"),
                                workbench::objeto_de(c.aperturas, "de aperturas"),
                                workbench::objeto_de(c.arancel, "del arancel"),
                                workbench::objeto_de(c.unidades_medida, "de unidades"), pos, apertura,
                                vigencia, datos, motivo)) {
                error_linea(motivo);
                rc = 1;
            } else {
                // Templates are kept where the program keeps them: the store of "DUA" when it has one.
                report::Reporte& r = contexto.reporte();
                report::imprimo_arancel(r, datos, pdf);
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
