/*
 * Holds the process-wide validity switch and builds what applies validity: the date lines added to
 * list statements, and the schema step that gives a table desde and hasta columns. The two
 * agrego_columnas_vigencia overloads run the same statements, one through data::Base and one
 * through data::Consulta.
 */
#include "records/vigencia.h"

#include "data/sentencias.h"

#include <atomic>

namespace records
{

namespace
{
// Atomic so the switch can be read and set from different threads; it starts off.
std::atomic<bool> g_validez{false};
}

bool validez_activa()
{
    return g_validez.load();
}
void set_validez_activa(bool activa)
{
    g_validez.store(activa);
}

QStringList lineas_vigencia(const QDateTime& fecha_vigencia, const QString& prefijo)
{
    // A default or invalid QDateTime, or one not after fecha_cero, adds no narrowing; only the
    // date part is passed on.
    if (!validez_activa() || !fecha_vigencia.isValid() || fecha_vigencia <= data::fecha_cero()) return {};
    return data::lineas_vigencia(fecha_vigencia.date(), prefijo);
}

void agrego_columnas_vigencia(data::Base& b, const QString& tabla, const QString& indice)
{
    // The column additions and the index use the tolerant call, so an existing column or index
    // does not stop the step; the back-fill below is the only plain ejecuto and raises on failure.
    b.ejecuto_si_puedo({QStringLiteral("alter table ") + tabla + QStringLiteral(" add desde varchar(8)")});
    b.ejecuto_si_puedo({QStringLiteral("alter table ") + tabla + QStringLiteral(" add hasta varchar(8)")});
    // Every existing row gets the full range, so narrowing by any date in it keeps the old rows.
    b.ejecuto({QStringLiteral("update ") + tabla + QStringLiteral(" set"),
               QStringLiteral("desde=") + b.cito(QStringLiteral("20000101")) + QLatin1Char(','),
               QStringLiteral("hasta=") + b.cito(QStringLiteral("20400101")), QStringLiteral("where 1 = 1")});
    b.ejecuto_si_puedo({QStringLiteral("create index ") + indice});
}

void agrego_columnas_vigencia(data::Consulta& q, const QString& tabla, const QString& indice)
{
    data::ejecuto_si_puedo(
        q, {QStringLiteral("alter table ") + tabla + QStringLiteral(" add desde varchar(8)")});
    data::ejecuto_si_puedo(
        q, {QStringLiteral("alter table ") + tabla + QStringLiteral(" add hasta varchar(8)")});
    data::ejecuto(q, {QStringLiteral("update ") + tabla + QStringLiteral(" set"),
                      QStringLiteral("desde=") + q.StrQuoted(QStringLiteral("20000101")) + QLatin1Char(','),
                      QStringLiteral("hasta=") + q.StrQuoted(QStringLiteral("20400101")),
                      QStringLiteral("where 1 = 1")});
    data::ejecuto_si_puedo(q, {QStringLiteral("create index ") + indice});
}

} // namespace records
