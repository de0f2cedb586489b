#pragma once
// The error windows of the program, installed at start-up for the layers below.
#include "util/errores.h"

namespace app
{

class VentanasDeError : public util::ErrorReporter
{
public:
    void muestro_error(const QString& formulario, const QString& descripcion,
                       const std::optional<QString>& error, const QString& otros) override;
    void muestro_mensaje_error(const QString& texto) override;
};

} // namespace app
