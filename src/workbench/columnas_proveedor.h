#pragma once
// The layout of each supplier's workbooks, kept in DUA (table COLUMNAS_PROVEEDOR, one row a
// supplier, created when missing) so that every workstation of the office reads them alike.
#include "workbench/disposicion.h"

#include <optional>

namespace data
{
class Conexion;
}

namespace workbench
{

// The supplier's stored layout; nullopt when none is stored. Engine errors reach the caller as
// data::ErrorBaseDatos.
std::optional<Disposicion> disposicion_guardada(data::Conexion& dua, int proveedor);
// The stored layout, or the built-in one when none is stored.
Disposicion disposicion_proveedor(data::Conexion& dua, int proveedor);
// Keeps the layout for the supplier, replacing the one stored, in one transaction. A layout with a
// problem (problema_disposicion) throws ErrorImportacion and stores nothing.
void guardo_disposicion(data::Conexion& dua, int proveedor, const Disposicion& d);

} // namespace workbench
