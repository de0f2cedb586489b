#pragma once
// The program's settings store: a per-user registry under "Software\Tarvena\" (the Windows
// registry on Windows, an ini file elsewhere), the ini-file fallback and the configuration values.
// Key paths and value names are compared without regard to case, as in the registry.
#include "util/errores.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

class QSettings;

namespace util
{

// A file that exists but cannot be read.
class ErrorArchivo : public Error
{
public:
    explicit ErrorArchivo(const QString& mensaje) : Error(mensaje) {}
};

// The file name of the running program without directory and extension ("VelmoraFact").
QString nombre_programa();
// Overrides the program name (tests; a program started under another name).
void fijo_nombre_programa(const QString& nombre);
// The key of the program's plain settings: its name, "PELDAN" for "ZONDAR".
QString clave_programa();

// Where the per-user store lives: $VELMORA_REGISTRO when set, else the user's configuration folder.
QString archivo_registro();
// The folder of that store: the user's own files of the program (ini files, templates) live there.
QString carpeta_configuracion();

// One open key of the store, like a registry key handle.
class Registro
{
public:
    Registro();
    ~Registro();
    Registro(const Registro&) = delete;
    Registro& operator=(const Registro&) = delete;

    // Opens a key path written with backslashes below the user's hive; false when it does not
    // exist and crear is false, and always when the store cannot be read (problema_registro).
    bool abrir(const QString& ruta, bool crear);
    bool existe_valor(const QString& nombre) const;
    QString leer(const QString& nombre) const;
    void escribir(const QString& nombre, const QString& valor);
    // Removes one value (no error when absent).
    void borrar(const QString& nombre);
    QStringList valores() const;

private:
    QString real_name(const QString& nombre) const;
    std::unique_ptr<QSettings> m_s;
    bool m_open = false;
};

QString leo_registro(const QString& nombre);
void escribo_registro(const QString& nombre, const QString& valor);
QString leo_ini(const QString& archivo, const QString& seccion, const QString& clave);
QString leo_archivo_ini(const QString& archivo, const QString& seccion, const QString& clave);
QString leo_configuracion(const QString& seccion, const QString& clave);
QString directorio_temporal();
QString directorio_windows();

// Settings of this installation with their defaults in one table (the database user and password,
// the web data service, the template folder). A value stored under the program key wins.
QString ajuste(const QString& nombre);
QString ajuste_por_defecto(const QString& nombre);

// Whether the store could be read at start-up; the reason when not (the program then runs on
// defaults and says so).
QString problema_registro();

} // namespace util
