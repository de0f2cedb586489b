#pragma once
// The two connections of a run: "DUA" (the broker's data) and "ADUANA" (customs reference data).
// The main window and the batch modes open them the same way.
#include "data/conexion.h"

#include <QString>

namespace workbench
{

struct Conexiones {
    // Connects both with only the alias set; the results are not examined (a database that does
    // not open leaves the program running without it).
    Conexiones();

    bool abiertas() const { return dua.conectada() && aduana.conectada(); }
    // "DUA: abierta   ADUANA: no disponible" for the window's status bar and the batch messages.
    QString estado() const;
    // Why each database that is not open did not open, one line each, naming it; empty when both
    // are open. In plain words, or with the driver's own text when tecnicos.
    QString motivos(bool tecnicos = false) const;
    // Connects again the databases that are not open; whether one of them opened now.
    bool reintento();

    data::Conexion dua;
    data::Conexion aduana;
};

} // namespace workbench
