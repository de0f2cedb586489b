#pragma once
// The date condition shared by the tariff look-ups: rows whose window holds the date, both
// bounds inclusive, the date written "yyyyMMdd" as a quoted literal.
#include "data/qorquery.h"

#include <QDate>
#include <QStringList>

namespace catalog {

inline QString fecha_vigencia(const QDate& fecha)
{
    return data::texto_sql(fecha.toString(QStringLiteral("yyyyMMdd")), true, true);
}

inline void agrego_vigencia(QStringList& sql, const QDate& fecha)
{
    const QString f = fecha_vigencia(fecha);
    sql << QStringLiteral("and desde<=") + f << QStringLiteral("and hasta>=") + f;
}

} // namespace catalog
