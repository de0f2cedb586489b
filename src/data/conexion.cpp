#include "data/conexion.h"

#include "data/fuentes_odbc.h"

#include "util/registro.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <clocale>
#include <langinfo.h>
#include <sql.h>
#include <sqlext.h>

namespace data
{

namespace
{

QAtomicInt g_serial;

// unixODBC hands the SQL text to a driver without wide-character calls (the SQLite one) in the
// process's character set. Outside a UTF-8 locale (C, as on a minimal machine) it cuts every other
// character to its low byte: Arabic alef (U+0627) became a quote that ended a literal. The text
// travels as UTF-8 whatever the user's locale.
void texto_odbc_en_utf8()
{
    const char* juego = nl_langinfo(CODESET);
    if (!juego || qstrcmp(juego, "UTF-8") != 0) setlocale(LC_CTYPE, "C.UTF-8");
}

// What the configuration says of a data source's driver, most telling first: the
// "[ODBC Data Sources]" entry (often a description), the data source's Driver line, and the file
// of the driver that line names in odbcinst.ini. The user's file first, then the system's.
QStringList pistas_driver(const QString& alias)
{
    QStringList pistas;
    if (alias.isEmpty()) return pistas;
    for (const QString& ini : {archivo_fuentes_usuario(), archivo_fuentes_sistema()}) {
        const QString entrada = valor_ini(ini, QStringLiteral("ODBC Data Sources"), alias);
        const QString driver = valor_ini(ini, alias, QStringLiteral("Driver"));
        if (entrada.isEmpty() && driver.isEmpty()) continue;
        pistas << entrada << driver;
        if (!driver.isEmpty()) pistas << valor_ini(archivo_drivers(), driver, QStringLiteral("Driver"));
        break;
    }
    pistas.removeAll(QString());
    return pistas;
}

// The engine's own name, as the ODBC driver answers it (SQL_DBMS_NAME); empty when it cannot say.
QString nombre_dbms(const QSqlDatabase& db)
{
    // QODBC hands its connection handle as a QVariant holding the SQLHANDLE (a pointer).
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (db.driverName() != QLatin1String("QODBC") || !h.isValid() || h.metaType().sizeOf() != sizeof(SQLHDBC))
        return {};
    const SQLHDBC hdbc = *static_cast<const SQLHDBC*>(h.data());
    if (!hdbc) return {};
    SQLCHAR nombre[256] = {};
    SQLSMALLINT largo = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_DBMS_NAME, nombre, sizeof nombre, &largo))) return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(nombre)).trimmed();
}

} // namespace

QString driver_de_alias(const QString& alias)
{
    return pistas_driver(alias.toUpper()).value(0);
}

Motor motor_de_alias(const QString& alias)
{
    for (const QString& pista : pistas_driver(alias.toUpper())) {
        const Motor m = motor_de_driver(pista);
        if (m != Motor::Ninguno) return m;
    }
    return Motor::Ninguno;
}

Conexion::Conexion() : Request(std::make_unique<PedidoWeb>())
{
    Host = util::ajuste(QStringLiteral("WEBDATA_URL"));
}

Conexion::~Conexion()
{
    if (m_engine.name.isEmpty()) return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_engine.name, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(m_engine.name);
}

Conexion::Engine* Conexion::engine()
{
    return tipo == Acceso::Odbc ? &m_engine : nullptr;
}

const Conexion::Engine* Conexion::engine() const
{
    return const_cast<Conexion*>(this)->engine();
}

QSqlDatabase Conexion::database() const
{
    const Engine* e = engine();
    if (!e || e->name.isEmpty()) return {};
    return QSqlDatabase::database(e->name, false);
}

