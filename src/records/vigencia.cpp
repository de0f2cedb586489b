#include "records/vigencia.h"

#include <algorithm>
#include <atomic>

namespace records {

namespace {
std::atomic<bool> g_validez{false};
}

bool validez_activa() { return g_validez.load(); }
void set_validez_activa(bool activa) { g_validez.store(activa); }

QStringList lineas_vigencia(const data::Consulta& q, const QDateTime& fecha_vigencia, const QString& prefijo)
{
    if (!validez_activa() || !fecha_vigencia.isValid() || fecha_vigencia <= data::fecha_cero())
        return {};
    const QString d = q.StrQuoted(fecha8(fecha_vigencia));
    return {QStringLiteral("and ") + prefijo + QStringLiteral("desde<=") + d,
            QStringLiteral("and ") + prefijo + QStringLiteral("hasta>=") + d};
}

void preparo(data::Consulta& q, const QStringList& lineas)
{
    q.Close();
    q.SQL().clear();
    q.SQL() << lineas;
}

bool abro(data::Consulta& q, const QStringList& lineas)
{
    preparo(q, lineas);
    q.Open();
    return !q.Eof();
}

void ejecuto(data::Consulta& q, const QStringList& lineas)
{
    preparo(q, lineas);
    q.ExecSQL();
}

void ejecuto_ignorando(data::Consulta& q, const QStringList& lineas)
{
    try {
        ejecuto(q, lineas);
    } catch (const data::ErrorBaseDatos&) {
    }
}

bool pruebo(data::Consulta& q, const QString& sentencia)
{
    try {
        abro(q, {sentencia});
        return true;
    } catch (const data::ErrorBaseDatos&) {
        q.Close();
        return false;
    }
}

void agrego_vigencia(data::Consulta& q, const QString& tabla, const QString& indice)
{
    ejecuto_ignorando(q, {QStringLiteral("alter table ") + tabla + QStringLiteral(" add desde varchar(8)")});
    ejecuto_ignorando(q, {QStringLiteral("alter table ") + tabla + QStringLiteral(" add hasta varchar(8)")});
    ejecuto(q, {QStringLiteral("update ") + tabla + QStringLiteral(" set"),
                QStringLiteral("desde=") + q.StrQuoted(QStringLiteral("20000101")) + QLatin1Char(','),
                QStringLiteral("hasta=") + q.StrQuoted(QStringLiteral("20400101")), QStringLiteral("where 1 = 1")});
    ejecuto_ignorando(q, {QStringLiteral("create index ") + indice});
}

QString fecha8(const QDateTime& f) { return f.toString(QStringLiteral("yyyyMMdd")); }

QDateTime fecha_2040() { return QDateTime(QDate(2040, 1, 1), QTime(0, 0)); }

void inserto_filas(data::Consulta& q, const QString& tabla, const QStringList& columnas,
                   const QVector<QStringList>& filas, int por_sentencia)
{
    por_sentencia = std::max(1, por_sentencia);
    for (qsizetype i = 0; i < filas.size(); i += por_sentencia) {
        QStringList l{QStringLiteral("insert into ") + tabla + QStringLiteral(" (") + columnas.join(QLatin1Char(',')) +
                      QStringLiteral(") values")};
        const qsizetype fin = std::min<qsizetype>(filas.size(), i + por_sentencia);
        for (qsizetype k = i; k < fin; ++k)
            l << QLatin1Char('(') + filas[k].join(QLatin1Char(',')) + (k + 1 < fin ? QStringLiteral("),") : QStringLiteral(")"));
        ejecuto(q, l);
    }
}

} // namespace records
