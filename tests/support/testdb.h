#pragma once
// Real databases for tests: fresh "DUA" and "ADUANA" on the engine of this run (VELMORA_TEST_ENGINE:
// sqlite or postgresql), made by scripts/provision and reached through the real ODBC drivers.
#include "data/conexion.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace testsupport
{

enum class Engine { SQLite, PostgreSQL };

Engine engine();
QString engine_name(); // "sqlite" / "postgresql"
QString source_dir();
// A folder of this test process that lives until it ends.
QString work_dir();

struct Provision {
    bool demo = false;
    QStringList extra_aduana; // more SQL files loaded into ADUANA after the schema
    QStringList extra_dua;
};

// Creates fresh databases and points ODBCINI at their odbc.ini. Close every connection on them
// before calling it again. Returns the data folder; throws std::runtime_error on failure.
QString provision(const Provision& p = {});

// A connection on a data source, opened as the program opens its own (alias only).
std::unique_ptr<data::Conexion> connect(const QString& alias);

// Direct statements for fixtures and checks (not through the code under test).
void exec(data::Conexion& db, const QString& sql);
QVariant scalar(data::Conexion& db, const QString& sql);
// All rows of a query, each row's columns joined by "|" (nulls as "<null>").
QStringList rows(data::Conexion& db, const QString& sql);

// Everything a save of an invoice may write in "DUA", as "TABLE:row" texts, each table's rows
// sorted; tables the program has not created yet are left out.
QStringList foto_dua(data::Conexion& db);

// An SQLite database of provision() taken away: its file made a folder, which the driver cannot
// open, until devuelvo() (or the destructor) puts it back. base: "dua" or "aduana".
class BaseApartada
{
public:
    explicit BaseApartada(const QString& base);
    ~BaseApartada() { devuelvo(); }
    BaseApartada(const BaseApartada&) = delete;
    BaseApartada& operator=(const BaseApartada&) = delete;
    // Whether the file was taken away (and is not back yet).
    bool apartada() const { return m_apartada; }
    // Puts the file back; whether it is back.
    bool devuelvo();

private:
    QString m_archivo;
    bool m_apartada = false;
};

// Points the settings store at a fresh file of this process.
void isolate_settings();
// The program's work folder setting, where the tariff print writes its PDF.
void pongo_carpeta_de_trabajo(const QString& ruta);

} // namespace testsupport
