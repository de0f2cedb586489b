#pragma once
// A transaction that lives as long as an object: what a save writes goes in whole or not at all.
//
//     data::Transaccion t(conexion);   // begins one, or joins the one already open
//     ... the save's statements ...
//     t.confirmo();                     // commits; leaving the scope without it rolls back
#include "data/conexion.h"

namespace data
{

class Transaccion
{
public:
    // Begins a transaction on db, reopening a connection lost since its last use; engine errors
    // reach the caller. On a connection whose transaction is open already it joins that one: whoever
    // began it commits or rolls back. The web engine has no transactions: there every statement
    // stands alone, and so does nothing here.
    explicit Transaccion(Conexion* db);
    // Rolls back a transaction begun here and not confirmed.
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    // Commits a transaction begun here; a failed commit raises after rolling back.
    void confirmo();
    // Rolls back now a transaction begun here: what runs afterwards runs outside it.
    void deshago();
    // Whether this object began the transaction (and so ends it).
    bool propia() const { return m_propia; }

private:
    Conexion* m_db;
    bool m_propia = false;
};

} // namespace data
