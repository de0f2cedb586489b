#pragma once
// The rules of the tariff browser that need no window: one level up from a position, the rates of an
// opening and how rates and units are written, the text search, the full tariff text of a position
// and the copy of the texts.
#include "catalog/aperturas.h"
#include "catalog/arancel.h"
#include "catalog/glosas.h"
#include "catalog/indice_alfabetico.h"
#include "catalog/unidades_medida.h"
#include "data/listas.h"
#include "report/impresion_arancel.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace workbench
{

// The empty position field.
inline const QString kPosicionVacia = QStringLiteral("    .  .  .  ");

// One level up: the text without its last significant digit (not a blank, point or zero) and what
// follows it; a heading's three digits go back to the chapter. Empty when there is no level above
// (a chapter, a field without digits).
// 8517.62.77.10 -> 8517.62.77.   8517.10.00.00 -> 8517.   8517.00.00.00 -> 85
QString nivel_superior(const QString& posicion);

// A rate as the rates panel shows it: two decimals, right-aligned in five characters, then " %".
QString formato_tasa(double tasa);
// The same on screen, with the region's decimal separator ("16,00 %"); the print and the batch
// output keep formato_tasa.
QString formato_tasa_local(double tasa);
// A unit of measure: its code, " - " and its name.
QString formato_uvf(int codigo, const QString& nombre);

// The rates of one opening of a position on a date: what the browser's rates panel shows and what
// the browser's print and --arancel print.
struct TasasApertura {
    // The position has a tariff row in force for the opening (for any opening when it is empty).
    bool con_tasas = false;
    // The opening's own row was found as well; the fields below are filled only then.
    bool con_apertura = false;
    double aec = 0, extra_zona = 0, intra_zona = 0, iva = 0, consular_ez = 0, consular_iz = 0,
           anticipo_irae = 0;
    QString bk;
    int uvf = 0;
    QString nombre_uvf;
    QString observacion;
    QString base_legal;
    QString texto_uvf() const { return formato_uvf(uvf, nombre_uvf); }
};

// The one look-up of the rates: the tariff row (duties, consular fees after their exceptions, BK,
// unit) and the opening's domestic row (VAT, IRAE advance, note, legal base). The unit's name comes
// from unidades when there is a catalogue.
TasasApertura busco_tasas(catalog::Arancel& arancel, catalog::Aperturas& aperturas,
                          catalog::UnidadesMedida* unidades, const QString& posicion, const QString& apertura,
                          const QDate& fecha);

// The rates of a print as the look-up found them; left empty without the opening's own row.
void pongo_tasas(report::DatosImpresionArancel& d, const TasasApertura& t);

// Why a whole position typed in the browser has nothing of its own on fecha: it is not in the
// tariff, or not in force then (with its validity); empty when it is in force or not whole.
QString aviso_posicion(catalog::Arancel& a, const QString& posicion, const QDate& fecha);

// The leading part whose full text is shown: blanks and points at the end removed, then trimmed.
QString prefijo_texto(const QString& posicion);
// The full tariff text under a leading part, in force on fecha, one memo line per text line: the
// first line of a position starts with the position padded to 13 characters, the others with 13
// blanks; then a blank and the text.
QStringList texto_arancel(catalog::Glosas& g, const QString& prefijo, const QDate& fecha);

// Every text line in force on fecha that contains palabra (as the database's like compares), by
// position: one row per line with its position and text, carrying its position. The list is not
// cleared here; barra is told the percentage done after each row.
void busco_palabra(catalog::Glosas& g, const QString& palabra, const QDate& fecha, data::Filas& filas,
                   const catalog::IndiceAlfabetico::Progreso& barra = {});

// The texts for a spreadsheet: per row an apostrophe (keeps the position as text), the position, a
// tab, the text and CR LF.
QString texto_copia(const data::Filas& filas);

} // namespace workbench
