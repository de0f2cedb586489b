/*
 * Installs itself as the error reporter when built and restores the one it replaced when
 * destroyed, so recorders nest. Each error window the program opens adds its text to shown.
 */
#include "recorder.h"

namespace testsupport
{

ErrorRecorder::ErrorRecorder() : m_before(util::instalo_reporter(this)) {}
ErrorRecorder::~ErrorRecorder()
{
    util::instalo_reporter(m_before);
}

void ErrorRecorder::muestro_error(const QString& formulario, const QString& descripcion,
                                  const std::optional<QString>& error, const QString& otros)
{
    shown << util::texto_muestro_error(formulario, descripcion, error, otros);
}

void ErrorRecorder::muestro_mensaje_error(const QString& texto)
{
    shown << texto;
}

} // namespace testsupport
