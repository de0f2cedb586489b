#pragma once
// The rules of an import that need no database: position layout, numbers of the workbook, the line
// status, the page's error list and which of its buttons may be used.
#include "util/textos.h"
#include "workbench/importacion.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace workbench
{

// Digits of a workbook's tariff code brought to "9999.99.99.99" (nine digits get a leading zero); a
// code of digits, points, blanks and dashes counts by its digits.
QString formato_ncm(const QString& codigo);
// Whether the agreement column claims Mercosur: it names it ("MERCO") and does not deny it ("No
// Mercosur", "sin mercosur").
bool acuerdo_mercosur(const QString& texto);
// Whether a text is a complete position "9999.99.99.99".
bool posicion_completa(const QString& ncm);
// A workbook number: points and commas exchanged, then read with "." as the decimal point. *ok is
// false when the text does not convert as a whole.
double numero_excel(const QString& texto, bool* ok);
// Texts are cut to the record columns' widths on character boundaries (util::recorto).
using util::recorto;
// "nnn": a number in three digits with leading zeros (more digits when it needs them).
QString numero_pagina(int n);

// The line's status 1 to 4; sets error, cod_error and advertencia. A warning (a negative figure, a
// zero value) gives status 4 unless the line is blocked.
int valido_item(LineaImportada& item);
// The text of "Errores": "Item: i - error" and a carriage return for every line with an error.
QString texto_errores(const FacturaImportada& f);

// Workbook rows "13 a 15, 20".
QString rangos_filas(const QVector<int>& filas);
// What the page says of the rows with data below the invoice's end; empty when there are none.
QString texto_filas_no_leidas(const FacturaImportada& f);
// What "Ingresar" asks the clerk to confirm: the rows not read and every line's warning.
QStringList texto_advertencias(const FacturaImportada& f);

struct EstadoBotones {
    bool ingresar = false;
    bool errores = false;
};
// Which of the page's buttons are enabled for the invoice as it stands (an invoice without lines is
// never saved).
EstadoBotones habilito_botones(const FacturaImportada& f);

// A quantity as the region writes it, up to three decimals and no trailing zeros.
QString texto_cantidad(double cantidad);
// The columns of a line's row in the page's list, in order; figures as the region writes them.
QStringList columnas_item(int i, const LineaImportada& item);

} // namespace workbench
