#pragma once
// What --version prints and "Acerca de" shows: the program's version and those of the libraries
// that decide how it reads and stores (Qt, SQLite).
#include <QString>

namespace app
{

// "VelmoraFact 1.0.0", "Qt 6.4.2" and "SQLite 3.40.1" on three lines.
QString texto_version();

} // namespace app
