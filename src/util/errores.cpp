/*
 * Routes every error report through one reporter that can be swapped out. The free muestro_error
 * and muestro_mensaje_error functions always go through reporter(), which returns the installed
 * ErrorReporter or a file-local default that writes the same text to stderr. texto_muestro_error
 * builds that text, so a window and the console show the same lines; motivo_llano turns known
 * engine and file-system messages into a plain Spanish reason.
 */
#include "util/errores.h"

#include "util/textos.h"

#include <cstdio>

namespace util
{

namespace
{

class StderrReporter final : public ErrorReporter
{
public:
    void muestro_error(const QString& formulario, const QString& descripcion,
                       const std::optional<QString>& error, const QString& otros) override
    {
        escribo_en_consola(texto_muestro_error(formulario, descripcion, error, otros));
    }
    void muestro_mensaje_error(const QString& texto) override { escribo_en_consola(texto); }
};

StderrReporter g_default;
ErrorReporter* g_current = &g_default;

} // namespace

ErrorReporter* instalo_reporter(ErrorReporter* r)
{
    ErrorReporter* before = g_current;
    // Installing nullptr restores the default.
    g_current = r ? r : &g_default;
    // The default is reported as nullptr, so reinstalling whatever this returned restores the
    // earlier state in every case, the default included.
    return before == &g_default ? nullptr : before;
}

ErrorReporter& reporter()
{
    return *g_current;
}

QString texto_muestro_error(const QString& formulario, const QString& descripcion,
                            const std::optional<QString>& error, const QString& otros)
{
    QStringList l;
    l << QStringLiteral("Formulario: ") + formulario;
    l << QStringLiteral("Descripción: ") + descripcion;
    // Without an exception message there is no "Error:" line at all; the blank line before "Otros
    // Datos" is always there.
    if (error) l << QStringLiteral("Error: ") + *error;
    l << QString();
    l << QStringLiteral("Otros Datos: ") + otros;
    return l.join(QLatin1Char('\n'));
}

QString motivo_llano(const QString& mensaje_tecnico, const QString& si_no)
{
    // The drivers' and engines' own words, most specific first.
    static const struct {
        const char* dice;
        const char* significa;
    } kMotivos[] = {
        {"data source name not found", "no hay un origen de datos con ese nombre en este equipo"},
        {"no default driver", "no hay un origen de datos con ese nombre en este equipo"},
        {"can't open lib", "el controlador de base de datos del origen de datos no está instalado"},
        {"password authentication failed", "el servidor rechazó el usuario o la contraseña"},
        {"authentication", "el servidor rechazó el usuario o la contraseña"},
        {"could not connect", "el servidor de la base de datos no responde"},
        {"connection refused", "el servidor de la base de datos no responde"},
        {"could not translate host", "el servidor de la base de datos no responde"},
        {"server closed the connection", "se cortó la conexión con el servidor de la base de datos"},
        {"timeout", "el servidor de la base de datos no respondió a tiempo"},
        {"database is locked", "otro programa tiene ocupada la base de datos"},
        {"unable to open database", "no se pudo abrir el archivo de la base de datos"},
        {"no such table", "falta una tabla en la base de datos"},
        {"does not exist", "falta una tabla o una columna en la base de datos"},
        {"temporary file", "no se puede escribir en esa carpeta"},
        {"permission denied", "no se puede escribir en esa carpeta"},
        {"read-only", "no se puede escribir en esa carpeta"},
        {"no space", "el disco está lleno"},
        {"disk full", "el disco está lleno"},
    };
    const QString t = mensaje_tecnico.toLower();
    // The first match in table order wins, on lower-cased text: "FATAL: password authentication
    // failed" stops at its specific entry before the broader "authentication" one is reached.
    for (const auto& m : kMotivos)
        if (t.contains(QLatin1String(m.dice))) return QString::fromUtf8(m.significa);
    return si_no;
}

void muestro_error(const QString& formulario, const QString& descripcion, const std::optional<QString>& error,
                   const QString& otros)
{
    reporter().muestro_error(formulario, descripcion, error, otros);
}

void muestro_error(const QString& formulario, const QString& descripcion, const std::exception& error,
                   const QString& otros)
{
    // The exception's what() text is read as UTF-8.
    reporter().muestro_error(formulario, descripcion, QString::fromUtf8(error.what()), otros);
}

void muestro_mensaje_error(const QString& texto)
{
    reporter().muestro_mensaje_error(texto);
}

void escribo_en_consola(const QString& texto)
{
    // Each message ends with exactly one newline added here.
    std::fprintf(stderr, "%s\n", escapo_controles(texto, true).toUtf8().constData());
}

} // namespace util
