/*
 * Converts a column value, as the engine returns it in a QVariant, into the program's text,
 * integer, real, boolean and date. A null or invalid value gives empty, 0, false or fecha_cero; a
 * value that cannot be converted throws ErrorBaseDatos. Campo's accessors and Fila's typed reads
 * both go through these functions, so every layer reads stored values the same way.
 */
#include "data/campo.h"

#include "data/error_base_datos.h"

#include <cmath>

namespace data
{

namespace
{

bool nulo(const QVariant& v)
{
    return v.isNull() || !v.isValid();
}

} // namespace

// ---- Stored values and Campo ----------------------------------------------------------

QString texto_guardado(const QVariant& v)
{
    if (nulo(v)) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits in 'g' form print 0.1 as "0.1" rather than showing the binary
        // fraction's trailing digits.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at exactly midnight prints as a bare date, the same as a QDate value would.
        if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QString Campo::AsString() const
{
    return texto_guardado(m_v);
}

qint64 entero_largo_guardado(const QVariant& v)
{
    if (nulo(v)) return 0;
    bool ok = false;
    // A text such as "12.6" fails the integer conversion and falls through to the real one, where
    // llround gives 13; halves round away from zero, so "2.5" gives 3 and "-2.5" gives -3.
    const qint64 i = v.toLongLong(&ok);
    if (ok) return i;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok) return qint64(std::llround(d));
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
    throw ErrorBaseDatos(QStringLiteral("'%1' no es un valor entero valido").arg(v.toString()));
}

qint64 Campo::AsLargeInt() const
{
    return entero_largo_guardado(m_v);
}

int Campo::AsInteger() const
{
    return int(AsLargeInt());
}

double real_guardado(const QVariant& v)
{
    if (nulo(v)) return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok) return d;
    const double e = v.toString().trimmed().toDouble(&ok);
    if (ok) return e;
    throw ErrorBaseDatos(QStringLiteral("'%1' no es un valor real valido").arg(v.toString()));
}

double Campo::AsFloat() const
{
    return real_guardado(m_v);
}

bool logico_guardado(const QVariant& v)
{
    if (nulo(v)) return false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return v.toDouble() != 0.0;
    default:
        break;
    }
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return false;
    // Only the first character decides: "Si" and "yes" are true, "No" is false, "0" and "1" go on
    // to the numeric test, and "x" throws.
    const QChar c = s.at(0).toUpper();
    if (c == QLatin1Char('T') || c == QLatin1Char('Y') || c == QLatin1Char('S')) return true;
    if (c == QLatin1Char('F') || c == QLatin1Char('N')) return false;
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (ok) return d != 0.0;
    throw ErrorBaseDatos(QStringLiteral("'%1' no es un valor logico valido").arg(s));
}

bool Campo::AsBoolean() const
{
    return logico_guardado(m_v);
}

QDateTime fecha_guardada(const QVariant& v)
{
    if (nulo(v)) return fecha_cero();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    const QString s = v.toString().trimmed();
    // The formats are tried in this order and the first one that parses wins; a text that none of
    // them parses throws.
    for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                          "yyyy-MM-dd", "yyyyMMdd", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"}) {
        QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
        if (dt.isValid()) return dt;
    }
    throw ErrorBaseDatos(QStringLiteral("'%1' no es una fecha valida").arg(s));
}

QDateTime Campo::AsDateTime() const
{
    return fecha_guardada(m_v);
}

} // namespace data
