#include "data/consulta.h"

#include "util/errores.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace data {

namespace {

QMutex g_log_mutex;
QStringList g_log;
bool g_log_todo = false;

void log_statement(const QString& text)
{
    QMutexLocker lock(&g_log_mutex);
    while (g_log.size() > 500)
        g_log.removeFirst();
    g_log << QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy' - 'HH:mm:ss"));
    g_log << text;
}

// The SQLite ODBC driver names the columns of "select *" "TABLE.column"; callers ask by column.
QString nombre_de_columna(const QString& n)
{
    const int punto = n.lastIndexOf(QLatin1Char('.'));
    return punto < 0 ? n : n.mid(punto + 1);
}

TipoCampo tipo_de_campo(QMetaType t)
{
    switch (t.id()) {
    case QMetaType::QString:
    case QMetaType::QChar:
        return ftString;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return ftSmallint;
    case QMetaType::Int:
    case QMetaType::UInt:
        return ftInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ftLargeint;
    case QMetaType::Double:
    case QMetaType::Float:
        return ftFloat;
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::QDate:
        return ftDate;
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return ftDateTime;
    case QMetaType::QByteArray:
        return ftMemo;
    default:
        return ftUnknown;
    }
}

QString ahora_sello() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz")); }

QString error_text(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    if (t.isEmpty())
        t = QStringLiteral("Error de la base de datos");
    return t;
}

} // namespace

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

void sql_log_todo(bool on) { g_log_todo = on; }
bool sql_log_todo() { return g_log_todo; }

QStringList sql_log_sentencias()
{
    QMutexLocker lock(&g_log_mutex);
    QStringList out;
    for (int i = 1; i < g_log.size(); i += 2)
        out << g_log[i];
    return out;
}

QDateTime fecha_cero() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

// ---- Campo ----------------------------------------------------------------------------

