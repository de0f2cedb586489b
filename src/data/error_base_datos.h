#pragma once
#include <QString>
#include <stdexcept>

namespace data
{

// The one error of the data layer: the engine's message and the statement that failed.
class ErrorBaseDatos : public std::runtime_error
{
public:
    ErrorBaseDatos(const QString& mensaje, const QString& sentencia = QString())
        : std::runtime_error(mensaje.toStdString()), m_mensaje(mensaje), m_sentencia(sentencia)
    {
    }
    const QString& mensaje() const { return m_mensaje; }
    const QString& sentencia() const { return m_sentencia; }

private:
    QString m_mensaje;
    QString m_sentencia;
};

} // namespace data
