#pragma once
// The dates of the stored rows: the engines' day 0, the "yyyyMMdd" texts of the validity columns
// and the lines that keep the rows in force on a date.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace data
{

// The date-time 0 of the engines: 30 December 1899.
QDateTime fecha_cero();
// 1 January 2040, the end of validity of new records.
QDateTime fecha_2040();

// The "yyyyMMdd" text of a date; empty for an invalid one.
inline QString fecha_yyyymmdd(const QDate& f)
{
    return f.toString(QStringLiteral("yyyyMMdd"));
}
inline QString fecha_yyyymmdd(const QDateTime& f)
{
    return f.toString(QStringLiteral("yyyyMMdd"));
}
// The date of a "yyyyMMdd" text at midnight; fecha_cero when the text is no date.
QDateTime fecha_de_yyyymmdd(const QString& s);

// "and <prefijo>desde<='yyyyMMdd'" and "and <prefijo>hasta>='yyyyMMdd'": the rows whose validity
// window holds the date, both bounds inclusive.
QStringList lineas_vigencia(const QDate& fecha, const QString& prefijo = QString());

} // namespace data
