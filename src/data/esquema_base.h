#pragma once
// The schema steps of a record store over its data::Base: read a table's columns, add those missing.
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

} // namespace data
