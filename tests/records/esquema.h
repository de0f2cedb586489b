#pragma once
// Schema checks and the statement log of the record tests, the same on either engine.
#include "data/consulta.h"
#include "testdb.h"

#include <QStringList>
#include <functional>

namespace testrecords
{

inline bool existe_indice(data::Conexion& db, const QString& nombre)
{
    const QString sql =
        testsupport::engine() == testsupport::Engine::SQLite
            ? QStringLiteral("select count(*) from sqlite_master where type='index' and lower(name)='%1'")
            : QStringLiteral("select count(*) from pg_indexes where indexname='%1'");
    return testsupport::scalar(db, sql.arg(nombre.toLower())).toInt() > 0;
}

inline bool existe_columna(data::Conexion& db, const QString& tabla, const QString& columna)
{
    try {
        testsupport::scalar(db, QStringLiteral("select %1 from %2 where 1=0").arg(columna, tabla));
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// The statements that change the schema or the rows, out of a statement log.
inline QStringList escrituras(const QStringList& sentencias)
{
    QStringList out;
    for (const QString& s : sentencias) {
        const QString u = s.trimmed().toLower();
        if (!u.startsWith(QLatin1String("select"))) out << s;
    }
    return out;
}

// The statements that f runs, in order.
inline QStringList registro(const std::function<void()>& f)
{
    data::sql_log_clear();
    data::sql_log_todo(true);
    try {
        f();
    } catch (...) {
        data::sql_log_todo(false);
        throw;
    }
    data::sql_log_todo(false);
    return data::sql_log_sentencias();
}

} // namespace testrecords