QString Campo::AsString() const
{
    if (IsNull())
        return {};
    switch (m_v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(m_v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return m_v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = m_v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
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
    if (IsNull())
        return 0;
    bool ok = false;
    const qint64 i = m_v.toLongLong(&ok);
    if (ok)
        return i;
    const double d = m_v.toString().trimmed().toDouble(&ok);
    if (ok)
        return qint64(std::llround(d));
    if (m_v.typeId() == QMetaType::Bool)
        return m_v.toBool() ? 1 : 0;
    throw ErrorBaseDatos(QStringLiteral("'%1' no es un valor entero valido").arg(m_v.toString()));
}

int Campo::AsInteger() const { return int(AsLargeInt()); }

double Campo::AsFloat() const
{
    if (IsNull())
        return 0.0;
    bool ok = false;
    const double d = m_v.toDouble(&ok);
    if (ok)
        return d;
    const double e = m_v.toString().trimmed().toDouble(&ok);
    if (ok)
        return e;
    throw ErrorBaseDatos(QStringLiteral("'%1' no es un valor real valido").arg(m_v.toString()));
}

bool Campo::AsBoolean() const
{
    if (IsNull())
        return false;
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
    if (s.isEmpty())
        return false;
    const QChar c = s.at(0).toUpper();
    if (c == QLatin1Char('T') || c == QLatin1Char('Y') || c == QLatin1Char('S'))
        return true;
    if (c == QLatin1Char('F') || c == QLatin1Char('N'))
        return false;
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (ok)
        return d != 0.0;
    throw ErrorBaseDatos(QStringLiteral("'%1' no es un valor logico valido").arg(s));
}

QDateTime Campo::AsDateTime() const
{
    if (IsNull())
        return fecha_cero();
    if (m_v.typeId() == QMetaType::QDate)
        return QDateTime(m_v.toDate(), QTime(0, 0));
    if (m_v.typeId() == QMetaType::QDateTime)
        return m_v.toDateTime();
    const QString s = m_v.toString().trimmed();
    for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd",
                          "yyyyMMdd", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"}) {
        QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    throw ErrorBaseDatos(QStringLiteral("'%1' no es una fecha valida").arg(s));
}

// ---- Consulta ---------------------------------------------------------------------------

Consulta::Consulta(Conexion* Db, bool UniDirectional)
    : m_db(Db), m_unidirectional(UniDirectional), m_tipo(Db ? Db->tipo : BDUnDefined),
      m_driver(Db ? Db->TipoMotor : QString())
{
}

Consulta::~Consulta() = default;

void Consulta::setSQL(const QStringList& lines)
{
    if (lines == m_sql)
        return;
    Close();
    m_sql = lines;
}

QSqlDatabase Consulta::db_or_throw() const
{
    if (!m_db)
        throw ErrorBaseDatos(QStringLiteral("La consulta no tiene conexion"));
    QSqlDatabase db = m_db->database();
    // A connection closed by a failed reconnection is tried again once the server may be back.
    if (db.isValid() && !db.isOpen() && m_db->Perdida() && !m_db->EnTransaccion()) {
        if (!m_db->Reconecto())
            throw ErrorBaseDatos(QStringLiteral("Se perdio la conexion con la base de datos \"%1\" y no se pudo volver a "
                                                "conectar: %2")
                                     .arg(m_db->Alias, m_db->UltimoError()),
                                 texto());
        db = m_db->database();
    }
    if (!db.isValid() || !db.isOpen())
        throw ErrorBaseDatos(QStringLiteral("La base de datos \"%1\" no esta conectada").arg(m_db->Alias), texto());
    return db;
}

// A statement on the query's connection. When it fails because the connection was lost, the
// connection is reopened (never inside a transaction: a lost transaction is lost whole) and, when
// reintentar (reads only: a write may have taken effect before the connection went), the
// statement runs once more.
std::unique_ptr<QSqlQuery> Consulta::corro(const QString& text, bool reintentar) const
{
    auto q = std::make_unique<QSqlQuery>(db_or_throw());
    q->setForwardOnly(true);
    if (q->exec(text))
        return q;
    const QString motor = error_text(q->lastError());
    q.reset();
    if (!m_db->compruebo_perdida())
        throw ErrorBaseDatos(motor, text);
    const QString perdida =
        QStringLiteral("Se perdio la conexion con la base de datos \"%1\": %2").arg(m_db->Alias, motor);
    if (m_db->EnTransaccion())
        throw ErrorBaseDatos(perdida, text);
    if (!m_db->Reconecto())
        throw ErrorBaseDatos(perdida + QStringLiteral(" - no se pudo volver a conectar: ") + m_db->UltimoError(), text);
    if (!reintentar)
        throw ErrorBaseDatos(perdida + QStringLiteral(" - la conexion se restablecio; repita la operacion"), text);
    q = std::make_unique<QSqlQuery>(db_or_throw());
    q->setForwardOnly(true);
    if (!q->exec(text))
        throw ErrorBaseDatos(error_text(q->lastError()), text);
    return q;
}

bool RespuestasLeidas::tomo(const QString& sentencia, RespuestaLeida& r)
{
    auto it = m_r.find(sentencia);
    if (it == m_r.end())
        return false;
    r = std::move(it.value());
    m_r.erase(it);
    return true;
}

void Consulta::fetch_row()
{
    if (m_de_memoria) {
        m_eof = m_pos_servida >= m_servida.filas.size();
        m_row = m_eof ? QVector<QVariant>() : m_servida.filas.at(m_pos_servida++);
        return;
    }
    if (m_tipo == BdWebData) {
        m_eof = m_web_pos >= ConsWeb.RecordCount();
        m_row = m_eof ? QVector<QVariant>() : ConsWeb.Filas.at(m_web_pos++);
        return;
    }
    if (m_q && m_q->next()) {
        const int n = m_names.size();
        m_row.resize(n);
        for (int i = 0; i < n; ++i)
            m_row[i] = m_q->value(i);
        m_eof = false;
    } else {
        m_eof = true;
        m_row.clear();
    }
}

void Consulta::setActive(bool value)
{
    if (!value) {
        m_params.clear();
        if (m_q)
            m_q.reset();
        m_active = false;
        m_eof = true;
        m_names.clear();
        m_defs.clear();
        m_index.clear();
        m_row.clear();
        ConsWeb.Close();
        m_de_memoria = false;
        m_servida = {};
        return;
    }
    if (m_active)
        return;
    // Textual parameter substitution, in list order, ignoring case.
    for (const QString& p : std::as_const(m_params)) {
        const int eq = p.indexOf(QLatin1Char('='));
        const QString name = p.left(eq);
        const QString val = p.mid(eq + 1);
        for (QString& line : m_sql)
            line.replace(QLatin1Char(':') + name, val, Qt::CaseInsensitive);
    }
    const QString text = texto();
    // Served from memory, the statement never reaches the engine, nor the log of what ran.
    if (m_respuestas && m_respuestas->tomo(text, m_servida)) {
        m_names.clear();
        m_index.clear();
        m_defs = m_servida.defs;
        for (int i = 0; i < m_defs.size(); ++i) {
            m_names << m_defs[i].Name;
            m_index.insert(m_defs[i].Name.toLower(), i);
        }
        m_de_memoria = true;
        m_pos_servida = 0;
        m_active = true;
        fetch_row();
        return;
    }
    if (g_log_todo)
        log_statement(text);
    if (m_tipo == BdWebData) {
        abro_web(text);
        return;
    }
    auto q = corro(text, true);
    const QSqlRecord rec = q->record();
    m_names.clear();
    m_defs.clear();
    m_index.clear();
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        const QString nombre = nombre_de_columna(f.name());
        m_defs.push_back({nombre, tipo_de_campo(f.metaType()), f.length() > 0 ? int(f.length()) : 0});
        m_names << nombre;
        m_index.insert(nombre.toLower(), i);
    }
    m_q = std::move(q);
    m_active = true;
    fetch_row();
}

// One request of the web engine with the query's statement; errors carry the statement.
QString Consulta::envio_web(AccionWeb accion, const QString& text)
{
    if (!m_db)
        throw ErrorBaseDatos(QStringLiteral("La consulta no tiene conexion"), text);
    m_db->Request->Query = m_sql;
    try {
        return m_db->Request->envio(accion);
    } catch (const ErrorBaseDatos& e) {
        throw ErrorBaseDatos(e.mensaje(), text);
    }
}

void Consulta::abro_web(const QString& text)
{
    const QString answer = envio_web(DbActive, text);
    try {
        cargo_respuesta_web(answer, ConsWeb);
    } catch (const ErrorBaseDatos& e) {
        throw ErrorBaseDatos(e.mensaje(), text);
    }
    m_names.clear();
    m_index.clear();
    for (int i = 0; i < ConsWeb.FieldDefs.size(); ++i) {
        m_names << ConsWeb.FieldDefs[i].FieldName;
        m_index.insert(ConsWeb.FieldDefs[i].FieldName.toLower(), i);
    }
    m_active = true;
    m_web_pos = 0;
    fetch_row();
}

void Consulta::Next()
{
    if (!m_active || m_eof)
        return;
    fetch_row();
}

void Consulta::Last()
{
    if (log && m_tipo != BDSqlConn && m_tipo != BdWebData)
        log_statement(texto());
    if (!m_active || m_eof || m_tipo == BdWebData)
        return;
    QVector<QVariant> last = m_row;
    while (true) {
        fetch_row();
        if (m_eof)
            break;
        last = m_row;
    }
    m_row = last;
    m_eof = false;
}

QString Consulta::FieldName(const QString& Name) const
{
    if (m_driver == QLatin1String("DBF"))
        return Name.left(10);
    return Name;
}

Campo Consulta::FieldByName(const QString& name) const
{
    const QString n = FieldName(name);
    const auto it = m_index.constFind(n.toLower());
    if (it == m_index.constEnd())
        throw ErrorBaseDatos(QStringLiteral("Campo '%1' no encontrado").arg(n), texto());
    if (m_eof || *it >= m_row.size())
        return Campo(m_names.value(*it), QVariant());
    return Campo(m_names[*it], m_row[*it]);
}

Campo Consulta::Fields(int i) const
{
    if (i < 0 || i >= m_names.size())
        throw ErrorBaseDatos(QStringLiteral("Campo %1 fuera de rango").arg(i), texto());
    if (m_eof || i >= m_row.size())
        return Campo(m_names[i], QVariant());
    return Campo(m_names[i], m_row[i]);
}

DefinicionCampo Consulta::FieldDef(int i) const
{
    if (i < 0 || i >= m_defs.size())
        throw ErrorBaseDatos(QStringLiteral("Campo %1 fuera de rango").arg(i), texto());
    return m_defs[i];
}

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

int Consulta::RecordCount()
{
    if (m_tipo == BdWebData)
        return ConsWeb.RecordCount();
    if (m_de_memoria)
        return int(m_servida.filas.size());
    const QString cuenta = cuento_registros();
    if (g_log_todo)
        log_statement(cuenta);
    const auto q = corro(cuenta, true);
    if (!q->next())
        return 0;
    return q->value(0).toInt();
}

QString Consulta::ExecSQL()
{
    const QString text = texto();
    if (log || g_log_todo)
        log_statement(text);
    if (!tiene_where(text)) {
        util::muestro_error(QStringLiteral("QorQuery"), QStringLiteral("Falta el where en la consulta"), std::nullopt,
                            text);
        return {};
    }
    if (m_tipo == BdWebData) {
        const QString respuesta = envio_web(DbExecSql, text);
        if (m_validar_update)
            marco_vigencia(tabla_de_sentencia(text), QString());
        return respuesta;
    }
    corro(text, false);
    if (m_validar_update)
        marco_vigencia(tabla_de_sentencia(text), QString());
    return {};
}

void Consulta::ParamByName(const QString& Param, const QString& Value)
{
    m_params << Param + QLatin1Char('=') + Value;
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

// ---- keys and schema -----------------------------------------------------------------------

int Consulta::ProximoCodigo(const QString& Tabla, int ValorID, const QString& nombre_clave)
{
    Close();
    m_sql.clear();
    m_sql << QStringLiteral("SELECT MAX(") + nombre_clave + QStringLiteral(") AS MaxCodigo From ") + Tabla;
    Open();
    int candidato = FieldByName(QStringLiteral("MaxCodigo")).AsInteger() + 1;
    if (ValorID != 0) {
        Close();
        m_sql.clear();
        m_sql << QStringLiteral("delete from ") + Tabla
              << QStringLiteral("where ") + nombre_clave + QStringLiteral(" = ") + QString::number(ValorID);
        ExecSQL();
        Close();
        m_sql.clear();
        m_sql << QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" (") + nombre_clave + QStringLiteral(") Values (")
              << QString::number(ValorID) + QStringLiteral(")");
        ExecSQL();
        Close();
        m_sql.clear();
        return ValorID;
    }
    for (int intento = 1;; ++intento) {
        Close();
        m_sql.clear();
        m_sql << QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" (") + nombre_clave + QStringLiteral(") Values (")
              << QString::number(candidato) + QStringLiteral(")");
        try {
            ExecSQL();
            return candidato;
        } catch (const ErrorBaseDatos&) {
            if (intento >= kMaxIntentosCodigo)
                throw;
            ++candidato;
        }
    }
}

