/*
 * Builds what the country dialogs share: a fixed-size dialog centred on its screen, a country list
 * with nothing chosen, the accept and cancel buttons, and the chosen country's code, which is
 * looked up from the list's visible text.
 */
#include "app/dialogos_pais_comun.h"

#include "app/lista_combo.h"
#include "workbench/referencias_pais.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace app
{

void dialogo_fijo(QDialog* d, const QString& titulo, int ancho, int alto)
{
    d->setWindowTitle(titulo);
    d->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                      Qt::WindowCloseButtonHint);
    d->setFixedSize(ancho, alto);
    // Centres the dialog on the screen's free area. A 398 x 105 dialog has rect centre (198, 52),
    // so on an area centred at (960, 520) it moves to (762, 468). With no screen it stays where it
    // is.
    if (const QScreen* s = d->screen()) d->move(s->availableGeometry().center() - d->rect().center());
}

QComboBox* creo_combo_paises(catalog::Paises* paises, QWidget* padre, int ancho)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QStringLiteral("combo_paises"));
    c->setEditable(false);
    c->setFixedWidth(ancho);
    c->setMaxVisibleItems(20);
    lleno_combo(c, workbench::paises_para_elegir(paises), Eleccion::la_unica);
    // la_unica may pick a lone country, so this reset leaves every new list with nothing chosen.
    c->setCurrentIndex(-1);
    return c;
}

void botones_aceptar_cancelar(QDialog* d, QPushButton*& aceptar, QPushButton*& cancelar)
{
    aceptar =
        new QPushButton(d->style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&Aceptar"), d);
    aceptar->setObjectName(QStringLiteral("boton_aceptar"));
    aceptar->setDefault(true);
    cancelar = new QPushButton(d->style()->standardIcon(QStyle::SP_DialogCancelButton),
                               QStringLiteral("&Cancelar"), d);
    cancelar->setObjectName(QStringLiteral("boton_cancelar"));
    cancelar->setAutoDefault(false);
    QObject::connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
}

int codigo_elegido(catalog::Paises* paises, const QComboBox* combo_paises)
{
    if (combo_paises->currentIndex() < 0) return 0;
    return workbench::codigo_de_pais(paises, combo_paises->currentText());
}

} // namespace app
