/*
 * Ties a transaction to an object's life, and m_propia records whether this object began it and so
 * must end it.
 */
#include "data/transaccion.h"

namespace data
{

Transaccion::Transaccion(Conexion* db) : m_db(db)
{
    if (!m_db || m_db->tipo == Acceso::Web || m_db->EnTransaccion()) return;
    m_db->BeginTransaction();
    m_propia = true;
}

Transaccion::~Transaccion()
{
    deshago();
}

void Transaccion::confirmo()
{
    if (!m_propia) return;
    // Cleared before committing, so the destructor never rolls back afterwards.
    m_propia = false;
    m_db->EndTransaction();
}

void Transaccion::deshago()
{
    if (!m_propia) return;
    m_propia = false;
    m_db->RollbackTransaction();
}

} // namespace data
