/*
 * Prints the tariff data through a report object: creo_reporte gives the report a connection as
 * its template store only when that connection answers for REPORT01 and REPORT02. imprimo_arancel
 * then drives the report in a fixed order: new report, template "Arancel", output folder,
 * datasets, preparation, open flag, file name, PDF export. lleno_datasets_arancel fills CABEZAL
 * with one record of header values and LINEAS with one record per slice of each text.
 * imprimir_arancel wraps the print for the browser and turns errors into a message box.
 * carpeta_propuesta and archivo_propuesto choose a folder and a file name that is not taken yet.
 */
#include "report/impresion_arancel.h"

#include "data/sentencias.h"
#include "util/errores.h"
#include "util/registro.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace report
{

namespace
{

const QString kPlantilla = QStringLiteral("Arancel");

// Whether the connection holds the template store.
bool tiene_almacen(data::Conexion* db)
{
    // With no connection, or a closed one, the answer is false, so creo_reporte passes nullptr.
    // Both selects use where 1=0, so they read no rows and only check that the tables and columns
    // exist.
    if (!db || !db->conectada()) return false;
    data::Consulta q(db);
    return data::pruebo(
               q, {QStringLiteral("select cod,nombre,extension,descripcion from REPORT01 where 1=0")}) &&
           data::pruebo(q, {QStringLiteral("select cod,orden,texto from REPORT02 where 1=0")});
}

} // namespace

std::unique_ptr<Reporte> creo_reporte(data::Conexion* almacen)
{
    return std::make_unique<Reporte>(tiene_almacen(almacen) ? almacen : nullptr);
}

QString directorio_impresion()
{
    const QString dir = util::directorio_temporal().trimmed();
    // The work directory setting is used as typed, even when the folder does not exist.
    return dir.isEmpty() ? QDir::tempPath() : dir;
}

void lleno_datasets_arancel(Reporte& reporte, const DatosImpresionArancel& d)
{
    DatasetReporte* cab = reporte.datasets.doy_dataset(QStringLiteral("CABEZAL"));
    // The record is created first because agrego_valor with fila 0 writes into the last record,
    // which is this one.
    cab->nuevo_registro();
    const QList<QPair<QString, QString>> valores = {
        {QStringLiteral("Posicion"), d.posicion},
        {QStringLiteral("Apertura"), d.apertura},
        {QStringLiteral("AEC"), d.aec},
        {QStringLiteral("EXTRA"), d.extra},
        {QStringLiteral("MERCO"), d.merco},
        {QStringLiteral("IVA"), d.iva},
        {QStringLiteral("TCIZ"), d.tciz},
        {QStringLiteral("TCEZ"), d.tcez},
        {QStringLiteral("UVF"), d.uvf},
        {QStringLiteral("VIGENCIA"), d.vigencia.toString(QStringLiteral("dd/MM/yyyy"))},
        // After the fields stored templates already use.
        {QStringLiteral("IRAE"), d.irae},
        {QStringLiteral("BK"), d.bk},
        {QStringLiteral("NOTA"), d.nota},
        {QStringLiteral("BASE_LEGAL"), d.base_legal}};
    for (const auto& [campo, valor] : valores)
        cab->agrego_valor(campo, valor, 0);

    DatasetReporte* lineas = reporte.datasets.doy_dataset(QStringLiteral("LINEAS"));
    for (const QStringList& fila : d.glosas) {
        const QString texto = fila.value(1);
        // With do/while, an empty text still yields one record carrying its position. A text of
        // 250 characters yields three records, starting at 0, 100 and 200.
        qsizetype desde = 0;
        do {
            lineas->nuevo_registro();
            // Only the first slice carries the position; continuation slices leave it blank.
            lineas->agrego_valor(QStringLiteral("Posicion"), desde == 0 ? fila.value(0) : QString(), 0);
            lineas->agrego_valor(QStringLiteral("Glosa"), texto.mid(desde, kLargoGlosa), 0);
            desde += kLargoGlosa;
        } while (desde < texto.size());
    }
}

QString imprimo_arancel(Reporte& reporte, const DatosImpresionArancel& datos, const QString& archivo_pdf,
                        bool abrir)
{
    QString dir = directorio_impresion();
    QString base;
    if (!archivo_pdf.isEmpty()) {
        const QFileInfo fi(archivo_pdf);
        // The suffix test ignores case, so "x.PDF" passes, while ".pdf" alone fails because its
        // base name is empty.
        if (fi.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0 ||
            fi.completeBaseName().isEmpty())
            throw ErrorReporte(
                QStringLiteral("El archivo de salida debe terminar en .pdf: %1").arg(archivo_pdf));
        dir = fi.absolutePath();
        base = fi.completeBaseName();
    }
    // The template is loaded before the datasets are filled, and preparation runs only after both.
    reporte.nuevo();
    reporte.cargo_plantilla(kPlantilla);
    reporte.set_descripcion(kPlantilla);
    reporte.set_directorio(dir);
    lleno_datasets_arancel(reporte, datos);
    reporte.preparo();
    // A print with no file named is always opened.
    reporte.set_abrir(archivo_pdf.isEmpty() || abrir);
    reporte.set_archivo(base);
    return reporte.exporto_pdf();
}

QString carpeta_propuesta()
{
    const QString trabajo = util::directorio_temporal().trimmed();
    // The setting counts only when it names an existing folder; otherwise documents are used, then
    // the home folder.
    if (!trabajo.isEmpty() && QFileInfo(trabajo).isDir()) return trabajo;
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documentos.isEmpty() && QFileInfo(documentos).isDir() ? documentos : QDir::homePath();
}

QString archivo_propuesto(const QString& carpeta, const QString& posicion, const QDate& fecha)
{
    // The position as typed, without the blanks and points of the places not filled in.
    QString pos = posicion;
    // For example, "0101.21.  .  " loses its blanks to become "0101.21..", and the loop then drops
    // the trailing points, leaving "0101.21".
    pos.remove(QLatin1Char(' '));
    while (pos.endsWith(QLatin1Char('.')))
        pos.chop(1);
    QString base = QStringLiteral("Arancel");
    if (!pos.isEmpty()) base += QLatin1Char(' ') + pos;
    base += QLatin1Char(' ') + fecha.toString(QStringLiteral("yyyy-MM-dd"));
    const QDir dir(carpeta);
    QString ruta = dir.filePath(base + QStringLiteral(".pdf"));
    // The counter starts at 2 and keeps going until a name is free, so the second print becomes
    // "Arancel 0101.21 <date> (2).pdf".
    for (int n = 2; QFileInfo::exists(ruta); ++n)
        ruta = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(base, QString::number(n)));
    return ruta;
}

QString imprimir_arancel(Reporte& reporte, const DatosImpresionArancel& datos, const QString& archivo_pdf)
{
    try {
        const QString ruta = imprimo_arancel(reporte, datos, archivo_pdf, true);
        // A path is returned only when the report marks itself exported; otherwise the result is
        // empty.
        return reporte.exportado ? ruta : QString();
    } catch (const std::exception& e) {
        // Any error derived from std::exception ends up here, shown in the message box and
        // reported as an empty path.
        util::muestro_mensaje_error(QString::fromUtf8(e.what()));
        return {};
    }
}

} // namespace report
