#pragma once
// One database connection. Which engine library stands behind it is hidden here: data sources
// go through ODBC (QODBC over unixODBC), database files through the embedded file engine.
#include "data/dialecto.h"
#include "data/error_base_datos.h"
#include "data/pedido_web.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

namespace data
{

// How a connection reaches its database: an ODBC data source (or a database file), or the web data
// service, which carries the statements over HTTPS.
enum class Acceso { Odbc, Web };

struct ParametrosConexion {
    QString Alias;
    QString Username;
    QString Password;
    Acceso Tipo = Acceso::Odbc;
    QString Server;
    QString Path; // a database file: when given, it takes the place of the data source
    bool UniDirectional = false;
};

class Conexion
{
public:
    Conexion();
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    bool conecto(ParametrosConexion Parameters, const QString& dbName = QString());
    bool conectada() const;
    void desconecto();
    void GetTableNames(QStringList& l) const;
    void BeginTransaction();
    void EndTransaction();
    void RollbackTransaction();
    // Whether a transaction begun here is still open.
    bool EnTransaccion() const { return m_en_transaccion; }

    // A lost connection (server stopped or restarted, connection ended by the server) is found
    // after a failed statement: the connection no longer answers a trivial statement. It is
    // reopened with the same parameters outside a transaction only; a transaction begun on a
    // lost connection reopens it first.
    // Whether the engine connection answers; false also when it is closed.
    bool Vive();
    // After a failed statement: whether the connection turned out lost (and is marked so).
    bool compruebo_perdida();
    bool Perdida() const { return m_perdida; }
    // conecto opened it once (it may have been lost since, and the next statement reopens it).
    bool AbiertaAlgunaVez() const { return m_conectada_alguna_vez; }
    // Reopens the engine connection of the last successful conecto; never inside a transaction.
    // True when it is open again; UltimoError() says why not.
    bool Reconecto();

    const QString& usuario() const { return Usuario; }
    // The engine behind the connection, decided by conecto from the driver of its data source.
    Motor motor() const { return m_motor; }

    // The engine connection of tipo (invalid when there is none).
    QSqlDatabase database() const;
    // The name given to the engine connection object ("_DUA").
    const QString& nombre_conexion() const { return m_nombre; }
    // The connection data each engine received, as texts.
    // The engine's last connection error (never contains the password).
    const QString& UltimoError() const { return m_ultimo_error; }

    QString Usuario;
    QString Password;
    QString Alias;
    int version = 0;
    Acceso tipo = Acceso::Odbc;
    bool UniDirectional = false;
    QString Host;
    std::unique_ptr<PedidoWeb> Request;

private:
    struct Engine {
        QString name; // QSqlDatabase connection name, empty until created
        QString driver;
    };
    // The engine connection object; none for the web data service.
    Engine* engine();
    const Engine* engine() const;
    QSqlDatabase prepare(Engine& e, const QString& driver);
    bool open_engine(QSqlDatabase db);
    bool abro_fuente(Engine& e, const ParametrosConexion& p);

    Engine m_engine;
    Motor m_motor = Motor::Ninguno;
    QString m_nombre;
    QString m_ultimo_error;
    bool m_en_transaccion = false;
    bool m_perdida = false;
    bool m_conectada_alguna_vez = false; // conecto opened it once: its parameters can reopen it
};

// The ODBC driver name of a data source: the user's data sources first, then the system's.
QString driver_de_alias(const QString& alias);
// The engine of the database behind an ODBC data source (motor_de_driver of its driver).
Motor motor_de_alias(const QString& alias);

} // namespace data
