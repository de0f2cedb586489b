#pragma once
// Small pure text functions: entity and XML escaping, the accent fold, replace with flags,
// the quoted field splitter, rounding, the web service's URL form and the ANSI code page.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <initializer_list>
#include <utility>

namespace util
{

// A count with its noun in the right number: "1 línea", "2 líneas", "0 líneas".
QString cuento(qsizetype n, const QString& singular, const QString& plural);

// Flags of reemplazo_texto.
enum OpcionReemplazo { rfReplaceAll = 0x1, rfIgnoreCase = 0x2 };
using OpcionesReemplazo = int;

// Each pair in order: every occurrence of its first text replaced by its second.
QString reemplazo_tabla(const QString& texto,
                        std::initializer_list<std::pair<QStringView, QStringView>> pares);

// "$" and the Latin-1 characters U+00A0..U+00FF (less the soft hyphen) as "&#NNN;".
QString codifico_html(const QString& texto);
// XML text: "&", quotes and angle brackets as entities, line breaks removed, trimmed.
QString codifico_xml(const QString& texto);
// Folds Spanish accents, repairs UTF-8 read as single bytes, drops "<" ">" and line breaks;
// cut to largo characters when largo > 0, then trimmed.
QString limpio_texto(const QString& texto, int largo = 0);
// Replaces viejo by nuevo (first occurrence, or all with rfReplaceAll); replaced text is not rescanned.
QString reemplazo_texto(const QString& texto, const QString& viejo, const QString& nuevo,
                        OpcionesReemplazo opciones);
// Field n (from 1) of a line split at separador outside double quotes ("|" always splits).
QString campo_n(const QString& texto, int n, QChar separador, bool recorto);
// x rounded to n decimals through its fixed-notation text.
double redondeo(int n, double x);

// URL form of the web data service: letters, digits and !$'()*-.@_ stay, a blank becomes "+",
// every other character "%XX" per byte of its UTF-8 form.
QString codifico_url(const QString& texto);

// The first n UTF-16 units of texto, one fewer when the cut would split a surrogate pair: a cut
// never leaves half a character.
QString recorto(const QString& texto, int n);
// Whether every surrogate of texto is half of a pair; only such text may reach an engine.
bool utf16_bien_formado(QStringView texto);
// texto with every unpaired surrogate replaced by U+FFFD.
QString reparo_utf16(const QString& texto);
// Control characters (C0, DEL, C1) as \xHH, so that a text from outside cannot drive a terminal.
// Line breaks and tabs stay when conservo_lineas.
QString escapo_controles(const QString& texto, bool conservo_lineas = false);

// The ANSI code page (Windows-1252): a character it cannot hold becomes "?".
QByteArray a_ansi(const QString& texto);
QString de_ansi(const QByteArray& bytes);
// The text with every character the code page cannot hold replaced by "?".
QString reduzco_a_ansi(const QString& texto);

} // namespace util