int Consulta::ProximoCodigoNombre(const QString& Tabla, const QString& campo, int ValorID)
{
    if (m_tipo == BdWebData)
        return 0;
    auto run = [&](const QString& sql) {
        if (g_log_todo)
            log_statement(sql);
        const bool lectura = sql.startsWith(QLatin1String("SELECT"));
        const auto q = corro(sql, lectura);
        return q->next() ? q->value(0) : QVariant();
    };
    const QString max = QStringLiteral("SELECT MAX(") + campo + QStringLiteral(") AS MaxCodigo From ") + Tabla;
    auto insert = [&](int v) {
        return QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" (") + campo + QStringLiteral(") Values (\n") +
               QString::number(v) + QStringLiteral(")");
    };
    Close();
    if (ValorID != 0) {
        run(QStringLiteral("delete from ") + Tabla + QStringLiteral("\nwhere ") + campo + QStringLiteral(" = ") +
            QString::number(ValorID));
        run(insert(ValorID));
        return ValorID;
    }
    for (int intento = 1;; ++intento) {
        const int candidato = Campo(QString(), run(max)).AsInteger() + 1;
        try {
            run(insert(candidato));
            return candidato;
        } catch (const ErrorBaseDatos&) {
            if (intento >= kMaxIntentosCodigo)
                throw;
        }
    }
}

