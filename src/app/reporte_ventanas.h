#pragma once
// The error windows of the program, installed at start-up for the layers below.
#include "util/errores.h"

class QWidget;

namespace app
{

class VentanasDeError : public util::ErrorReporter
{
public:
    // A plain message (what failed and what it means); the form, the engine's text and the
    // statement only under "Detalles".
    void muestro_error(const QString& formulario, const QString& descripcion,
                       const std::optional<QString>& error, const QString& otros) override;
    void muestro_mensaje_error(const QString& texto) override;
};

// An error box whose technical text (the engine's or the file system's message, a statement) is kept
// under "Detalles".
void error_con_detalles(QWidget* padre, const QString& texto, const QString& detalles);

} // namespace app
