/*
 * Sets up real databases for tests and reads them back. Setting VELMORA_TEST_ENGINE to postgresql
 * selects PostgreSQL; any other value selects SQLite. provision() runs scripts/provision under
 * bash into work_dir()/db and points ODBCINI at its odbc.ini, and after that connect() opens data
 * sources by alias. exec, scalar and rows throw std::runtime_error carrying the SQL and the
 * driver's message, and foto_dua is built on rows. BaseApartada swaps an SQLite file for a folder
 * of the same name and back.
 */
#include "testdb.h"

#include "util/registro.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <stdexcept>

namespace testsupport
{

Engine engine()
{
    return qEnvironmentVariable("VELMORA_TEST_ENGINE") == QLatin1String("postgresql") ? Engine::PostgreSQL
                                                                                      : Engine::SQLite;
}

QString engine_name()
{
    return engine() == Engine::PostgreSQL ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

QString source_dir()
{
    const QString env = qEnvironmentVariable("VELMORA_SOURCE_DIR");
    // An empty variable counts as unset, so the path compiled in is used.
    return env.isEmpty() ? QStringLiteral(VELMORA_SOURCE_DIR) : env;
}

QString work_dir()
{
    // A function-local static: the folder is made on the first call and removed when the process
    // exits, and every call returns the same path.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/velmora-test-XXXXXX"));
    return dir.path();
}

void isolate_settings()
{
    // The counter gives each call its own name (registro-1.ini, registro-2.ini, ...), and the
    // remove clears any leftover of that name, so no test inherits settings.
    static int n = 0;
    const QString file = work_dir() + QStringLiteral("/registro-%1.ini").arg(++n);
    QFile::remove(file);
    qputenv("VELMORA_REGISTRO", file.toUtf8());
}

void pongo_carpeta_de_trabajo(const QString& ruta)
{
    util::Registro reg;
    // The key is the program's own, built from its upper-cased name, and the second argument lets
    // the key be created when it is missing.
    if (!reg.abrir(QStringLiteral("Software\\Tarvena\\") + util::nombre_programa().toUpper() +
                       QStringLiteral("\\CFG\\VAN"),
                   true))
        throw std::runtime_error("the settings store cannot be written");
    reg.escribir(QStringLiteral("temporal"), ruta);
}

QString provision(const Provision& p)
{
    const QString dir = work_dir() + QStringLiteral("/db");
    QStringList args{source_dir() + QStringLiteral("/scripts/provision"), QStringLiteral("--engine"),
                     engine_name(), QStringLiteral("--dir"), dir};
    if (p.demo) args << QStringLiteral("--demo");
    for (const QString& f : p.extra_aduana)
        args << QStringLiteral("--extra-aduana") << f;
    for (const QString& f : p.extra_dua)
        args << QStringLiteral("--extra-dua") << f;
    if (engine() == Engine::PostgreSQL) {
        const QString port = qEnvironmentVariable("VELMORA_PG_PORT");
        if (port.isEmpty())
            throw std::runtime_error("VELMORA_PG_PORT is not set: run the tests through scripts/test");
        args << QStringLiteral("--pg-host")
             << qEnvironmentVariable("VELMORA_PG_HOST", QStringLiteral("127.0.0.1"))
             << QStringLiteral("--pg-port") << port << QStringLiteral("--pg-user")
             << qEnvironmentVariable("VELMORA_PG_USER", QStringLiteral("postgres"))
             << QStringLiteral("--pg-prefix")
             << QStringLiteral("t%1_").arg(QCoreApplication::applicationPid());
    }
    QProcess proc;
    proc.start(QStringLiteral("bash"), args);
    // Ten minutes at most. A timeout, a crash or a non-zero exit all throw with the script's error
    // output.
    if (!proc.waitForFinished(600000) || proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
        throw std::runtime_error(("provision failed: " + proc.readAllStandardError()).toStdString());
    // ODBCINI is set only after a successful run, so the drivers see the new data sources from
    // here on.
    qputenv("ODBCINI", (dir + QStringLiteral("/odbc.ini")).toUtf8());
    return dir;
}

std::unique_ptr<data::Conexion> connect(const QString& alias)
{
    auto db = std::make_unique<data::Conexion>();
    data::ParametrosConexion p;
    p.Alias = alias;
    if (!db->conecto(p))
        throw std::runtime_error(("cannot connect to " + alias + ": " + db->UltimoError()).toStdString());
    return db;
}

void exec(data::Conexion& db, const QString& sql)
{
    QSqlQuery q(db.database());
    if (!q.exec(sql)) throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
}

QVariant scalar(data::Conexion& db, const QString& sql)
{
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    if (!q.exec(sql)) throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
    // Returns the first column of the first row. An empty result gives a null QVariant.
    return q.next() ? q.value(0) : QVariant();
}

QStringList rows(data::Conexion& db, const QString& sql)
{
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    if (!q.exec(sql)) throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
    QStringList out;
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

QStringList foto_dua(data::Conexion& db)
{
    QStringList out;
    for (const char* t : {"D0000002", "D0000003", "D0000004", "DUA00135", "DUA00136", "DUA00137", "DUA00084",
                          "DUA00080", "DUA00189", "IMPORT01", "IMPORT02"}) {
        QStringList r;
        try {
            // The import history without its clock: two forms of one save compare equal.
            r = rows(db, qstrcmp(t, "IMPORT01") == 0
                             ? QStringLiteral(
                                   "select factura, numero, proveedor, usuario, archivo, hoja, hash, lineas, "
                                   "mercaderias, version, case when deshecho is null then 0 else 1 end "
                                   "from IMPORT01")
                             : QStringLiteral("select * from ") + QLatin1String(t));
        } catch (const std::exception&) {
            continue; // a table the program did not create
        }
        // Rows are sorted within each table, so the engine's row order cannot make two equal
        // contents differ.
        r.sort();
        for (const QString& s : std::as_const(r))
            out << QLatin1String(t) + QLatin1Char(':') + s;
    }
    return out;
}

BaseApartada::BaseApartada(const QString& base)
    : m_archivo(work_dir() + QStringLiteral("/db/%1.sqlite").arg(base))
{
    // The base counts as taken away only if both steps succeed. The folder left at the file's path
    // is what the driver cannot open.
    m_apartada = QFile::rename(m_archivo, m_archivo + QStringLiteral(".aparte")) && QDir().mkdir(m_archivo);
}

bool BaseApartada::devuelvo()
{
    // When the constructor did not take the file away, there is nothing to undo, and it counts as
    // back.
    if (!m_apartada) return true;
    // Undoes the constructor in reverse order: the folder is removed, then the file returns under
    // its name. If either step fails, m_apartada stays true and the destructor tries again.
    m_apartada =
        !(QDir().rmdir(m_archivo) && QFile::rename(m_archivo + QStringLiteral(".aparte"), m_archivo));
    return !m_apartada;
}

} // namespace testsupport
