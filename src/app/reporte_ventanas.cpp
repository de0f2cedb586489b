/*
 * Shows the program's error boxes: a critical message in plain words, with the technical text,
 * when there is any, kept under the box's details.
 */
#include "app/reporte_ventanas.h"

#include <QMessageBox>

namespace app
{

void error_con_detalles(QWidget* padre, const QString& texto, const QString& detalles)
{
    QMessageBox caja(QMessageBox::Critical, QStringLiteral("Error"), texto, QMessageBox::Ok, padre);
    caja.setObjectName(QStringLiteral("muestro_error"));
    if (!detalles.isEmpty()) caja.setDetailedText(detalles);
    caja.exec();
}

void VentanasDeError::muestro_error(const QString& formulario, const QString& descripcion,
                                    const std::optional<QString>& error, const QString& otros)
{
    QString texto = descripcion;
    // Without an error only the description is shown; with one, its plain form follows after a
    // colon and ends with a full stop.
    if (error) texto += QStringLiteral(": ") + util::motivo_llano(*error) + QLatin1Char('.');
    error_con_detalles(nullptr, texto, util::texto_muestro_error(formulario, descripcion, error, otros));
}

void VentanasDeError::muestro_mensaje_error(const QString& texto)
{
    QMessageBox::critical(nullptr, QStringLiteral("Error"), texto, QMessageBox::Ok);
}

} // namespace app
