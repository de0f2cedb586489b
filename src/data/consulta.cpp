/*
 * Runs the statement held in m_sql along one of three routes: answers taken from a
 * RespuestasLeidas held in memory, the web data service, or the engine connection through a
 * forward-only QSqlQuery. setActive substitutes the parameters into the lines, fills m_names,
 * m_defs and the lower-case m_index, then loads the first row through fetch_row. Next and Last
 * advance through that same fetch_row, which picks its source from m_de_memoria and m_tipo. Every
 * statement sent to the engine goes through corro, which reopens a lost connection outside a
 * transaction. Close resets all of this state, parameters included, so the next Open starts
 * afresh.
 */
#include "data/consulta.h"

#include "util/errores.h"
#include "util/textos.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace data
{

namespace
{

// The SQLite ODBC driver names the columns of "select *" "TABLE.column"; callers ask by column.
QString nombre_de_columna(const QString& n)
{
    // Takes the text after the last dot, so "CLIENTES.nombre" gives "nombre"; with no dot,
    // lastIndexOf gives -1 and the name comes back whole.
    const int punto = n.lastIndexOf(QLatin1Char('.'));
    return punto < 0 ? n : n.mid(punto + 1);
}

// Maps the value type the driver reports for a column to the field type kept in m_defs; byte
// arrays count as memo, and any type not listed gives ftUnknown.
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

// Prefers the engine's own message, then Qt's text, then a fixed message, so the thrown error
// never has an empty text.
QString error_text(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.text().trimmed();
    if (t.isEmpty()) t = QStringLiteral("Error de la base de datos");
    return t;
}

// A statement with half a character is never sent: a driver that converts it byte by byte can
// turn it into a quote.
void compruebo_bien_formada(const QString& sentencia)
{
    // The error carries the repaired text, so even the reported statement holds no loose half
    // character.
    if (!util::utf16_bien_formado(sentencia))
        throw ErrorBaseDatos(
            QStringLiteral("La sentencia tiene texto mal formado (medio carácter Unicode suelto) "
                           "y no se envía a la base de datos"),
            util::reparo_utf16(sentencia));
}

} // namespace

// ---- Consulta ---------------------------------------------------------------------------

Consulta::Consulta(Conexion* Db, bool UniDirectional)
    : m_db(Db), m_unidirectional(UniDirectional), m_tipo(Db ? Db->tipo : Acceso::Odbc),
      m_motor(Db ? Db->motor() : Motor::Ninguno)
{
}

Consulta::~Consulta() = default;

void Consulta::setSQL(const QStringList& lines)
{
    // Equal lines keep the open query and its position; any change closes it, and closing also
    // clears m_params, so parameters must be added after setSQL.
    if (lines == m_sql) return;
    Close();
    m_sql = lines;
}

QSqlDatabase Consulta::db_or_throw() const
{
    if (!m_db) throw ErrorBaseDatos(QStringLiteral("La consulta no tiene conexion"));
    QSqlDatabase db = m_db->database();
    // A connection closed by a failed reconnection is tried again once the server may be back.
    if (db.isValid() && !db.isOpen() && m_db->Perdida() && !m_db->EnTransaccion()) {
        if (!m_db->Reconecto())
            throw ErrorBaseDatos(
                QStringLiteral("Se perdio la conexion con la base de datos \"%1\" y no se pudo volver a "
                               "conectar: %2")
                    .arg(m_db->Alias, m_db->UltimoError()),
                texto());
        // Asked again because Reconecto reopens the engine connection, and the earlier handle
        // still refers to the closed one.
        db = m_db->database();
    }
    if (!db.isValid() || !db.isOpen())
        throw ErrorBaseDatos(QStringLiteral("La base de datos \"%1\" no esta conectada").arg(m_db->Alias),
                             texto());
    return db;
}

// A statement on the query's connection. When it fails because the connection was lost, the
// connection is reopened (never inside a transaction: a lost transaction is lost whole) and, when
// reintentar (reads only: a write may have taken effect before the connection went), the
// statement runs once more.
std::unique_ptr<QSqlQuery> Consulta::corro(const QString& text, bool reintentar) const
{
    compruebo_bien_formada(text);
    auto q = std::make_unique<QSqlQuery>(db_or_throw());
    // Rows are read once, in order, by fetch_row; Last also walks forward instead of jumping.
    q->setForwardOnly(true);
    if (q->exec(text)) return q;
    // The message is taken before the query is destroyed, because the error belongs to that query
    // object.
    const QString motor = error_text(q->lastError());
    q.reset();
    // compruebo_perdida decides whether the engine still answers; if it does, this was an ordinary
    // statement error and is thrown with the engine's message.
    if (!m_db->compruebo_perdida()) throw ErrorBaseDatos(motor, text);
    const QString perdida =
        QStringLiteral("Se perdio la conexion con la base de datos \"%1\": %2").arg(m_db->Alias, motor);
    if (m_db->EnTransaccion()) throw ErrorBaseDatos(perdida, text);
    if (!m_db->Reconecto())
        throw ErrorBaseDatos(
            perdida + QStringLiteral(" - no se pudo volver a conectar: ") + m_db->UltimoError(), text);
    // ExecSQL passes false: after a successful reconnection the write is still reported as failed,
    // so the caller decides whether to repeat it.
    if (!reintentar)
        throw ErrorBaseDatos(perdida + QStringLiteral(" - la conexion se restablecio; repita la operacion"),
                             text);
    q = std::make_unique<QSqlQuery>(db_or_throw());
    q->setForwardOnly(true);
    // A failure on the second attempt is not checked for loss again; it throws the engine's
    // message.
    if (!q->exec(text)) throw ErrorBaseDatos(error_text(q->lastError()), text);
    return q;
}

bool RespuestasLeidas::tomo(const QString& sentencia, RespuestaLeida& r)
{
    // The answer is removed once it is taken, so each stored answer serves one opening, and a
    // later statement with the same text runs normally.
    auto it = m_r.find(sentencia);
    if (it == m_r.end()) return false;
    r = std::move(it.value());
    m_r.erase(it);
    return true;
}

// Sources are tried in order: served answer, web rows, engine query. Past the last row m_eof is
// true and m_row is empty.
void Consulta::fetch_row()
{
    if (m_de_memoria) {
        m_eof = m_pos_servida >= m_servida.filas.size();
        m_row = m_eof ? QVector<QVariant>() : m_servida.filas.at(m_pos_servida++);
        return;
    }
    if (m_tipo == Acceso::Web) {
        m_eof = m_web_pos >= ConsWeb.RecordCount();
        m_row = m_eof ? QVector<QVariant>() : ConsWeb.Filas.at(m_web_pos++);
        return;
    }
    // Values are read by position, one for each column named when the query was opened.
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
    // Closing drops the engine query, the web rows, the served answer and the pending parameters.
    if (!value) {
        m_params.clear();
        if (m_q) m_q.reset();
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
    // An open query is left as it is; new parameters only take effect after a Close.
    if (m_active) return;
    // Textual parameter substitution, in list order, ignoring case.
    for (const QString& p : std::as_const(m_params)) {
        const int eq = p.indexOf(QLatin1Char('='));
        const QString name = p.left(eq);
        const QString val = p.mid(eq + 1);
        for (QString& line : m_sql)
            line.replace(QLatin1Char(':') + name, val, Qt::CaseInsensitive);
    }
    // Computed after substitution, so the key looked up among the served answers is the text that
    // would actually run.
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
    // Logged before the route is chosen, so web and engine statements are logged alike.
    if (sql_log_todo()) log_statement(text);
    if (m_tipo == Acceso::Web) {
        abro_web(text);
        return;
    }
    // Reads are retried once after a reconnection.
    auto q = corro(text, true);
    const QSqlRecord rec = q->record();
    m_names.clear();
    m_defs.clear();
    m_index.clear();
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        const QString nombre = nombre_de_columna(f.name());
        // A length that the driver leaves at zero or below is stored as 0.
        m_defs.push_back({nombre, tipo_de_campo(f.metaType()), f.length() > 0 ? int(f.length()) : 0});
        m_names << nombre;
        // Keys are lower-case, so FieldByName ignores the case of the name it is given.
        m_index.insert(nombre.toLower(), i);
    }
    m_q = std::move(q);
    m_active = true;
    fetch_row();
}

// One request of the web engine with the query's statement; errors carry the statement.
QString Consulta::envio_web(AccionWeb accion, const QString& text)
{
    if (!m_db) throw ErrorBaseDatos(QStringLiteral("La consulta no tiene conexion"), text);
    compruebo_bien_formada(text);
    // The lines are sent after parameter substitution, since setActive has already rewritten
    // m_sql.
    m_db->Request->Query = m_sql;
    try {
        return m_db->Request->envio(accion);
    } catch (const ErrorBaseDatos& e) {
        // Rethrown so that the error carries the statement that failed.
        throw ErrorBaseDatos(e.mensaje(), text);
    }
}

void Consulta::abro_web(const QString& text)
{
    const QString answer = envio_web(DbActive, text);
    try {
        // An answer that cannot be read is rethrown with the statement attached.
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
    // Does nothing when the query is closed or already at its end.
    if (!m_active || m_eof) return;
    fetch_row();
}

// For example, with rows A, B, C and A current, it fetches B, then C, then hits the end and
// restores C with m_eof false. Web queries stay where they are.
void Consulta::Last()
{
    // The log is written even when the query is closed or web-less movement is skipped below.
    if (log && m_tipo != Acceso::Web) log_statement(texto());
    if (!m_active || m_eof || m_tipo == Acceso::Web) return;
    QVector<QVariant> last = m_row;
    while (true) {
        fetch_row();
        if (m_eof) break;
        last = m_row;
    }
    m_row = last;
    m_eof = false;
}

QString Consulta::FieldName(const QString& Name) const
{
    return nombre_de_campo(m_motor, Name);
}

Campo Consulta::FieldByName(const QString& name) const
{
    // The name is first cut to the engine's field-name length (10 for dBASE), then looked up in
    // lower case.
    const QString n = FieldName(name);
    const auto it = m_index.constFind(n.toLower());
    if (it == m_index.constEnd())
        throw ErrorBaseDatos(QStringLiteral("Campo '%1' no encontrado").arg(n), texto());
    // At the end, a known field comes back with a null value instead of throwing.
    if (m_eof || *it >= m_row.size()) return Campo(m_names.value(*it), QVariant());
    return Campo(m_names[*it], m_row[*it]);
}

Campo Consulta::Fields(int i) const
{
    if (i < 0 || i >= m_names.size())
        throw ErrorBaseDatos(QStringLiteral("Campo %1 fuera de rango").arg(i), texto());
    // At the end, a valid index still gives the column's name, with a null value.
    if (m_eof || i >= m_row.size()) return Campo(m_names[i], QVariant());
    return Campo(m_names[i], m_row[i]);
}

DefinicionCampo Consulta::FieldDef(int i) const
{
    if (i < 0 || i >= m_defs.size())
        throw ErrorBaseDatos(QStringLiteral("Campo %1 fuera de rango").arg(i), texto());
    return m_defs[i];
}

int Consulta::RecordCount()
{
    // Web and served answers count the rows they already hold; the engine route runs a separate
    // count statement, so its result can differ from the rows that were read.
    if (m_tipo == Acceso::Web) return ConsWeb.RecordCount();
    if (m_de_memoria) return int(m_servida.filas.size());
    const QString cuenta = cuento_registros();
    if (sql_log_todo()) log_statement(cuenta);
    const auto q = corro(cuenta, true);
    // An empty count result counts as 0.
    if (!q->next()) return 0;
    return q->value(0).toInt();
}

QString Consulta::ExecSQL()
{
    const QString text = texto();
    if (log || sql_log_todo()) log_statement(text);
    // Only an UPDATE without WHERE is refused here; see tiene_where.
    if (!tiene_where(text)) {
        // Inside a save the refusal must end it, so that its guard rolls back what it wrote before.
        if (m_db && m_db->EnTransaccion())
            throw ErrorBaseDatos(QStringLiteral("Falta el where en la consulta"), text);
        // Outside a transaction the refusal is only shown, and the statement is not run.
        util::muestro_error(QStringLiteral("QorQuery"), QStringLiteral("Falta el where en la consulta"),
                            std::nullopt, text);
        return {};
    }
    if (m_tipo == Acceso::Web) {
        const QString respuesta = envio_web(DbExecSql, text);
        // With m_validar_update set, a write marks the validity of the table it names.
        if (m_validar_update) marco_vigencia(tabla_de_sentencia(text), QString());
        return respuesta;
    }
    // Not retried: a write may already have taken effect before the connection was lost.
    corro(text, false);
    if (m_validar_update) marco_vigencia(tabla_de_sentencia(text), QString());
    return {};
}

void Consulta::ParamByName(const QString& Param, const QString& Value)
{
    // Stored as "name=value"; it is applied when the query is next opened.
    m_params << Param + QLatin1Char('=') + Value;
}

} // namespace data
