/*
 * Keeps the countries' reference words: a two-column list of word and country read from
 * workbench::referencias_pais, sorted by word, plus a country list and a field for a new word.
 * Choosing a country selects its rows in the list, and picking a row chooses its country. The
 * signal blocker in muestro_referencia keeps these two from triggering each other. Aceptar checks
 * a word with examino_palabra, may ask before taking it, stores it with agrego_palabra and closes.
 * Quitar finds the word with palabra_a_quitar, removes it with quito_palabra and reloads the list.
 * Database errors are shown and leave the dialog open.
 */
#include "app/dialogo_referencia_pais.h"

#include "app/dialogos_pais_comun.h"
#include "app/estilo.h"
#include "data/error_base_datos.h"
#include "util/errores.h"
#include "workbench/contexto.h"
#include "workbench/referencias_pais.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace app
{

DialogoReferenciaPais::DialogoReferenciaPais(workbench::Contexto& contexto, QWidget* parent)
    : QDialog(parent), m_paises(contexto.catalogos().paises.get())
{
    setObjectName(QStringLiteral("dialogo_referencia_pais"));
    setWindowTitle(QStringLiteral("Referencias de Paises"));
    lista_referencias = new QTreeWidget(this);
    lista_referencias->setObjectName(QStringLiteral("lista_referencias"));
    lista_referencias->setHeaderLabels({QStringLiteral("Referencia"), QStringLiteral("País")});
    lista_referencias->setRootIsDecorated(false);
    lista_referencias->setUniformRowHeights(true);
    lista_referencias->setAllColumnsShowFocus(true);
    // Sorting is turned on before any rows are added, so rows are placed in word order as they
    // arrive.
    lista_referencias->setSortingEnabled(true);
    lista_referencias->sortByColumn(0, Qt::AscendingOrder);
    lista_referencias->setStyleSheet(estilo_lista());
    lista_referencias->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto* etiqueta_pais = new QLabel(QStringLiteral("&Pais:"), this);
    auto* etiqueta_referencia = new QLabel(QStringLiteral("&Referencia:"), this);
    referencia = new QLineEdit(this);
    referencia->setObjectName(QStringLiteral("referencia"));
    referencia->setMaxLength(workbench::kLargoReferenciaPais);
    // inicio clears referencia and creates combo_paises, so it must come after the field is made
    // and before the buddies and the grid use the list.
    inicio();
    etiqueta_pais->setBuddy(combo_paises);
    etiqueta_referencia->setBuddy(referencia);
    combo_paises->setMinimumWidth(240);
    combo_paises->setMaximumWidth(QWIDGETSIZE_MAX);
    boton_quitar = new QPushButton(QStringLiteral("&Quitar"), this);
    boton_quitar->setObjectName(QStringLiteral("boton_quitar"));
    // Without auto-default, focus on this button never makes Enter remove a word.
    boton_quitar->setAutoDefault(false);
    boton_quitar->setToolTip(QStringLiteral("Quitar la referencia del país elegido"));
    botones_aceptar_cancelar(this, boton_aceptar, boton_cancelar);

    auto* grilla = new QGridLayout(this);
    grilla->addWidget(lista_referencias, 0, 0, 1, 2);
    grilla->addWidget(etiqueta_pais, 1, 0, Qt::AlignRight);
    grilla->addWidget(combo_paises, 1, 1);
    grilla->addWidget(etiqueta_referencia, 2, 0, Qt::AlignRight);
    grilla->addWidget(referencia, 2, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(boton_quitar);
    botones->addStretch(1);
    botones->addWidget(boton_aceptar);
    botones->addWidget(boton_cancelar);
    grilla->addLayout(botones, 3, 0, 1, 2);
    grilla->setRowStretch(0, 1);
    grilla->setColumnStretch(1, 1);
    resize(460, 400);
    listo();

    connect(combo_paises, &QComboBox::currentIndexChanged, this, [this] { muestro_referencia(); });
    // A row the clerk picks (not the current row a focus change sets) chooses its country.
    connect(lista_referencias, &QTreeWidget::itemSelectionChanged, this, [this] {
        // value(0) gives null when nothing is selected, which leaves the country as it was.
        if (const QTreeWidgetItem* fila = lista_referencias->selectedItems().value(0))
            combo_paises->setCurrentIndex(combo_paises->findText(fila->text(1), Qt::MatchExactly));
    });
    connect(boton_quitar, &QPushButton::clicked, this, [this] { quito(); });
    connect(boton_aceptar, &QPushButton::clicked, this, [this] { acepto(); });
}

void DialogoReferenciaPais::inicio()
{
    combo_paises = creo_combo_paises(m_paises, this, 289);
    referencia->clear();
}

void DialogoReferenciaPais::listo()
{
    lista_referencias->clear();
    // Without a catalogue the list stays empty and no error is shown.
    if (!m_paises) return;
    try {
        // The rows are collected first and added in one call, not one insertion at a time.
        QList<QTreeWidgetItem*> items;
        for (const workbench::ReferenciaPais& r : workbench::referencias_pais(*m_paises))
            items << new QTreeWidgetItem(QStringList{r.palabra, r.pais});
        lista_referencias->addTopLevelItems(items);
    } catch (const data::ErrorBaseDatos& e) {
        // The list was cleared above, so after a read error it shows no words.
        util::muestro_mensaje_error(e.mensaje());
    }
}

void DialogoReferenciaPais::muestro_referencia()
{
    // The field takes a new word; the country's words are the list's rows, selected.
    referencia->clear();
    const QString nombre = combo_paises->currentText();
    // The blocker stops the selection changes below from reaching the handler that sets the
    // country.
    const QSignalBlocker quieto(lista_referencias);
    lista_referencias->clearSelection();
    if (codigo_elegido(m_paises, combo_paises) <= 0) return;
    // Column 1 holds the country, and an exact match keeps a name from selecting rows of countries
    // whose names merely contain it.
    for (QTreeWidgetItem* fila : lista_referencias->findItems(nombre, Qt::MatchExactly, 1)) {
        fila->setSelected(true);
        lista_referencias->scrollToItem(fila);
    }
}

void DialogoReferenciaPais::acepto()
{
    const int cod = codigo_elegido(m_paises, combo_paises);
    if (cod <= 0) {
        util::muestro_mensaje_error(QStringLiteral("Falta seleccionar el pais"));
        return;
    }
    const QString palabra = referencia->text();
    // Nothing typed adds nothing; a word goes only through "Quitar".
    if (palabra.trimmed().isEmpty()) {
        accept();
        return;
    }
    try {
        const workbench::PalabraNueva nueva =
            workbench::examino_palabra(*m_paises, combo_paises->currentText(), palabra);
        // A non-empty rechazo means the word cannot be used, and the dialog stays open with it.
        if (!nueva.rechazo.isEmpty()) {
            util::muestro_mensaje_error(nueva.rechazo);
            return;
        }
        // A non-empty pregunta asks for confirmation with No as the default; any answer but Yes
        // stores nothing and keeps the dialog open.
        if (!nueva.pregunta.isEmpty() &&
            QMessageBox::question(this, QStringLiteral("Referencia en uso"), nueva.pregunta,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        // de_otros comes from examino_palabra and goes to agrego_palabra unchanged.
        workbench::agrego_palabra(*m_paises, cod, palabra, nueva.de_otros);
    } catch (const data::ErrorBaseDatos& e) {
        util::muestro_mensaje_error(e.mensaje());
        return;
    }
    // The dialog closes only after the word was stored or nothing was typed.
    accept();
}

void DialogoReferenciaPais::quito()
{
    const int cod = codigo_elegido(m_paises, combo_paises);
    if (cod <= 0) {
        util::muestro_mensaje_error(QStringLiteral("Falta seleccionar el pais"));
        return;
    }
    try {
        // The word chosen in the list, or the country's only one.
        QString elegida;
        // The current row counts only if it is selected and belongs to the chosen country. For
        // example, a current row for Italia while the list shows Chile leaves elegida empty, and
        // palabra_a_quitar decides from the code alone.
        if (const QTreeWidgetItem* fila = lista_referencias->currentItem();
            fila && fila->isSelected() && fila->text(1) == combo_paises->currentText())
            elegida = fila->text(0);
        QString motivo;
        const QString palabra = workbench::palabra_a_quitar(*m_paises, cod, elegida, motivo);
        if (!motivo.isEmpty()) {
            util::muestro_mensaje_error(motivo);
            return;
        }
        // An empty word with no reason means there is nothing to remove, and no message is shown.
        if (palabra.isEmpty()) return;
        const QString t =
            QStringLiteral("¿Quitar la referencia «%1» de %2?").arg(palabra, combo_paises->currentText());
        // No is the default answer, so anything but Yes keeps the word.
        if (QMessageBox::question(this, QStringLiteral("Quitar referencia"), t,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        workbench::quito_palabra(*m_paises, cod, palabra);
    } catch (const data::ErrorBaseDatos& e) {
        util::muestro_mensaje_error(e.mensaje());
        return;
    }
    referencia->clear();
    // Reloading drops the removed row; the chosen country stays as it was.
    listo();
}

} // namespace app
