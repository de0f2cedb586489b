#pragma once
// The statements the queries ran, as tests and diagnostics read them.
#include <QString>
#include <QStringList>

namespace data
{

// The process-wide statement log (500 entries: a date line, then the statement).
QStringList sql_log();
void sql_log_clear();
// Logs every statement of every query (tests and diagnostics), opened ones too.
void sql_log_todo(bool on);
bool sql_log_todo();
// The statements of the log without their date lines.
QStringList sql_log_sentencias();
// Adds one statement (after its date line).
void log_statement(const QString& text);

} // namespace data
