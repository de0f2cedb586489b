/*
 * Lets the user choose a country and edit its reference word. Picking a country loads its stored
 * word through workbench::obj_paises, and the accept button stores the edited word and closes the
 * dialog. On a database error the user is told; the accept button then leaves the dialog open, and
 * the word field is cleared whenever no word could be read.
 */
#include "app/formrefpais.h"

#include "app/dialogo_paises.h"
#include "data/dberror.h"
#include "util/errores.h"
#include "workbench/objetos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace app {

TfrmRefPaises::TfrmRefPaises(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRefPaises"));
    dialogo_fijo(this, QStringLiteral("Referencias de Paises"), 398, 105);
    Label1 = new QLabel(QStringLiteral("Pais:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Referencia:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    referencia = new QLineEdit(this);
    referencia->setObjectName(QStringLiteral("referencia"));
    referencia->setFixedWidth(289);
    referencia->setMaxLength(catalog::TPaises::kLargoReferencia);
    // referencia must exist before FormCreate, which clears it, and FormCreate must create paises
    // before the grid places it and its signal is connected.
    FormCreate();
    botones_dialogo(this, BitBtn1, BitBtn2);

    auto* grilla = new QGridLayout(this);
    grilla->addWidget(Label1, 0, 0, Qt::AlignRight);
    grilla->addWidget(paises, 0, 1, Qt::AlignLeft);
    grilla->addWidget(Label2, 1, 0, Qt::AlignRight);
    grilla->addWidget(referencia, 1, 1, Qt::AlignLeft);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BitBtn1);
    botones->addWidget(BitBtn2);
    grilla->addLayout(botones, 2, 0, 1, 2);

    // Connected only after the list is filled, so filling it does not run paisesChange.
    connect(paises, &QComboBox::currentIndexChanged, this, [this] { paisesChange(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TfrmRefPaises::FormCreate()
{
    paises = combo_paises(this, 289);
    referencia->clear();
}

void TfrmRefPaises::paisesChange()
{
    QString palabra;
    // With no country chosen, or after a failed read, palabra stays empty, so the field is cleared
    // rather than keeping the previous country's word.
    if (const int cod = codigo_elegido(paises); cod > 0) {
        try {
            palabra = workbench::obj_paises->doy_referencia(cod);
        } catch (const data::EDatabaseError& e) {
            util::muestro_error(QStringLiteral("TfrmRefPaises"), QStringLiteral("Referencia del pais"), e.mensaje(),
                                e.sentencia());
        }
    }
    referencia->setText(palabra);
}

void TfrmRefPaises::BitBtn1Click()
{
    const int cod = codigo_elegido(paises);
    if (cod <= 0) {
        util::muestro_mensaje_error(QStringLiteral("Falta seleccionar el pais"));
        return;
    }
    try {
        workbench::obj_paises->salvo_referencia(cod, referencia->text());
    } catch (const data::EDatabaseError& e) {
        util::muestro_mensaje_error(e.mensaje());
        return;
    }
    accept();
}

} // namespace app
