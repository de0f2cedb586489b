#pragma once
// Records what the program would have shown in its error windows, while it is alive.
#include "util/errores.h"

#include <QStringList>

namespace testsupport
{

class ErrorRecorder : public util::ErrorReporter
{
public:
    ErrorRecorder();
    ~ErrorRecorder() override;
    void muestro_error(const QString& formulario, const QString& descripcion,
                       const std::optional<QString>& error, const QString& otros) override;
    void muestro_mensaje_error(const QString& texto) override;

    // One entry per window: the text the window shows.
    QStringList shown;

private:
    util::ErrorReporter* m_before;
};

} // namespace testsupport
