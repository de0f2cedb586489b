#pragma once
// Which version of an engine library the program runs on, for --version.
#include <QString>

namespace data
{

// The SQLite library behind the database files, as it reports itself ("3.40.1"); empty when its
// driver is not installed. Needs a QCoreApplication: the driver is a plugin.
QString version_sqlite();

} // namespace data
