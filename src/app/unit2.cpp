/*
 * Builds the origin-country picker: a label and the country combo made by combo_paises, above a
 * right-aligned row holding both buttons. Only the first button is connected here, to
 * BitBtn1Click, which accepts only when codigo_elegido finds a code above 0.
 */
#include "app/unit2.h"

#include "app/dialogo_paises.h"
#include "util/errores.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace app {

TfrmPaises::TfrmPaises(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPaises"));
    dialogo_fijo(this, QStringLiteral("Seleccionar Pais de Origen"), 458, 89);
    Label1 = new QLabel(QStringLiteral("Pais Origen:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // FormCreate has to run before the grid below, since the grid places paises, which FormCreate
    // creates.
    FormCreate();
    botones_dialogo(this, BitBtn1, BitBtn2);

    auto* grilla = new QGridLayout(this);
    grilla->addWidget(Label1, 0, 0, Qt::AlignRight);
    grilla->addWidget(paises, 0, 1, Qt::AlignLeft);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BitBtn1);
    botones->addWidget(BitBtn2);
    grilla->addLayout(botones, 1, 0, 1, 2);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TfrmPaises::FormCreate() { paises = combo_paises(this, 337); }

// findText gives -1 for a name not in the list, and index -1 leaves the combo with nothing
// selected.
void TfrmPaises::elijo(const QString& nombre) { paises->setCurrentIndex(paises->findText(nombre)); }

QString TfrmPaises::pais_elegido() const { return paises->currentIndex() >= 0 ? paises->currentText() : QString(); }

void TfrmPaises::BitBtn1Click()
{
    // A code of 0 or below counts as no country chosen, so the dialog stays open.
    if (codigo_elegido(paises) <= 0) {
        util::muestro_mensaje_error(QStringLiteral("Falta seleccionar el pais de origen"));
        return;
    }
    accept();
}

} // namespace app
