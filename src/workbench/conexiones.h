#pragma once
// The two process-wide connections of a run: "DUA" (the broker's data) and "ADUANA" (customs
// reference data). The main window and the batch mode open them the same way.
#include "data/conexion.h"

namespace workbench {

extern data::Conexion* conn_dua;
extern data::Conexion* conn_aduana;

// Creates both connections and connects them with only the alias set; the results are not
// examined (a database that does not open leaves the program running without it).
void abro_conexiones();
void cierro_conexiones();

// "DUA: abierta, ADUANA: no disponible" for the window's status bar and the batch messages.
QString estado_conexiones();

} // namespace workbench
