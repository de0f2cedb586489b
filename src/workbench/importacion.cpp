/*
 * Appends an empty line or invoice and returns it for the caller to fill.
 */
#include "workbench/importacion.h"

namespace workbench
{

LineaImportada& LineasImportadas::add()
{
    // Held by pointer, so earlier references survive the vector growing.
    m_items.push_back(std::make_unique<LineaImportada>());
    return *m_items.back();
}

FacturaImportada& FacturasImportadas::add()
{
    m_f.push_back(std::make_unique<FacturaImportada>());
    return *m_f.back();
}

} // namespace workbench
