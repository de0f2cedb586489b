#pragma once
// Workbooks written by the program itself: a list the clerk sends back to a supplier. Minimal but
// valid packages that spreadsheet programs and the program's own readers open.
#include <QString>
#include <QStringList>
#include <QVector>

namespace workbook
{

// One worksheet named hoja, its rows from row 1. A text of digits only (no leading zero) is written
// as a number, every other one as a text. Written whole to a temporary file that replaces path;
// workbook::ErrorLibro with the reason when it cannot be written (path left as it was).
void escribo_xlsx(const QString& path, const QString& hoja, const QVector<QStringList>& filas);

// The same rows as text separated by `separador`, each field quoted where it holds the separator, a
// quote or a line break. With a byte order mark when con_bom (what the office's spreadsheet
// program needs to read UTF-8).
QByteArray texto_separado(const QVector<QStringList>& filas, QChar separador, bool con_bom);
// A cell a spreadsheet program would run as a formula (it starts with = + - @, a tab or a line
// feed) behind a quote, which the program shows as text; plain numbers ("-12,5") stay as they are.
QString celda_inerte(const QString& v);
// texto_separado with ';' and the mark, every cell made inert, written whole as path (never
// through a link left at the name).
void escribo_csv(const QString& path, const QVector<QStringList>& filas);

} // namespace workbook
