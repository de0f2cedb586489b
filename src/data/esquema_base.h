#pragma once
// The schema and key steps of a record store over its data::Base: read a table's columns, add those
// missing, take a table's next key.
#include "data/base.h"

#include <QSet>
#include <initializer_list>
#include <utility>

namespace data
{

// The table's column names in lower case, in one statement; empty when the engine refuses the table.
QSet<QString> columnas_de(Base& b, const QString& tabla);
// Adds each column (name, type) the table lacks, one "alter table ... add" each; a column the engine
// refuses is left out. hay: the table's columns, as columnas_de gives them.
void agrego_columnas(Base& b, const QString& tabla, const QSet<QString>& hay,
                     std::initializer_list<std::pair<const char*, const char*>> columnas);
// The next key of tabla, taken by inserting its row: valor itself when not 0 (a row of that key is
// replaced), otherwise one more than the largest, the next one after each failed insert.
int proximo_codigo(Base& b, const QString& tabla, int valor, const QString& clave);

} // namespace data
