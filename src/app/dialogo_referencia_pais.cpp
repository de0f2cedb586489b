#include "app/dialogo_referencia_pais.h"

#include "app/dialogos_pais_comun.h"
#include "data/error_base_datos.h"
#include "util/errores.h"
#include "workbench/contexto.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace app
{

DialogoReferenciaPais::DialogoReferenciaPais(workbench::Contexto& contexto, QWidget* parent)
    : QDialog(parent), m_paises(contexto.catalogos().paises.get())
{
    setObjectName(QStringLiteral("dialogo_referencia_pais"));
    dialogo_fijo(this, QStringLiteral("Referencias de Paises"), 398, 105);
    auto* etiqueta_pais = new QLabel(QStringLiteral("Pais:"), this);
    auto* etiqueta_referencia = new QLabel(QStringLiteral("Referencia:"), this);
    referencia = new QLineEdit(this);
    referencia->setObjectName(QStringLiteral("referencia"));
    referencia->setFixedWidth(289);
    referencia->setMaxLength(catalog::Paises::kLargoReferencia);
    inicio();
    botones_aceptar_cancelar(this, boton_aceptar, boton_cancelar);

    auto* grilla = new QGridLayout(this);
    grilla->addWidget(etiqueta_pais, 0, 0, Qt::AlignRight);
    grilla->addWidget(combo_paises, 0, 1, Qt::AlignLeft);
    grilla->addWidget(etiqueta_referencia, 1, 0, Qt::AlignRight);
    grilla->addWidget(referencia, 1, 1, Qt::AlignLeft);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(boton_aceptar);
    botones->addWidget(boton_cancelar);
    grilla->addLayout(botones, 2, 0, 1, 2);

    connect(combo_paises, &QComboBox::currentIndexChanged, this, [this] { muestro_referencia(); });
    connect(boton_aceptar, &QPushButton::clicked, this, [this] { acepto(); });
}

void DialogoReferenciaPais::inicio()
{
    combo_paises = creo_combo_paises(m_paises, this, 289);
    referencia->clear();
}

void DialogoReferenciaPais::muestro_referencia()
{
    QString palabra;
    if (const int cod = codigo_elegido(m_paises, combo_paises); cod > 0) {
        try {
            palabra = m_paises->doy_referencia(cod);
        } catch (const data::ErrorBaseDatos& e) {
            util::muestro_error(QStringLiteral("TfrmRefPaises"), QStringLiteral("Referencia del pais"),
                                e.mensaje(), e.sentencia());
        }
    }
    referencia->setText(palabra);
}

void DialogoReferenciaPais::acepto()
{
    const int cod = codigo_elegido(m_paises, combo_paises);
    if (cod <= 0) {
        util::muestro_mensaje_error(QStringLiteral("Falta seleccionar el pais"));
        return;
    }
    try {
        m_paises->salvo_referencia(cod, referencia->text());
    } catch (const data::ErrorBaseDatos& e) {
        util::muestro_mensaje_error(e.mensaje());
        return;
    }
    accept();
}

} // namespace app
