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
// Which separator a figure written as text uses for decimals: the region's comma ("1.250,50") or a
// point ("1,250.50"); Ninguna when its text does not tell.
enum class Decimales { Ninguna, Coma, Punto };
struct CifraTexto {
    double valor = 0.0;
    bool ok = false;      // the text is a figure
    bool ambigua = false; // one separator before three digits ("2,500", "1.000"), nothing to decide
    double otra = 0.0;    // when ambigua: the value the other reading gives
    Decimales usa = Decimales::Ninguna;
};
// A figure written as text: digits with an optional sign, thousands grouped in threes by points,
// commas or blanks, and at most one decimal separator. A text that fits both readings takes the
// one of `costumbre` (the other figures of the worksheet); with none, the region's (comma for
// decimals) and it is ambigua.
CifraTexto cifra_texto(const QString& texto, Decimales costumbre);
// The warning of a line whose figure reads two ways ("Cantidad «2,500»: se leyó 2,5, podría ser 2500").
QString aviso_cifra_ambigua(const QString& campo, const QString& texto, const CifraTexto& c);
// Texts are cut to the record columns' widths on character boundaries (util::recorto).
using util::recorto;
// "nnn": a number in three digits with leading zeros (more digits when it needs them).
QString numero_pagina(int n);

// The line's status; sets error, estado, advertencia and problemas. A position that differs from the
// goods record is NcmDistinto; otherwise a warning (a negative figure, a zero value, a warning found
// while reading) is Advertencia, unless the line is blocked. error and cod_error() keep their
// one-problem form for the batch output; problemas has them all.
EstadoLinea valido_item(LineaImportada& item);
// Every problem of a line, one a line: the page's tooltip.
QString texto_problemas(const LineaImportada& item);
// The text of "Errores": "Item: i - error" and a carriage return for every line with an error.
QString texto_errores(const FacturaImportada& f);

// Workbook rows "13 a 15, 20".
QString rangos_filas(const QVector<int>& filas);
// What the page says of the rows with data that were not read, above the first line or below the
// invoice's end; empty when there are none.
QString texto_filas_no_leidas(const FacturaImportada& f);
// What the page says of the descriptions a save cuts to kLargoDescripcion characters, naming the
// lines ("líneas 2 a 3, 7"); empty when none is longer. Not a warning: nothing to confirm.
QString texto_descripciones_recortadas(const FacturaImportada& f);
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
