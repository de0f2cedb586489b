#include "data/consulta.h"

#include <algorithm>

namespace data {

namespace {

// Where a word of the statement starts, outside its quoted literals (a searched word such as
// "BORDER" must not cut the statement); -1 when it is not there.
int fuera_de_literales(const QString& t, QLatin1String palabra)
{
    bool en_literal = false;
    for (int i = 0; i < t.size(); ++i) {
        if (t.at(i) == QLatin1Char('\''))
            en_literal = !en_literal;
        else if (!en_literal && QStringView(t).mid(i).startsWith(palabra, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

} // namespace

QString Consulta::cuento_registros() const
{
    // The statement's lines as one text end with CR LF each, as the engines' statement lists give them.
    QString t = m_sql.join(QStringLiteral("\r\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.remove(QLatin1Char('\n'));
    const QString u = t.toUpper();
    QString expr = QStringLiteral("*");
    const int di = u.indexOf(QLatin1String("DISTINCT"));
    if (di >= 0) {
        const int fr = u.indexOf(QLatin1String(" FROM "), di);
        expr = fr >= 0 ? u.mid(di, fr - di) : u.mid(di);
    }
    QString cuenta;
    if (!u.contains(QLatin1String("GROUP BY"))) {
        const int fr = u.indexOf(QLatin1String(" FROM "));
        cuenta = QStringLiteral("select count(") + expr + QStringLiteral(") ") + (fr >= 0 ? t.mid(fr) : QString());
    } else {
        QString v = u;
        const int o = fuera_de_literales(v, QLatin1String("ORDER"));
        if (o >= 0)
            v = v.left(o);
        cuenta = QStringLiteral("select count(*) from (") + v + QStringLiteral(")");
        // PostgreSQL wants a name for a sub-select in FROM.
        if (m_driver == QLatin1String("POSTGRESQL"))
            cuenta += QStringLiteral(" AS cuenta");
    }
    const int o = fuera_de_literales(cuenta, QLatin1String("ORDER"));
    if (o >= 0)
        cuenta = cuenta.left(o);
    return cuenta;
}

// ---- dialect -----------------------------------------------------------------------------

QString Consulta::fecha_sql(const QDateTime& f) const
{
    const bool con_hora = f.time() != QTime(0, 0);
    const QString& m = m_driver;
    auto q = [](const QString& s) { return QLatin1Char('\'') + s + QLatin1Char('\''); };
    if (m == QLatin1String("INTERBASE") || m == QLatin1String("SQLSERVER"))
        return q(f.toString(con_hora ? QStringLiteral("MM/dd/yyyy HH:mm:ss") : QStringLiteral("MM/dd/yyyy")));
    if (m == QLatin1String("SYBASE") || m == QLatin1String("MYSQL"))
        return q(f.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (m == QLatin1String("ORACLE"))
        return q(f.toString(con_hora ? QStringLiteral("dd/MM/yy HH:mm:ss") : QStringLiteral("dd/MM/yy")));
    if (m == QLatin1String("SQLITE") || m == QLatin1String("POSTGRESQL"))
        return q(f.toString(con_hora ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd")));
    if (m == QLatin1String("ACCESS")) {
        const qint64 ms = fecha_cero().msecsTo(f);
        const double serial = double(ms) / 86400000.0;
        return QString::number(serial, 'f', 10);
    }
    return {};
}

QString Consulta::bool_sql(bool valor) const
{
    const QString& m = m_driver;
    if (m == QLatin1String("INTERBASE") || m == QLatin1String("SQLSERVER") || m == QLatin1String("ORACLE") ||
        m == QLatin1String("MYSQL") || m == QLatin1String("SQLITE") || m == QLatin1String("POSTGRESQL"))
        return valor ? QStringLiteral("'T'") : QStringLiteral("'F'");
    if (m == QLatin1String("ACCESS"))
        return valor ? QStringLiteral("-1") : QStringLiteral("0");
    if (m == QLatin1String("DEFAULT"))
        return valor ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return {};
}

QString Consulta::DoubleDef() const
{
    return m_driver == QLatin1String("ACCESS") ? QStringLiteral("DOUBLE") : QStringLiteral("DOUBLE PRECISION");
}

QString Consulta::StrQuoted(const QString& s, bool, bool) const
{
    QString v = s;
    if (m_driver == QLatin1String("ACCESS") && v.isEmpty())
        v = QStringLiteral(" ");
    if (m_driver == QLatin1String("MYSQL"))
        v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    // The SQLite ODBC driver keeps only the low byte of each half of a character outside the basic
    // plane (an emoji) in a statement's text; such a character goes as its code instead.
    if (m_driver == QLatin1String("SQLITE") && std::any_of(v.cbegin(), v.cend(), [](QChar c) { return c.isSurrogate(); })) {
        QString out = QStringLiteral("('");
        for (qsizetype i = 0; i < v.size(); ++i) {
            if (v[i].isHighSurrogate() && i + 1 < v.size() && v[i + 1].isLowSurrogate()) {
                out += QStringLiteral("'||char(%1)||'").arg(QChar::surrogateToUcs4(v[i], v[i + 1]));
                ++i;
            } else {
                out += v[i];
            }
        }
        return out + QStringLiteral("')");
    }
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString Consulta::FloatToStr(double valor)
{
    QString s = QString::number(valor, 'f', 6);
    if (s == QLatin1String("-0.000000"))
        s = QStringLiteral("0.000000");
    return s.trimmed();
}

QDateTime Consulta::fecha_de_yyyymmdd(const QString& s)
{
    const QString t = s.mid(6, 2) + QLatin1Char('/') + s.mid(4, 2) + QLatin1Char('/') + s.left(4);
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return fecha_cero();
    return QDateTime(d, QTime(0, 0));
}

bool Consulta::tiene_where(const QString& consulta)
{
    const QString u = consulta.toUpper();
    return !(u.startsWith(QLatin1String("UPDATE ")) && !u.contains(QLatin1String("WHERE ")));
}

QString Consulta::tabla_de_sentencia(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    while (t.contains(QLatin1String("  ")))
        t.replace(QLatin1String("  "), QLatin1String(" "));
    t = t.trimmed().toUpper();
    QStringList words;
    QString cur;
    bool quoted = false;
    for (QChar c : std::as_const(t)) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('|'))) {
            words << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    words << cur;
    if (words.value(0) == QLatin1String("UPDATE"))
        return words.value(1);
    if (words.value(0) == QLatin1String("DELETE") || words.value(0) == QLatin1String("INSERT"))
        return words.value(2);
    return {};
}

// ---- free functions ----------------------------------------------------------------------------

QString texto_sql(const QString& texto, bool sin_comillas, bool recorto)
{
    QString t = texto;
    t.remove(QLatin1Char('`'));
    t.remove(QLatin1Char('\''));
    if (sin_comillas)
        t.replace(QLatin1Char('"'), QLatin1Char(' '));
    if (recorto) {
        const QString tr = t.trimmed();
        if (!tr.isEmpty())
            t = tr;
    }
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString blancos_a_ceros(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1Char(' '), QLatin1Char('0'));
    return t;
}

} // namespace data
