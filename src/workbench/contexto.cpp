#include "workbench/contexto.h"

#include "report/impresion_arancel.h"

namespace workbench
{

Contexto::Contexto() : m_catalogos(m_conexiones.dua, m_conexiones.aduana) {}

Contexto::~Contexto() = default;

bool Contexto::reintento()
{
    if (!m_conexiones.reintento()) return false;
    m_catalogos.renuevo(m_conexiones.dua, m_conexiones.aduana);
    // The report's template store is DUA's when DUA is open: the next print decides again.
    m_reporte.reset();
    return true;
}

report::Reporte& Contexto::reporte()
{
    if (!m_reporte) m_reporte = report::creo_reporte(&m_conexiones.dua);
    return *m_reporte;
}

} // namespace workbench
