/*
 * Builds the country-of-origin picker: a list of the catalogue's countries, a hidden bold label
 * above it naming the lines concerned, and the Aceptar and Cancelar buttons on one grid. A caller
 * can set the label with muestro_lineas and preselect a name with elijo before running the dialog,
 * then read pais_elegido after an OK result. acepto closes only when codigo_elegido gives a
 * positive code.
 */
#include "app/dialogo_origen.h"

#include "app/dialogos_pais_comun.h"
#include "util/errores.h"
#include "workbench/contexto.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace app
{

DialogoOrigen::DialogoOrigen(workbench::Contexto& contexto, QWidget* parent)
    : QDialog(parent), m_paises(contexto.catalogos().paises.get())
{
    setObjectName(QStringLiteral("dialogo_origen"));
    dialogo_fijo(this, QStringLiteral("Seleccionar Pais de Origen"), 458, 89);
    auto* etiqueta = new QLabel(QStringLiteral("Pais Origen:"), this);
    // inicio creates combo_paises, so it has to run before the grid below places that list.
    inicio();
    botones_aceptar_cancelar(this, boton_aceptar, boton_cancelar);

    lineas = new QLabel(this);
    lineas->setObjectName(QStringLiteral("lineas_corregidas"));
    lineas->setWordWrap(true);
    lineas->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    // The label stays hidden, taking no row, until muestro_lineas gets a non-empty text.
    lineas->hide();
    auto* grilla = new QGridLayout(this);
    grilla->addWidget(lineas, 0, 0, 1, 2);
    grilla->addWidget(etiqueta, 1, 0, Qt::AlignRight);
    grilla->addWidget(combo_paises, 1, 1, Qt::AlignLeft);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(boton_aceptar);
    botones->addWidget(boton_cancelar);
    grilla->addLayout(botones, 2, 0, 1, 2);

    connect(boton_aceptar, &QPushButton::clicked, this, [this] { acepto(); });
}

void DialogoOrigen::inicio()
{
    combo_paises = creo_combo_paises(m_paises, this, 337);
}

void DialogoOrigen::muestro_lineas(const QString& texto)
{
    lineas->setText(texto);
    lineas->setVisible(!texto.isEmpty());
    // The dialog keeps a fixed size: grown by the line's height.
    setFixedHeight(texto.isEmpty() ? height() : height() + lineas->sizeHint().height() + 6);
}

void DialogoOrigen::elijo(const QString& nombre)
{
    // findText gives -1 for a name no entry has, and index -1 leaves no entry selected.
    combo_paises->setCurrentIndex(combo_paises->findText(nombre));
}

QString DialogoOrigen::pais_elegido() const
{
    // With no entry selected the result is an empty string, not whatever the list's text holds.
    return combo_paises->currentIndex() >= 0 ? combo_paises->currentText() : QString();
}

void DialogoOrigen::acepto()
{
    // A code of 0 or less means no usable country is chosen, so the dialog stays open.
    if (codigo_elegido(m_paises, combo_paises) <= 0) {
        util::muestro_mensaje_error(QStringLiteral("Falta seleccionar el pais de origen"));
        return;
    }
    accept();
}

} // namespace app
