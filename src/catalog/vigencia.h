#pragma once
// Validity windows of the reference rows: "yyyyMMdd" texts compared as text, both bounds inclusive.
#include "data/fechas.h"

#include <QDate>
#include <QString>

namespace catalog
{

using data::fecha_yyyymmdd;

inline bool vigente(const QString& desde, const QString& hasta, const QString& fecha)
{
    return desde <= fecha && hasta >= fecha;
}

// An empty date (none, or within the first days of the engines' day count) stands for today.
inline QDate fecha_o_hoy(const QDate& f)
{
    return (!f.isValid() || f < QDate(1900, 1, 9)) ? QDate::currentDate() : f;
}

} // namespace catalog
