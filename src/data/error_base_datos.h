#pragma once
#include "util/errores.h"

#include <QString>

namespace data
{

// The one error of the data layer: the engine's message and the statement that failed.
class ErrorBaseDatos : public util::Error
{
public:
    ErrorBaseDatos(const QString& mensaje, const QString& sentencia = QString())
        : util::Error(mensaje, sentencia)
    {
    }
    const QString& sentencia() const { return detalle(); }
};

} // namespace data
