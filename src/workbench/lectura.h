#pragma once
// Reading a supplier's workbook into invoices, every line checked against the goods catalogue, the
// tariff in force and the countries.
#include "workbench/consultas.h"
#include "workbench/importacion.h"
#include "workbench/reglas.h"

#include <QDate>
#include <functional>

namespace workbench
{

// The seven cells of a workbook row the import reads (B, C, D, F, G, I, J) as texts.
struct CeldasLinea {
    QString b, c, d, f, g, i, j;
    bool d_legible = true; // false when the description cell cannot be read as text
    bool f_legible = true;
    // Quantity and value written as text, read by cifra_texto with the worksheet's habit.
    bool i_texto = false, j_texto = false;
    Decimales decimales = Decimales::Ninguna;
};

// Fills one line from its cells.
void leo_linea(LineaImportada& item, const CeldasLinea& celdas, int proveedor, Consultas& q,
               const QDate& hoy);

// Status of every line and the generic goods name, as a page is built; sets existe.
void preparo_factura(FacturaImportada& f, int proveedor, Consultas& q);

} // namespace workbench
