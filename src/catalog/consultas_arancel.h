#pragma once
// Pieces shared by the tariff look-ups: the date condition (rows whose window holds the date, both
// bounds inclusive, the date written "yyyyMMdd" as a quoted literal) and the one-answer queries.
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

// Runs the query's statement: whether it gives a row. The query is closed again.
inline bool hay_filas(data::TQorQuery& q)
{
    q.Open();
    const bool hay = !q.Eof();
    q.Close();
    return hay;
}

// Runs the query's statement: the column of its first row, or empty. The query is closed again.
inline QString primer_texto(data::TQorQuery& q, const QString& campo)
{
    q.Open();
    const QString texto = q.Eof() ? QString() : q.FieldByName(campo).AsString();
    q.Close();
    return texto;
}

} // namespace catalog
