#pragma once
// The rules of an import that need no database: position layout, numbers of the workbook, the line
// status, the page's error list and which of its buttons may be used.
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
// The first n characters of a text (UTF-16 code units, as the record columns count them), one
// fewer when the n-th would split a character outside the basic plane (an emoji): half of one
// would be stored as a replacement character.
QString recorto(const QString& texto, int n);
// "nnn": a number in three digits with leading zeros (more digits when it needs them).
QString numero_pagina(int n);

// The line's status 1 to 4; sets error, cod_error, advertencia and problemas. A warning (a negative
// figure, a zero value, a warning found while reading) gives status 4 unless the line is blocked.
// error and cod_error keep their one-problem form for the batch output; problemas has them all.
int valido_item(LineaImportada& item);
// Every problem of a line, one a line: the page's tooltip.
QString texto_problemas(const LineaImportada& item);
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
// The position as the page and the error list show it: the line's position when it is whole, else
// the workbook's cell as written.
QString posicion_mostrada(const LineaImportada& item);
// The columns of a line's row in the page's list, in order; figures as the region writes them; a
// position, origin or figure that could not be read as its cell says it.
QStringList columnas_item(int i, const LineaImportada& item);

} // namespace workbench
