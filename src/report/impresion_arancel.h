#pragma once
// The tariff print: what the tariff browser shows, merged into the template "Arancel" and
// exported as a PDF file.
#include "report/reporte.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace data
{
class Conexion;
}

namespace report
{

// What the browser shows when "Imprimir" is pressed, as it shows it.
struct DatosImpresionArancel {
    QString posicion; // the position field's text
    QString apertura; // the chosen opening's text
    // The rate labels' texts ("16.00 %"), the unit ("11 - UNIDAD").
    QString aec, extra, merco, iva, tciz, tcez, uvf;
    // The rest of the rates panel: the IRAE advance rate, the capital-goods mark, the opening's
    // note and legal base.
    QString irae, bk, nota, base_legal;
    QDate vigencia;
    // The rows of the texts list, chapter first: {position, text}; continuation rows have an
    // empty position.
    QVector<QStringList> glosas;
};

// Longest text of one printed line.
constexpr int kLargoGlosa = 100;

// A report object whose templates are kept in almacen's REPORT01/REPORT02 when that connection is
// open and has them, else as files in the current directory.
std::unique_ptr<Reporte> creo_reporte(data::Conexion* almacen);

// The output folder of the print: the work directory setting, or the system's temporary folder
// when that setting is empty.
QString directorio_impresion();

// Fills "CABEZAL" and "LINEAS" of a report already loaded with its template.
void lleno_datasets_arancel(Reporte& reporte, const DatosImpresionArancel& datos);

// The folder a clerk's print is proposed in: the work directory setting, or the user's documents
// folder when that setting is empty.
QString carpeta_propuesta();
// A file in carpeta no print has taken yet: "Arancel <position> <yyyy-MM-dd>.pdf", with " (2)",
// " (3)"... before the extension when that name exists.
QString archivo_propuesto(const QString& carpeta, const QString& posicion, const QDate& fecha);

// The whole print on a report object: template "Arancel", datasets, PDF. The file is archivo_pdf
// (which must end in ".pdf") or, when empty, "Arancel.pdf" in directorio_impresion(); it is opened
// with the desktop's viewer when archivo_pdf is empty or abrir says so. Returns the path; raises
// EReportError or the store's errors.
QString imprimo_arancel(Reporte& reporte, const DatosImpresionArancel& datos, const QString& archivo_pdf = {},
                        bool abrir = false);

// The browser's "Imprimir": imprimo_arancel into archivo_pdf, then opened; any error is shown with
// the error message box. Returns the path written, empty when nothing was written.
QString imprimir_arancel(Reporte& reporte, const DatosImpresionArancel& datos,
                         const QString& archivo_pdf = {});

} // namespace report