// Creates the engine connection object on first use; an object of another driver is replaced.
QSqlDatabase Conexion::prepare(Engine& e, const QString& driver)
{
    if (!e.name.isEmpty() && e.driver != driver) {
        {
            QSqlDatabase old = QSqlDatabase::database(e.name, false);
            old.close();
        }
        QSqlDatabase::removeDatabase(e.name);
        e.name.clear();
    }
    if (e.name.isEmpty()) {
        e.name = m_nombre + QLatin1Char('#') + QString::number(g_serial.fetchAndAddRelaxed(1));
        e.driver = driver;
        QSqlDatabase::addDatabase(driver, e.name);
    }
    QSqlDatabase db = QSqlDatabase::database(e.name, false);
    if (db.isOpen()) db.close();
    return db;
}

bool Conexion::open_engine(QSqlDatabase db)
{
    m_ultimo_error.clear();
    try {
        if (!db.isValid()) {
            m_ultimo_error = QStringLiteral("Controlador de base de datos no disponible");
            return false;
        }
        if (db.driverName() == QLatin1String("QODBC")) texto_odbc_en_utf8();
        if (!db.open()) {
            m_ultimo_error = db.lastError().text();
            // The data source may need the password the settings were meant to give.
            if (db.driverName() == QLatin1String("QODBC") && db.password().isEmpty() &&
                m_motor != Motor::Sqlite)
                m_ultimo_error +=
                    QStringLiteral(" (no hay contraseña para la base de datos «%1»: la fuente de datos "
                                   "no tiene una y el ajuste DB_PASSWORD de %2 está vacío)")
                        .arg(Alias, util::archivo_registro());
            return false;
        }
        if (m_motor == Motor::Ninguno) {
            // The configuration did not tell: a database file is SQLite's, a data source's driver
            // names its engine itself. Without an engine every literal would be wrong.
            const QString dbms =
                db.driverName() == QLatin1String("QSQLITE") ? QStringLiteral("SQLite") : nombre_dbms(db);
            m_motor = motor_de_driver(dbms);
            if (m_motor == Motor::Ninguno) {
                db.close();
                m_ultimo_error = QStringLiteral("El origen de datos %1 usa un motor de base de datos que el "
                                                "programa no conoce: %2")
                                     .arg(Alias, dbms.isEmpty() ? QStringLiteral("sin nombre") : dbms);
                return false;
            }
        }
        // An engine told only by the driver's answer had no start-up option: the same setting, asked.
        if (m_motor == Motor::Postgresql && db.driverName() == QLatin1String("QODBC") &&
            !db.databaseName().contains(QLatin1String("standard_conforming_strings"))) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("set standard_conforming_strings to on"))) {
                m_ultimo_error = q.lastError().text();
                db.close();
                return false;
            }
        }
        m_perdida = false;
        m_conectada_alguna_vez = true;
        return true;
    } catch (...) {
        m_ultimo_error = QStringLiteral("Error al conectar");
        return false;
    }
}

bool Conexion::abro_fuente(Engine& e, const ParametrosConexion& p)
{
    QSqlDatabase db = prepare(e, QStringLiteral("QODBC"));
    QString fuente = p.Alias;
    // With standard_conforming_strings off (kept by some servers for old programs) a backslash
    // escapes in '...' literals and a text could end its own literal. The session always has it
    // on; set in the start-up packet, it costs no round trip.
    if (m_motor == Motor::Postgresql)
        fuente += QStringLiteral(";pqopt={options='-c standard_conforming_strings=on'}");
    db.setDatabaseName(fuente);
    db.setUserName(p.Username);
    db.setPassword(p.Password);
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15"));
    return open_engine(db);
}

