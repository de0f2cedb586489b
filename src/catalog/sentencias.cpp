/*
 * Wraps the close, replace and run cycle of a data::Consulta: each helper first closes q and
 * replaces its lines through preparo, so q never carries an earlier statement's result into the
 * next one.
 */
#include "catalog/sentencias.h"

namespace catalog {

namespace {

void preparo(data::Consulta& q, const QStringList& lineas)
{
    q.Close();
    q.SQL().clear();
    q.SQL() << lineas;
}

} // namespace

bool pruebo(data::Consulta& q, const QStringList& lineas, bool dejo_abierta)
{
    preparo(q, lineas);
    bool abrio = true;
    try {
        q.Open();
    } catch (const data::ErrorBaseDatos&) {
        abrio = false;
    }
    if (!abrio || !dejo_abierta)
        q.Close();
    return abrio;
}

void ejecuto(data::Consulta& q, const QStringList& lineas)
{
    preparo(q, lineas);
    q.ExecSQL();
    q.Close();
}

bool ejecuto_si_puedo(data::Consulta& q, const QStringList& lineas)
{
    try {
        ejecuto(q, lineas);
        return true;
    } catch (const data::ErrorBaseDatos&) {
        q.Close();
        return false;
    }
}

QVariant primer_valor(data::Consulta& q, const QStringList& lineas)
{
    preparo(q, lineas);
    q.Open();
    const QVariant v = q.Eof() ? QVariant() : q.Fields(0).AsVariant();
    q.Close();
    return v;
}

} // namespace catalog
