#include "data/campo.h"

#include "data/error_base_datos.h"

#include <cmath>

namespace data
{

// ---- Campo ----------------------------------------------------------------------------

QString Campo::AsString() const
{
    if (IsNull()) return {};
    switch (m_v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(m_v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return m_v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = m_v.toDateTime();
        if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(m_v.toByteArray());
    default:
        return m_v.toString();
    }
}

qint64 Campo::AsLargeInt() const
{
    if (IsNull()) return 0;
    bool ok = false;
    const qint64 i = m_v.toLongLong(&ok);
    if (ok) return i;
    const double d = m_v.toString().trimmed().toDouble(&ok);
    if (ok) return qint64(std::llround(d));
    if (m_v.typeId() == QMetaType::Bool) return m_v.toBool() ? 1 : 0;
    throw ErrorBaseDatos(QStringLiteral("'%1' no es un valor entero valido").arg(m_v.toString()));
}

int Campo::AsInteger() const
{
    return int(AsLargeInt());
}

double Campo::AsFloat() const
{
    if (IsNull()) return 0.0;
    bool ok = false;
    const double d = m_v.toDouble(&ok);
    if (ok) return d;
    const double e = m_v.toString().trimmed().toDouble(&ok);
    if (ok) return e;
    throw ErrorBaseDatos(QStringLiteral("'%1' no es un valor real valido").arg(m_v.toString()));
}

bool Campo::AsBoolean() const
{
    if (IsNull()) return false;
    switch (m_v.typeId()) {
    case QMetaType::Bool:
        return m_v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return m_v.toDouble() != 0.0;
    default:
        break;
    }
    const QString s = m_v.toString().trimmed();
    if (s.isEmpty()) return false;
    const QChar c = s.at(0).toUpper();
    if (c == QLatin1Char('T') || c == QLatin1Char('Y') || c == QLatin1Char('S')) return true;
    if (c == QLatin1Char('F') || c == QLatin1Char('N')) return false;
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (ok) return d != 0.0;
    throw ErrorBaseDatos(QStringLiteral("'%1' no es un valor logico valido").arg(s));
}

QDateTime Campo::AsDateTime() const
{
    if (IsNull()) return fecha_cero();
    if (m_v.typeId() == QMetaType::QDate) return QDateTime(m_v.toDate(), QTime(0, 0));
    if (m_v.typeId() == QMetaType::QDateTime) return m_v.toDateTime();
    const QString s = m_v.toString().trimmed();
    for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                          "yyyy-MM-dd", "yyyyMMdd", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"}) {
        QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
        if (dt.isValid()) return dt;
    }
    throw ErrorBaseDatos(QStringLiteral("'%1' no es una fecha valida").arg(s));
}

} // namespace data