bool Conexion::conecto(ParametrosConexion p, const QString& dbName)
{
    tipo = p.Tipo;
    m_motor = motor_de_alias(p.Alias);
    Alias = p.Alias;
    Usuario = p.Username;
    Password = p.Password;
    if (Usuario.isEmpty()) Usuario = util::ajuste(QStringLiteral("DB_USUARIO"));
    if (Password.isEmpty()) Password = util::ajuste(QStringLiteral("DB_PASSWORD"));
    p.Username = Usuario;
    p.Password = Password;
    UniDirectional = p.UniDirectional;
    m_nombre = dbName.isEmpty() ? QStringLiteral("_") + p.Alias : dbName;
    m_en_transaccion = false;
    m_perdida = false;
    m_conectada_alguna_vez = false;

    if (p.Tipo == Acceso::Web) {
        Request->UserName = Usuario;
        Request->Alias = Alias;
        Request->Password = Password;
        Request->Host = Host;
        const QDomDocument xml = documento_de_respuesta(Request->envio(DbConnect));
        return xml_entero(xml.documentElement(), QStringLiteral("Error")) == 0;
    }
    // Neither a data source nor a file: nothing to connect to, and what was open is closed.
    if (p.Alias.isEmpty() && p.Path.isEmpty()) {
        desconecto();
        return false;
    }
    if (!p.Path.isEmpty()) {
        QSqlDatabase db = prepare(m_engine, QStringLiteral("QSQLITE"));
        db.setDatabaseName(p.Path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        return open_engine(db);
    }
    return abro_fuente(m_engine, p);
}

bool Conexion::conectada() const
{
    const Engine* e = engine();
    if (!e || e->name.isEmpty()) return false;
    return QSqlDatabase::database(e->name, false).isOpen();
}

void Conexion::desconecto()
{
    Engine* e = engine();
    if (!e || e->name.isEmpty()) return;
    QSqlDatabase::database(e->name, false).close();
    m_en_transaccion = false;
}

void Conexion::GetTableNames(QStringList& l) const
{
    const QSqlDatabase db = database();
    if (!db.isOpen()) return;
    l << db.tables(QSql::Tables);
}

bool Conexion::Vive()
{
    QSqlDatabase db = database();
    if (!db.isValid() || !db.isOpen()) return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    return q.exec(QStringLiteral("select 1")) && q.next();
}

bool Conexion::compruebo_perdida()
{
    const Engine* e = engine();
    if (!e || e->name.isEmpty()) return false;
    if (!Vive()) m_perdida = true;
    return m_perdida;
}

bool Conexion::Reconecto()
{
    if (m_en_transaccion || !m_conectada_alguna_vez) {
        m_ultimo_error = m_en_transaccion ? QStringLiteral("Hay una transaccion abierta")
                                          : QStringLiteral("La conexion %1 nunca se abrio").arg(Alias);
        return false;
    }
    QSqlDatabase db = database();
    if (!db.isValid()) {
        m_ultimo_error = QStringLiteral("Controlador de base de datos no disponible");
        return false;
    }
    db.close();
    return open_engine(db);
}

void Conexion::BeginTransaction()
{
    QSqlDatabase db = database();
    // A connection lost since its last use would fail the transaction's first statement.
    if (m_conectada_alguna_vez && !m_en_transaccion && (m_perdida || !Vive())) {
        if (!Reconecto())
            throw ErrorBaseDatos(
                QStringLiteral("Se perdio la conexion con la base de datos \"%1\" y no se pudo "
                               "volver a conectar: %2")
                    .arg(Alias, m_ultimo_error));
        db = database();
    }
    if (!db.isOpen()) throw ErrorBaseDatos(QStringLiteral("La conexion %1 no esta abierta").arg(Alias));
    if (!db.transaction()) throw ErrorBaseDatos(db.lastError().text());
    m_en_transaccion = true;
}

void Conexion::EndTransaction()
{
    QSqlDatabase db = database();
    if (!m_en_transaccion) return;
    m_en_transaccion = false;
    if (!db.commit()) {
        const QString msg = db.lastError().text();
        db.rollback();
        // Whether a commit whose connection was lost took effect cannot be known here; the
        // next transaction reopens the connection.
        compruebo_perdida();
        throw ErrorBaseDatos(msg);
    }
}

void Conexion::RollbackTransaction()
{
    QSqlDatabase db = database();
    if (!m_en_transaccion) return;
    m_en_transaccion = false;
    db.rollback();
}

} // namespace data
