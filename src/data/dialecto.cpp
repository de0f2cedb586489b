/*
 * Keeps every per-engine SQL difference in one table and builds engine-specific text from it: date
 * and boolean literals, quoted strings, index creation, count statements, LIKE patterns, table
 * reservations and shortened field names. motor_de_driver picks the engine from an ODBC driver
 * name. dialecto looks up the row for an engine and falls back to the first row (Motor::Ninguno)
 * when no row matches. Consulta's literal methods forward to these functions with the query's
 * m_motor. Text outside quoted literals is searched case-blind while the literals stay untouched.
 */
#include "data/consulta.h"
#include "data/fechas.h"

#include "util/textos.h"

#include <algorithm>

namespace data
{

namespace
{

// Where a word of the statement starts, outside its quoted literals (a searched word such as
// "BORDER" or "DISTINCT" must not cut or shape the statement), from position desde on; -1 when it
// is not there.
int fuera_de_literales(const QString& t, QLatin1String palabra, int desde = 0)
{
    // Each quote flips the state, so a doubled quote inside a literal flips it twice and leaves it
    // inside. Quotes before desde are still counted, so the state is right when the search begins.
    bool en_literal = false;
    for (int i = 0; i < t.size(); ++i) {
        if (t.at(i) == QLatin1Char('\''))
            en_literal = !en_literal;
        else if (!en_literal && i >= desde && QStringView(t).mid(i).startsWith(palabra, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// The statement in capitals but for its literals, character for character (positions stay).
QString mayusculas_fuera_de_literales(const QString& t)
{
    // Characters are changed one by one, so positions in the result match the input;
    // cuento_registros relies on this when it cuts the original text at positions found in the
    // upper-case one.
    QString u = t;
    bool en_literal = false;
    for (QChar& c : u) {
        if (c == QLatin1Char('\''))
            en_literal = !en_literal;
        else if (!en_literal)
            c = c.toUpper();
    }
    return u;
}

// Tried in order; the last match wins ("Microsoft Access dBASE Driver" is dBASE).
struct ReglaDriver {
    const char* contiene;
    Motor motor;
};
// Every rule is checked; a driver name that matches none leaves Motor::Ninguno.
constexpr ReglaDriver kReglasDriver[] = {
    {"ACCESS", Motor::Access},        {"INTERBASE", Motor::Interbase},
    {"ADAPTIVE", Motor::Sybase},      {"IB7", Motor::Interbase},
    {"SQL SERVER", Motor::SqlServer}, {"ORACLE", Motor::Oracle},
    {"MYSQL", Motor::MySql},          {"DBASE", Motor::Dbf},
    {"SQLITE", Motor::Sqlite},        {"POSTGRES", Motor::Postgresql},
    {"PSQLODBC", Motor::Postgresql},
};

// QDateTime format patterns: MM is the month, mm the minutes, HH the 24-hour clock.
constexpr const char* kIso = "yyyy-MM-dd";
constexpr const char* kIsoHora = "yyyy-MM-dd HH:mm:ss";
constexpr const char* kUsa = "MM/dd/yyyy";
constexpr const char* kUsaHora = "MM/dd/yyyy HH:mm:ss";

// Every difference between the engines.
// clang-format off
constexpr Dialecto kDialectos[] = {
//   motor                   nombre        fecha         fecha_hora              serial verdadero falso  tipo_real           blanco barras codigo alias         campo valores reserva_tabla
    {Motor::Ninguno,        "",           nullptr,      nullptr,                false, nullptr, nullptr, "DOUBLE PRECISION", false, false, false, nullptr,       0, false,  nullptr},
    {Motor::Access,         "ACCESS",     nullptr,      nullptr,                true,  "-1",    "0",     "DOUBLE",           true,  false, false, nullptr,       0, false,  nullptr},
    {Motor::Interbase,      "INTERBASE",  kUsa,         kUsaHora,               false, "'T'",   "'F'",   "DOUBLE PRECISION", false, false, false, nullptr,       0, false,  nullptr},
    {Motor::Sybase,         "SYBASE",     kIsoHora,     kIsoHora,               false, nullptr, nullptr, "DOUBLE PRECISION", false, false, false, nullptr,       0, false,  nullptr},
    {Motor::SqlServer,      "SQLSERVER",  kUsa,         kUsaHora,               false, "'T'",   "'F'",   "DOUBLE PRECISION", false, false, false, nullptr,       0, false,  nullptr},
    {Motor::Oracle,         "ORACLE",     "dd/MM/yy",   "dd/MM/yy HH:mm:ss",    false, "'T'",   "'F'",   "DOUBLE PRECISION", false, false, false, nullptr,       0, false,  nullptr},
    {Motor::MySql,          "MYSQL",      kIsoHora,     kIsoHora,               false, "'T'",   "'F'",   "DOUBLE PRECISION", false, true,  false, nullptr,       0, false,  nullptr},
    {Motor::Dbf,            "DBF",        nullptr,      nullptr,                false, nullptr, nullptr, "DOUBLE PRECISION", false, false, false, nullptr,       10, false,  nullptr},
    {Motor::Sqlite,         "SQLITE",     kIso,         kIsoHora,               false, "'T'",   "'F'",   "DOUBLE PRECISION", false, false, true,  nullptr,       0, true,
     // A write as the transaction's first statement waits for the database's one writer.
     "update %1 set %2=%2 where 1=0"},
    {Motor::Postgresql,     "POSTGRESQL", kIso,         kIsoHora,               false, "'T'",   "'F'",   "DOUBLE PRECISION", false, false, false, " AS cuenta",  0, true,
     "LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE"},
    {Motor::Paradox,        "PARADOX",    nullptr,      nullptr,                false, nullptr, nullptr, "DOUBLE PRECISION", false, false, false, nullptr,       0, false,  nullptr},
    {Motor::Predeterminado, "DEFAULT",    nullptr,      nullptr,                false, "TRUE",  "FALSE", "DOUBLE PRECISION", false, false, false, nullptr,       0, false,  nullptr},
};
// clang-format on

QString texto(const char* c)
{
    // A null column becomes an empty text, so an engine without a value writes nothing.
    return c ? QString::fromLatin1(c) : QString();
}

} // namespace

QString creacion_de_indice(Motor motor, const QString& definicion, bool unico)
{
    // For example, Sqlite with "ix on t(a)" and unico gives "create unique index if not exists ix
    // on t(a)".
    const bool si_no_existe = motor == Motor::Sqlite || motor == Motor::Postgresql;
    return QStringLiteral("create ") + (unico ? QStringLiteral("unique ") : QString()) +
           QStringLiteral("index ") + (si_no_existe ? QStringLiteral("if not exists ") : QString()) +
           definicion;
}

Motor motor_de_driver(const QString& driver)
{
    // Upper-casing makes the match ignore case.
    const QString d = driver.toUpper();
    Motor m = Motor::Ninguno;
    for (const ReglaDriver& regla : kReglasDriver)
        if (d.contains(QLatin1String(regla.contiene))) m = regla.motor;
    return m;
}

const Dialecto& dialecto(Motor motor)
{
    for (const Dialecto& d : kDialectos)
        if (d.motor == motor) return d;
    // An engine missing from the table gets the Ninguno row, which has no literals.
    return kDialectos[0];
}

QString nombre_motor(Motor motor)
{
    return texto(dialecto(motor).nombre);
}

QString fecha_sql(Motor motor, const QDateTime& f)
{
    const Dialecto& d = dialecto(motor);
    // Access, the only row with serial dates, writes days since fecha_cero with ten decimals; noon
    // one day later gives 1.5000000000.
    if (d.fecha_serial) {
        const qint64 ms = fecha_cero().msecsTo(f);
        const double serial = double(ms) / 86400000.0;
        return QString::number(serial, 'f', 10);
    }
    // A value exactly at 00:00 uses the date format, and any other time uses the date-time format.
    const char* formato = f.time() != QTime(0, 0) ? d.fecha_hora : d.fecha;
    // Engines without a format get an empty text, not a quoted one.
    if (!formato) return {};
    return QLatin1Char('\'') + f.toString(QLatin1String(formato)) + QLatin1Char('\'');
}

QString bool_sql(Motor motor, bool valor)
{
    const Dialecto& d = dialecto(motor);
    return texto(valor ? d.verdadero : d.falso);
}

QString tipo_real(Motor motor)
{
    return texto(dialecto(motor).tipo_real);
}

QString texto_quoted(Motor motor, const QString& s)
{
    const Dialecto& d = dialecto(motor);
    // Half a character has no form in the engine's character set: a driver that converts it byte
    // by byte can turn it (or its neighbours) into a quote.
    QString v = util::reparo_utf16(s);
    // Access writes an empty string as a single blank.
    if (d.vacio_como_blanco && v.isEmpty()) v = QStringLiteral(" ");
    // Only MySql doubles backslashes, before quotes are doubled, so "it's" becomes 'it''s' on
    // every engine.
    if (d.dobla_barras) v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    // Sqlite writes characters beyond U+FFFF as char(code) joined with ||; "a" followed by such a
    // character gives ('a'||char(code)||'').
    if (d.fuera_del_plano_como_codigo &&
        std::any_of(v.cbegin(), v.cend(), [](QChar c) { return c.isSurrogate(); })) {
        QString out = QStringLiteral("('");
        for (qsizetype i = 0; i < v.size(); ++i) {
            // Only complete pairs are converted, since reparo_utf16 has already repaired any loose
            // half.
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

QString cuento_registros(Motor motor, const QStringList& lineas)
{
    // The statement's lines as one text end with CR LF each, as the engines' statement lists give them.
    QString t = lineas.join(QStringLiteral("\r\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.remove(QLatin1Char('\n'));
    // Keywords are looked for outside the literals only, and only they are put in capitals: a
    // searched text is data, never SQL.
    const QString u = mayusculas_fuera_de_literales(t);
    QString expr = QStringLiteral("*");
    // A DISTINCT list becomes the count's argument: "select distinct a, b from t" gives "select
    // count(DISTINCT A, B)  from t".
    const int di = fuera_de_literales(u, QLatin1String("DISTINCT"));
    if (di >= 0) {
        const int fr = fuera_de_literales(u, QLatin1String(" FROM "), di);
        expr = fr >= 0 ? u.mid(di, fr - di) : u.mid(di);
    }
    QString cuenta;
    // Without GROUP BY the select list is replaced by the count, and the original text from " FROM
    // " on is kept, literals and case included.
    if (fuera_de_literales(u, QLatin1String("GROUP BY")) < 0) {
        const int fr = fuera_de_literales(u, QLatin1String(" FROM "));
        cuenta =
            QStringLiteral("select count(") + expr + QStringLiteral(") ") + (fr >= 0 ? t.mid(fr) : QString());
    } else {
        // With GROUP BY the whole statement is wrapped as a subquery and followed by the engine's
        // alias, which Postgresql needs.
        QString v = u;
        const int o = fuera_de_literales(v, QLatin1String("ORDER"));
        if (o >= 0) v = v.left(o);
        cuenta = QStringLiteral("select count(*) from (") + v + QStringLiteral(")") +
                 texto(dialecto(motor).alias_subconsulta);
    }
    // Any ORDER clause is cut, found outside the literals.
    const int o = fuera_de_literales(cuenta, QLatin1String("ORDER"));
    if (o >= 0) cuenta = cuenta.left(o);
    return cuenta;
}

QString contiene_sql(Motor motor, const QString& expresion, const QString& buscado)
{
    // The text's own % and _ are letters, not wildcards: behind the escape character.
    QString patron = buscado;
    // The escape character is doubled first so that the escapes added next are not doubled:
    // "50%_a!" becomes "50!%!_a!!", then '%50!%!_a!!%'.
    patron.replace(QLatin1Char('!'), QLatin1String("!!"));
    patron.replace(QLatin1Char('%'), QLatin1String("!%"));
    patron.replace(QLatin1Char('_'), QLatin1String("!_"));
    return expresion + QStringLiteral(" like ") +
           texto_quoted(motor, QLatin1Char('%') + patron + QLatin1Char('%')) + QStringLiteral(" escape '!'");
}

QString reserva_de_tabla(Motor motor, const QString& tabla, const QString& columna)
{
    // Only Sqlite and Postgresql have a reservation; for Postgresql and "cuentas" it gives "LOCK
    // TABLE cuentas IN SHARE ROW EXCLUSIVE MODE".
    const char* r = dialecto(motor).reserva_tabla;
    if (!r) return {};
    return QString::fromLatin1(r).replace(QLatin1String("%1"), tabla).replace(QLatin1String("%2"), columna);
}

QString nombre_de_campo(Motor motor, const QString& nombre)
{
    // Only dBASE limits field names: "descripcion_larga" becomes "descripcio".
    const int largo = dialecto(motor).largo_nombre_campo;
    return largo > 0 ? nombre.left(largo) : nombre;
}

// ---- the query's literals, in its connection's engine -------------------------------------

QString Consulta::cuento_registros() const
{
    // These forwarders use m_motor, which setMotor can change after the connection chose it.
    return data::cuento_registros(m_motor, m_sql);
}

QString Consulta::fecha_sql(const QDateTime& f) const
{
    return data::fecha_sql(m_motor, f);
}

QString Consulta::bool_sql(bool valor) const
{
    return data::bool_sql(m_motor, valor);
}

QString Consulta::DoubleDef() const
{
    return tipo_real(m_motor);
}

QString Consulta::StrQuoted(const QString& s, bool, bool) const
{
    // The two flags do not change the result; quoting follows the engine's row only.
    return texto_quoted(m_motor, s);
}

QString Consulta::FloatToStr(double valor)
{
    QString s = QString::number(valor, 'f', 6);
    // A tiny negative such as -0.0000001 prints as "-0.000000" and is written without its sign.
    if (s == QLatin1String("-0.000000")) s = QStringLiteral("0.000000");
    return s.trimmed();
}

bool Consulta::tiene_where(const QString& consulta)
{
    const QString u = consulta.toUpper();
    // False only for text starting "UPDATE " with no "WHERE " anywhere; "update t set a=1" gives
    // false, while a DELETE always passes.
    return !(u.startsWith(QLatin1String("UPDATE ")) && !u.contains(QLatin1String("WHERE ")));
}

QString Consulta::tabla_de_sentencia(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // Line breaks, tabs and runs of spaces collapse to single spaces, so words split cleanly.
    while (t.contains(QLatin1String("  ")))
        t.replace(QLatin1String("  "), QLatin1String(" "));
    t = t.trimmed().toUpper();
    QStringList words;
    QString cur;
    bool quoted = false;
    // Double quotes keep a quoted name as one word and are dropped; a bar also splits words.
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
    // "UPDATE t" gives word 1, while "DELETE FROM t" and "INSERT INTO t" give word 2, all in
    // capitals; any other statement gives an empty text.
    if (words.value(0) == QLatin1String("UPDATE")) return words.value(1);
    if (words.value(0) == QLatin1String("DELETE") || words.value(0) == QLatin1String("INSERT"))
        return words.value(2);
    return {};
}

// ---- free functions ----------------------------------------------------------------------------

QString texto_sql(const QString& texto, bool sin_comillas, bool recorto)
{
    QString t = texto;
    // Backticks and single quotes are removed instead of escaped: "O'Brien " becomes 'OBrien'.
    t.remove(QLatin1Char('`'));
    t.remove(QLatin1Char('\''));
    if (sin_comillas) t.replace(QLatin1Char('"'), QLatin1Char(' '));
    if (recorto) {
        const QString tr = t.trimmed();
        // A text of only blanks is kept whole, so "   " gives '   '.
        if (!tr.isEmpty()) t = tr;
    }
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString blancos_a_ceros(const QString& texto)
{
    QString t = texto;
    // For example, " 12" becomes "012".
    t.replace(QLatin1Char(' '), QLatin1Char('0'));
    return t;
}

} // namespace data
