/*
 * Builds the first-start dialog: one option creates the demo databases, the other takes two
 * existing ODBC sources chosen from the names data::fuentes_definidas gives. Aceptar runs the
 * chosen action through workbench and accepts only when it returns an empty reason; otherwise that
 * reason stays shown in red. "Ahora no" rejects the dialog. The warning uso_fuentes leaves in
 * m_aviso can still be read through aviso() after the dialog closes.
 */
#include "app/dialogo_primer_inicio.h"

#include "app/pantalla.h"

#include "data/fuentes_odbc.h"
#include "workbench/primer_inicio.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace app
{

DialogoPrimerInicio::DialogoPrimerInicio(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dialogo_primer_inicio"));
    setWindowTitle(QStringLiteral("Primer inicio - Velmora"));
    auto* texto = new QLabel(
        QStringLiteral(
            "<b>No hay bases de datos configuradas.</b><br>El importador trabaja con dos fuentes de "
            "datos ODBC, «DUA» (los datos del despachante) y «ADUANA» (el arancel y los catálogos). "
            "¿Con qué bases quiere empezar?"),
        this);
    texto->setWordWrap(true);
    opcion_demo = new QRadioButton(QStringLiteral("Crear las bases de &demostración en %1")
                                       .arg(QDir::toNativeSeparators(workbench::carpeta_demo())),
                                   this);
    opcion_demo->setObjectName(QStringLiteral("opcion_demo"));
    opcion_fuentes = new QRadioButton(QStringLiteral("Usar fuentes de datos &existentes:"), this);
    opcion_fuentes->setObjectName(QStringLiteral("opcion_fuentes"));
    fuente_dua = new QComboBox(this);
    fuente_dua->setObjectName(QStringLiteral("fuente_dua"));
    fuente_aduana = new QComboBox(this);
    fuente_aduana->setObjectName(QStringLiteral("fuente_aduana"));
    const QStringList fuentes = data::fuentes_definidas();
    for (QComboBox* c : {fuente_dua, fuente_aduana}) {
        c->addItems(fuentes);
        // Index -1 leaves both lists without a choice, so the clerk has to pick each source.
        c->setCurrentIndex(-1);
        c->setMinimumWidth(220);
    }
    // Each database needs its own source, so fewer than two defined names disable the option. For
    // example, one defined source gives a disabled option with the tooltip below.
    opcion_fuentes->setEnabled(fuentes.size() >= 2);
    if (fuentes.size() < 2)
        opcion_fuentes->setToolTip(
            QStringLiteral("No hay dos fuentes de datos ODBC definidas en este equipo"));
    // The demo option starts checked because it is always enabled, while the sources option may
    // not be.
    opcion_demo->setChecked(true);
    auto* formulario = new QFormLayout;
    formulario->setContentsMargins(24, 0, 0, 0);
    formulario->addRow(QStringLiteral("Base DUA:"), fuente_dua);
    formulario->addRow(QStringLiteral("Base ADUANA:"), fuente_aduana);
    mensaje = new QLabel(this);
    mensaje->setObjectName(QStringLiteral("mensaje"));
    mensaje->setWordWrap(true);
    // The text can be selected so the clerk can copy an error.
    mensaje->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mensaje->setStyleSheet(QStringLiteral("QLabel { color: #b00020; }"));
    boton_aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    boton_aceptar->setObjectName(QStringLiteral("boton_aceptar"));
    boton_aceptar->setDefault(true);
    boton_ahora_no = new QPushButton(QStringLiteral("Ahora &no"), this);
    boton_ahora_no->setObjectName(QStringLiteral("boton_ahora_no"));
    boton_ahora_no->setToolTip(QStringLiteral("Abrir el importador sin bases de datos"));

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(texto);
    raiz->addSpacing(8);
    raiz->addWidget(opcion_demo);
    raiz->addWidget(opcion_fuentes);
    raiz->addLayout(formulario);
    raiz->addWidget(mensaje);
    raiz->addStretch(1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(boton_aceptar);
    botones->addWidget(boton_ahora_no);
    raiz->addLayout(botones);

    // The source lists work only while their option is checked.
    auto habilito = [this] {
        fuente_dua->setEnabled(opcion_fuentes->isChecked());
        fuente_aduana->setEnabled(opcion_fuentes->isChecked());
    };
    // A toggled signal does not fire for the initial state, so the lists are set once by hand
    // here.
    habilito();
    connect(opcion_fuentes, &QRadioButton::toggled, this, habilito);
    connect(boton_aceptar, &QPushButton::clicked, this, &DialogoPrimerInicio::acepto);
    connect(boton_ahora_no, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, sizeHint().height());
    ajusto_a_pantalla(this);
}

void DialogoPrimerInicio::acepto()
{
    mensaje->clear();
    QString motivo;
    if (opcion_demo->isChecked()) {
        mensaje->setText(QStringLiteral("Creando las bases de demostración…"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The demo databases are created on the GUI thread. Without this repaint, the "Creando"
        // text would not be drawn until the work had ended.
        mensaje->repaint();
        motivo = workbench::creo_bases_demo(workbench::carpeta_demo());
        QApplication::restoreOverrideCursor();
    } else {
        // A list with nothing chosen passes an empty name.
        motivo = workbench::uso_fuentes(fuente_dua->currentText(), fuente_aduana->currentText(), &m_aviso);
    }
    // The returned reason replaces the progress text, and an empty reason clears it before the
    // dialog closes.
    mensaje->setText(motivo);
    if (motivo.isEmpty()) accept();
}

} // namespace app