bool Consulta::verificar_campo(const QString& campo, const QString& tabla, TipoCampo Tipo_dato, int largo,
                                const QString&)
{
    QString tipo;
    switch (Tipo_dato) {
    case ftString:
        tipo = QStringLiteral("varchar(") + QString::number(largo) + QLatin1Char(')');
        break;
    case ftInteger:
        tipo = QStringLiteral("integer");
        break;
    case ftFloat:
        tipo = DoubleDef();
        break;
    case ftDateTime:
        tipo = QStringLiteral("date");
        break;
    default:
        return false;
    }
    Close();
    m_sql.clear();
    m_sql << QStringLiteral("alter table ") + tabla + QStringLiteral(" add ") + campo + QLatin1Char(' ') + tipo;
    bool ok = true;
    try {
        ExecSQL();
    } catch (const ErrorBaseDatos&) {
        ok = false;
    }
    Close();
    return ok;
}

bool Consulta::verificar_campo_existencia(const QString& campo, const QString& tabla, TipoCampo Tipo_dato, int largo,
                                           const QString& Condicion_where)
{
    Close();
    m_sql.clear();
    m_sql << QStringLiteral("select ") + campo + QStringLiteral(" from ") + tabla;
    m_sql << (Tipo_dato == ftString ? StrQuoted(QString()) : QStringLiteral("0"));
    bool ok = true;
    try {
        ExecSQL();
    } catch (const ErrorBaseDatos&) {
        ok = verificar_campo(campo, tabla, Tipo_dato, largo, Condicion_where);
    }
    Close();
    return ok;
}

