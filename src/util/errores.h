#pragma once
// The two error windows of the program. The layers below the application never show a
// window themselves: they call the reporter that the application (or a test) installs.
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>
#include <stdexcept>

namespace util
{

// The one base of the program's errors. mensaje() is what a clerk reads; detalle() the technical text
// behind it (an engine's message, a statement), shown under "Detalles" when there is one.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& mensaje, const QString& detalle = QString())
        : std::runtime_error(mensaje.toStdString()), m_mensaje(mensaje), m_detalle(detalle)
    {
    }
    const QString& mensaje() const { return m_mensaje; }
    const QString& detalle() const { return m_detalle; }

private:
    QString m_mensaje;
    QString m_detalle;
};

class ErrorReporter
{
public:
    virtual ~ErrorReporter() = default;
    // Modal error window: form, description, the exception's message when there is one, other data.
    virtual void muestro_error(const QString& formulario, const QString& descripcion,
                               const std::optional<QString>& error, const QString& otros) = 0;
    // Modal error message box with one OK button.
    virtual void muestro_mensaje_error(const QString& texto) = 0;
};

// Installs the reporter used from now on; nullptr restores the default, which writes to stderr.
// Returns the reporter that was installed before.
ErrorReporter* instalo_reporter(ErrorReporter* reporter);
ErrorReporter& reporter();

// The text of the error window, one line per entry, as the window shows it.
QString texto_muestro_error(const QString& formulario, const QString& descripcion,
                            const std::optional<QString>& error, const QString& otros);

// What a message of a database engine, an ODBC driver or the file system means to a clerk, in plain
// Spanish ("el servidor de la base de datos no responde"); the message itself belongs under details.
// si_no when the message is none of those known.
QString motivo_llano(const QString& mensaje_tecnico,
                     const QString& si_no = QStringLiteral("la base de datos rechazó la operación"));

void muestro_error(const QString& formulario, const QString& descripcion, const std::optional<QString>& error,
                   const QString& otros);
void muestro_error(const QString& formulario, const QString& descripcion, const std::exception& error,
                   const QString& otros);
void muestro_mensaje_error(const QString& texto);

// One message as a line of the error output: its control characters escaped (a text from a workbook
// must not drive the terminal), line breaks of the message kept, as UTF-8.
void escribo_en_consola(const QString& texto);

} // namespace util
