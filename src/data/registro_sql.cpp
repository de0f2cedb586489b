/*
 * Keeps a process-wide, mutex-guarded log of executed statements, stored as alternating timestamp
 * and statement entries.
 */
#include "data/registro_sql.h"

#include <QDateTime>
#include <QMutex>

namespace data
{

namespace
{

QMutex g_log_mutex;
QStringList g_log;
bool g_log_todo = false;

} // namespace

void log_statement(const QString& text)
{
    QMutexLocker lock(&g_log_mutex);
    // Entries come in pairs and are dropped one at a time while above 500, so the log tops out at
    // 502 entries (251 statements) and the pairs stay aligned for sql_log_sentencias.
    while (g_log.size() > 500)
        g_log.removeFirst();
    g_log << QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy' - 'HH:mm:ss"));
    g_log << text;
}

QStringList sql_log()
{
    QMutexLocker lock(&g_log_mutex);
    return g_log;
}

void sql_log_clear()
{
    QMutexLocker lock(&g_log_mutex);
    g_log.clear();
}

void sql_log_todo(bool on)
{
    g_log_todo = on;
}
bool sql_log_todo()
{
    return g_log_todo;
}

QStringList sql_log_sentencias()
{
    QMutexLocker lock(&g_log_mutex);
    QStringList out;
    for (int i = 1; i < g_log.size(); i += 2)
        out << g_log[i];
    return out;
}

} // namespace data
