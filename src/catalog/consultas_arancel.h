#pragma once
// Pieces shared by the tariff look-ups: the date condition (rows whose window holds the date, both
// bounds inclusive, the date written "yyyyMMdd" as a quoted literal) and the one-answer queries.
#include "data/listas.h"
#include "data/consulta.h"

#include <QDate>
#include <QStringList>
#include <algorithm>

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
inline bool hay_filas(data::Consulta& q)
{
    q.Open();
    const bool hay = !q.Eof();
    q.Close();
    return hay;
}

// Runs the query's statement: the column of its first row, or empty. The query is closed again.
inline QString primer_texto(data::Consulta& q, const QString& campo)
{
    q.Open();
    const QString texto = q.Eof() ? QString() : q.FieldByName(campo).AsString();
    q.Close();
    return texto;
}

// Runs the query's statement and adds one row per record: the position column and the text column,
// the row carrying its position. barra is told the percentage done after every row (without a
// count it is not told; rows added since the count stop it at 100). The query is closed again.
template <class Progreso>
void filas_de_posiciones(data::Consulta& q, const QString& campo_pos, const QString& campo_texto, data::Filas& filas,
                         const Progreso& barra)
{
    q.Open();
    const int total = barra ? q.RecordCount() : 0;
    int hechas = 0;
    data::PausaFilas pausa(filas);
    while (!q.Eof()) {
        const QString pos = q.FieldByName(campo_pos).AsString();
        filas.Add({pos, q.FieldByName(campo_texto).AsString()}, pos);
        ++hechas;
        if (barra && total > 0)
            barra(std::min(100, int(qint64(hechas) * 100 / total)));
        q.Next();
    }
    q.Close();
}

} // namespace catalog
