#pragma once
// The rules of the tariff browser that need no window: one level up from a position, how rates and
// units are written, the text search, the full tariff text of a position and the copy of the texts.
#include "catalog/glosas.h"
#include "catalog/indice_alfabetico.h"
#include "data/listas.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace workbench {

// The empty position field.
inline const QString kPosicionVacia = QStringLiteral("    .  .  .  ");

// One level up: the text without its last significant digit (not a blank, point or zero) and what
// follows it; a heading's three digits go back to the chapter. Empty when there is no level above
// (a chapter, a field without digits).
// 8517.62.77.10 -> 8517.62.77.   8517.10.00.00 -> 8517.   8517.00.00.00 -> 85
QString nivel_superior(const QString& posicion);

// A rate as the rates panel shows it: two decimals, right-aligned in five characters, then " %".
QString formato_tasa(double tasa);
// A unit of measure: its code, " - " and its name.
QString formato_uvf(int codigo, const QString& nombre);

// Explanatory notes exist only for texts that start with two digits.
bool hay_notas(const QString& posicion);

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
