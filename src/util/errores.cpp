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
    g_current = r ? r : &g_default;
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
    if (error) l << QStringLiteral("Error: ") + *error;
    l << QString();
    l << QStringLiteral("Otros Datos: ") + otros;
    return l.join(QLatin1Char('\n'));
}

void muestro_error(const QString& formulario, const QString& descripcion, const std::optional<QString>& error,
                   const QString& otros)
{
    reporter().muestro_error(formulario, descripcion, error, otros);
}

void muestro_error(const QString& formulario, const QString& descripcion, const std::exception& error,
                   const QString& otros)
{
    reporter().muestro_error(formulario, descripcion, QString::fromUtf8(error.what()), otros);
}

void muestro_mensaje_error(const QString& texto)
{
    reporter().muestro_mensaje_error(texto);
}

void escribo_en_consola(const QString& texto)
{
    std::fprintf(stderr, "%s\n", escapo_controles(texto, true).toUtf8().constData());
}

} // namespace util
