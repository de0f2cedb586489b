/*
 * Builds the fixed dates and turns the yyyyMMdd validity texts into dates and filter lines.
 */
#include "data/fechas.h"

#include "data/dialecto.h"

namespace data
{

QDateTime fecha_cero()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QDateTime fecha_2040()
{
    return QDateTime(QDate(2040, 1, 1), QTime(0, 0));
}

QDateTime fecha_de_yyyymmdd(const QString& s)
{
    // The text is rearranged to dd/MM/yyyy before parsing; a short or non-numeric text gives an
    // invalid date, and so fecha_cero.
    const QString t = s.mid(6, 2) + QLatin1Char('/') + s.mid(4, 2) + QLatin1Char('/') + s.left(4);
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return fecha_cero();
    return QDateTime(d, QTime(0, 0));
}

QStringList lineas_vigencia(const QDate& fecha, const QString& prefijo)
{
    // Quoted yyyyMMdd texts compare as strings in date order, which is what makes <= and >= on the
    // text columns work.
    const QString f = texto_sql(fecha_yyyymmdd(fecha), true, true);
    return {QStringLiteral("and ") + prefijo + QStringLiteral("desde<=") + f,
            QStringLiteral("and ") + prefijo + QStringLiteral("hasta>=") + f};
}

} // namespace data
