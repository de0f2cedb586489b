#include "workbench/contexto.h"

#include "report/impresion_arancel.h"

namespace workbench
{

Contexto::Contexto() : m_catalogos(m_conexiones.dua, m_conexiones.aduana) {}

Contexto::~Contexto() = default;

report::Reporte& Contexto::reporte()
{
    if (!m_reporte) m_reporte = report::creo_reporte(&m_conexiones.dua);
    return *m_reporte;
}

} // namespace workbench
