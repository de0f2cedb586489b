#pragma once
// The first start of a user who has no databases: the embedded demo databases created in the
// user's data folder, or existing data sources taken as "DUA" and "ADUANA". Either is written to
// the user's ODBC file (data/fuentes_odbc.h), never over an entry that exists, and recorded in the
// settings. Without widgets: the window asks, the batch mode runs it.
#include <QString>

namespace workbench
{

// A file the program ships (scripts/provision, docs/guia.md): installed beside the program
// (../share/velmora), else in the source tree of a program run from its build folder. Empty when
// neither has it.
QString archivo_del_programa(const QString& relativo);

// Neither "DUA" nor "ADUANA" is defined anywhere: this user's first start.
bool sin_fuentes();
// The folder of this user's demo databases (~/.local/share/Tarvena/VelmoraFact on Linux).
QString carpeta_demo();
// Creates the demo databases in carpeta (both kept when both are there already) and names them
// "DUA" and "ADUANA". Empty when done; otherwise what went wrong and what to install or do.
QString creo_bases_demo(const QString& carpeta);
// Names as "DUA" and "ADUANA" copies of two existing data sources. Empty when done, else why not;
// *aviso tells what the user should know of it (a file made private because it holds a password).
QString uso_fuentes(const QString& dua, const QString& aduana, QString* aviso = nullptr);

} // namespace workbench
