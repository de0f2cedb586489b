/*
 * Holds the run's shared objects and builds the costly ones on first use: the report object, the
 * tariff texts and the suggestions, which need the tariff texts. A successful reconnection
 * rebuilds the catalogues and drops these three, so their next use reads them from the databases
 * now open. Until then each read is tried at most once, and a database error leaves the object
 * null instead of propagating.
 */
#include "workbench/contexto.h"

#include "data/base.h"
#include "data/error_base_datos.h"
#include "report/impresion_arancel.h"
#include "workbench/sugerencias.h"

namespace workbench
{

// The catalogues are built on the connections, which works because m_conexiones is declared first
// and so is built, and its connections opened, before them.
Contexto::Contexto() : m_catalogos(m_conexiones.dua, m_conexiones.aduana) {}

Contexto::~Contexto() = default;

bool Contexto::reintento()
{
    // When no database opened now, the catalogues and the cached objects stay as they were.
    if (!m_conexiones.reintento()) return false;
    m_catalogos.renuevo(m_conexiones.dua, m_conexiones.aduana);
    // The report's template store is DUA's when DUA is open: the next print decides again.
    m_reporte.reset();
    m_sugerencias.reset();
    m_textos_arancel.reset();
    // Clearing the flags lets textos_arancel and sugerencias try their reads again.
    m_textos_leidos = m_sugerencias_leidas = false;
    return true;
}

report::Reporte& Contexto::reporte()
{
    if (!m_reporte) m_reporte = report::creo_reporte(&m_conexiones.dua);
    return *m_reporte;
}

const TextosArancel* Contexto::textos_arancel()
{
    if (!m_textos_leidos && aduana().conectada()) {
        // The flag is set before the read, so a failed read is not repeated on every call: the
        // null stays until a successful reintento.
        m_textos_leidos = true;
        try {
            data::Base base(&aduana());
            m_textos_arancel = std::make_unique<TextosArancel>(base);
        } catch (const data::ErrorBaseDatos&) {
            m_textos_arancel.reset();
        }
    }
    return m_textos_arancel.get();
}

Sugerencias* Contexto::sugerencias()
{
    if (!m_sugerencias_leidas && dua().conectada()) {
        const TextosArancel* arancel = textos_arancel();
        // Without the tariff texts no suggestions are built, and their flag stays unset, so a
        // later call tries again.
        if (!arancel) return nullptr;
        m_sugerencias_leidas = true;
        try {
            // The goods object brings the catalogue's validity columns, whose dates are read.
            m_catalogos.mercaderias.get();
            data::Base base(&dua());
            m_sugerencias = std::make_unique<Sugerencias>(*arancel, leo_mercaderias_clasificadas(base));
        } catch (const data::ErrorBaseDatos&) {
            m_sugerencias.reset();
        }
    }
    return m_sugerencias.get();
}

} // namespace workbench
