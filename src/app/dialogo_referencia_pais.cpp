#include "app/dialogo_referencia_pais.h"

#include "app/dialogos_pais_comun.h"
#include "app/estilo.h"
#include "catalog/paises.h"
#include "data/error_base_datos.h"
#include "util/errores.h"
#include "workbench/contexto.h"
#include "workbench/paises_sueltos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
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
    lista_referencias->setSortingEnabled(true);
    lista_referencias->sortByColumn(0, Qt::AscendingOrder);
    lista_referencias->setStyleSheet(estilo_lista());
    lista_referencias->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto* etiqueta_pais = new QLabel(QStringLiteral("&Pais:"), this);
    auto* etiqueta_referencia = new QLabel(QStringLiteral("&Referencia:"), this);
    referencia = new QLineEdit(this);
    referencia->setObjectName(QStringLiteral("referencia"));
    referencia->setMaxLength(catalog::Paises::kLargoReferencia);
    inicio();
    etiqueta_pais->setBuddy(combo_paises);
    etiqueta_referencia->setBuddy(referencia);
    combo_paises->setMinimumWidth(240);
    combo_paises->setMaximumWidth(QWIDGETSIZE_MAX);
    boton_quitar = new QPushButton(QStringLiteral("&Quitar"), this);
    boton_quitar->setObjectName(QStringLiteral("boton_quitar"));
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
    if (!m_paises) return;
    data::FilasMemoria filas;
    try {
        m_paises->listo_referencias(filas);
        QList<QTreeWidgetItem*> items;
        for (int i = 0; i < filas.Count(); ++i) {
            const QStringList c = filas.Columnas(i);
            items << new QTreeWidgetItem(QStringList{c.value(1), m_paises->doy_nombre(c.value(0).toInt())});
        }
        lista_referencias->addTopLevelItems(items);
    } catch (const data::ErrorBaseDatos& e) {
        util::muestro_mensaje_error(e.mensaje());
    }
}

void DialogoReferenciaPais::muestro_referencia()
{
    // The field takes a new word; the country's words are the list's rows, selected.
    referencia->clear();
    const QString nombre = combo_paises->currentText();
    const QSignalBlocker quieto(lista_referencias);
    lista_referencias->clearSelection();
    if (codigo_elegido(m_paises, combo_paises) <= 0) return;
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
        // Words are compared as the import reads them: case, accents, points and blanks aside.
        const QString plegada = workbench::pais_plegado(palabra);
        for (int i = 0; i < combo_paises->count(); ++i)
            if (combo_paises->itemText(i) != combo_paises->currentText() &&
                workbench::pais_plegado(combo_paises->itemText(i)) == plegada) {
                util::muestro_mensaje_error(
                    QStringLiteral("«%1» se lee como el nombre de %2: no puede indicar %3")
                        .arg(palabra, combo_paises->itemText(i), combo_paises->currentText()));
                return;
            }
        data::FilasMemoria filas;
        m_paises->listo_referencias(filas);
        QStringList de_otros, dichas;
        QMap<int, bool> otros;
        for (int i = 0; i < filas.Count(); ++i) {
            const QStringList c = filas.Columnas(i);
            const int otro = c.value(0).toInt();
            if (otro == cod || workbench::pais_plegado(c.value(1)) != plegada) continue;
            de_otros << c.value(1);
            if (!otros.contains(otro))
                dichas << QStringLiteral("«%1» indica %2").arg(c.value(1), m_paises->doy_nombre(otro));
            otros.insert(otro, true);
        }
        if (!de_otros.isEmpty()) {
            const QString t =
                QStringLiteral("La referencia «%1» se lee como otra ya guardada: %2.\n¿Pasarla a %3?")
                    .arg(palabra, dichas.join(QStringLiteral("; ")), combo_paises->currentText());
            if (QMessageBox::question(this, QStringLiteral("Referencia en uso"), t,
                                      QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::No) != QMessageBox::Yes)
                return;
        }
        m_paises->agrego_referencia(cod, palabra, de_otros);
    } catch (const data::ErrorBaseDatos& e) {
        util::muestro_mensaje_error(e.mensaje());
        return;
    }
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
        QString palabra;
        if (const QTreeWidgetItem* fila = lista_referencias->currentItem();
            fila && fila->isSelected() && fila->text(1) == combo_paises->currentText())
            palabra = fila->text(0);
        if (palabra.isEmpty()) {
            const QStringList propias = m_paises->referencias(cod);
            if (propias.size() > 1) {
                util::muestro_mensaje_error(
                    QStringLiteral("Elija en la lista la referencia que quiere quitar"));
                return;
            }
            palabra = propias.value(0);
        }
        if (palabra.isEmpty()) return;
        const QString t =
            QStringLiteral("¿Quitar la referencia «%1» de %2?").arg(palabra, combo_paises->currentText());
        if (QMessageBox::question(this, QStringLiteral("Quitar referencia"), t,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        m_paises->quito_referencia(cod, palabra);
    } catch (const data::ErrorBaseDatos& e) {
        util::muestro_mensaje_error(e.mensaje());
        return;
    }
    referencia->clear();
    listo();
}

} // namespace app