bool Consulta::set_value_for_all(const QString& campo, const QString& tabla, const QString& value,
                                  TipoCampo Tipo_dato)
{
    QString literal;
    switch (Tipo_dato) {
    case ftString:
        literal = StrQuoted(value);
        break;
    case ftInteger:
    case ftFloat:
        literal = value;
        break;
    default:
        return false;
    }
    Close();
    m_sql.clear();
    m_sql << QStringLiteral("update ") + tabla + QStringLiteral(" set ") + campo + QStringLiteral(" = ") + literal
          << QStringLiteral("where 1=1");
    bool ok = true;
    try {
        ExecSQL();
    } catch (const ErrorBaseDatos&) {
        ok = false;
    }
    Close();
    return ok;
}

bool Consulta::datos_vigentes(const QString& tabla)
{
    if (!m_validar_update)
        return true;
    if (tabla.isEmpty())
        return false;
    QString sello;
    Close();
    m_sql.clear();
    m_sql << QStringLiteral("select vigencia from TABLESUPDATE") << QStringLiteral("where tabla=") + StrQuoted(tabla);
    bool abrio = true;
    try {
        Open();
    } catch (const ErrorBaseDatos&) {
        abrio = false;
    }
    if (abrio) {
        if (Eof()) {
            sello = ahora_sello();
            marco_vigencia(tabla, sello);
        } else {
            sello = FieldByName(QStringLiteral("vigencia")).AsString();
        }
    } else {
        for (const QString& s : {QStringLiteral("create table TABLESUPDATE (tabla varchar(100), vigencia varchar(20))"),
                                 QStringLiteral("create unique index TABLESUPDATEpx on TABLESUPDATE (tabla)")}) {
            Close();
            m_sql.clear();
            m_sql << s;
            try {
                ExecSQL();
            } catch (const ErrorBaseDatos&) {
            }
        }
        sello = ahora_sello();
    }
    Close();
    if (sello > LastUpdate) {
        LastUpdate = sello;
        return false;
    }
    return true;
}

void Consulta::marco_vigencia(const QString& tabla, QString Vigencia)
{
    if (!m_validar_update || tabla.toUpper() == QLatin1String("TABLESUPDATE"))
        return;
    if (Vigencia.isEmpty())
        Vigencia = ahora_sello();
    Close();
    m_sql.clear();
    m_sql << QStringLiteral("insert into TABLESUPDATE (tabla) values (") + StrQuoted(tabla) + QLatin1Char(')');
    try {
        ExecSQL();
    } catch (const ErrorBaseDatos&) {
    }
    Close();
    m_sql.clear();
    m_sql << QStringLiteral("update TABLESUPDATE set vigencia=") + StrQuoted(Vigencia)
          << QStringLiteral("where tabla=") + StrQuoted(tabla);
    try {
        ExecSQL();
    } catch (const ErrorBaseDatos&) {
    }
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
