#include "app/reporte_ventanas.h"

#include <QDialog>
#include <QFrame>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace app
{

void VentanasDeError::muestro_error(const QString& formulario, const QString& descripcion,
                                    const std::optional<QString>& error, const QString& otros)
{
    QDialog w;
    w.setObjectName(QStringLiteral("muestro_error"));
    w.setWindowTitle(QString());
    w.resize(612, 335);
    auto* lay = new QVBoxLayout(&w);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* memo = new QPlainTextEdit(&w);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setPlainText(util::texto_muestro_error(formulario, descripcion, error, otros));
    lay->addWidget(memo, 1);
    auto* panel = new QFrame(&w);
    panel->setFixedHeight(41);
    lay->addWidget(panel);
    if (const QScreen* s = w.screen()) w.move(s->availableGeometry().center() - w.rect().center());
    w.exec();
}

void VentanasDeError::muestro_mensaje_error(const QString& texto)
{
    QMessageBox::critical(nullptr, QStringLiteral("Error"), texto, QMessageBox::Ok);
}

} // namespace app
