#pragma once
// The words with which suppliers' exporters head the columns of an invoice's lines, in Spanish,
// Portuguese and English. The import's layout detection reads worksheet headings with them; the PDF
// reader finds its table's heading row with them.
#include <QString>

namespace workbook
{

// The field a heading names, regardless of case, accents, blanks and punctuation: 0 position (NCM),
// 1 article code, 2 description, 3 origin, 4 agreement, 5 quantity, 6 value; -1 for any other text,
// a unit price included. The longest word that matches wins, so that "Código NCM" is the position
// and "Product code" the article code.
int campo_de_titulo(const QString& titulo);

// A text folded as headings are compared: upper case, without accents, blanks or punctuation.
QString plegado_titulo(const QString& texto);

} // namespace workbook
