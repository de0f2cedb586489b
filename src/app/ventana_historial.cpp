/*
 * Lists past imports in a table, filtered by supplier and by optional from and to dates. Any
 * filter change calls actualizo, which asks Historial for the matching Ingreso records, rewrites
 * the table and keeps each row's invoice code in its code cell. Selecting a row enables "Deshacer
 * ingreso": deshago builds an undo plan, asks the plan's own question, applies the plan, lists
 * again and emits deshecho with the invoice code. The listing and the undo each open a fresh
 * Historial on the context's dua connection.
 */
#include "app/ventana_historial.h"

#include "app/pantalla.h"
#include "app/ventana_importacion.h"
#include "data/listas.h"
#include "workbench/contexto.h"
#include "workbench/historial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace app
{

namespace
{

// The index of "Código" in the titles (0 Fecha, 1 Usuario, 2 Proveedor, 3 Factura, 4 Código).
// actualizo stores the invoice code in this column and factura_elegida reads it back, so the
// titles and both methods must stay in step.
constexpr int kColumnaCodigo = 4;

} // namespace

VentanaHistorial::VentanaHistorial(workbench::Contexto& contexto, QWidget* parent)
    : QDialog(parent), m_contexto(contexto)
{
    setObjectName(QStringLiteral("ventana_historial"));
    setWindowTitle(QStringLiteral("Historial de ingresos"));
    auto* lay = new QVBoxLayout(this);
    auto* filtros = new QHBoxLayout;
    auto* etiqueta_proveedor = new QLabel(QStringLiteral("&Proveedor:"), this);
    filtros->addWidget(etiqueta_proveedor);
    m_proveedor = new QComboBox(this);
    etiqueta_proveedor->setBuddy(m_proveedor);
    m_proveedor->setObjectName(QStringLiteral("filtro_proveedor"));
    m_proveedor->addItem(QStringLiteral("Todos"), 0);
    // A long supplier name does not widen the window past a small screen.
    m_proveedor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_proveedor->setMinimumContentsLength(16);
    workbench::ListasPrincipales listas;
    try {
        listas = workbench::cargo_listas(contexto.catalogos());
    } catch (const std::exception&) {
        // Without the list the history is still shown, unfiltered.
    }
    for (const data::Opcion& p : listas.proveedores)
        m_proveedor->addItem(p.texto, p.codigo.toInt());
    filtros->addWidget(m_proveedor, 1);
    // Builds one optional date bound. Its check box enables the date edit, and both ticking the
    // box and changing the date list again. The edit starts on today's date and disabled.
    const auto fecha = [&](const QString& rotulo, const char* nombre, QCheckBox*& con, QDateEdit*& edit) {
        con = new QCheckBox(rotulo, this);
        edit = new QDateEdit(QDate::currentDate(), this);
        edit->setObjectName(QLatin1String(nombre));
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        edit->setCalendarPopup(true);
        edit->setEnabled(false);
        connect(con, &QCheckBox::toggled, edit, &QWidget::setEnabled);
        connect(con, &QCheckBox::toggled, this, &VentanaHistorial::actualizo);
        connect(edit, &QDateEdit::dateChanged, this, &VentanaHistorial::actualizo);
        filtros->addWidget(con);
        filtros->addWidget(edit);
    };
    fecha(QStringLiteral("De&sde"), "filtro_desde", m_con_desde, m_desde);
    fecha(QStringLiteral("&Hasta"), "filtro_hasta", m_con_hasta, m_hasta);
    lay->addLayout(filtros);
    // Connected only after the combo is filled, so adding the items does not trigger a listing.
    connect(m_proveedor, &QComboBox::currentIndexChanged, this, &VentanaHistorial::actualizo);

    const QStringList titulos{
        QStringLiteral("Fecha"),   QStringLiteral("Usuario"), QStringLiteral("Proveedor"),
        QStringLiteral("Factura"), QStringLiteral("Código"),  QStringLiteral("Archivo"),
        QStringLiteral("Hoja"),    QStringLiteral("Líneas"),  QStringLiteral("Mercaderías creadas")};
    m_tabla = new QTableWidget(0, int(titulos.size()), this);
    m_tabla->setObjectName(QStringLiteral("tabla_historial"));
    m_tabla->setHorizontalHeaderLabels(titulos);
    m_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabla->verticalHeader()->setVisible(false);
    m_tabla->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(m_tabla);
    m_estado = new QLabel(this);
    m_estado->setObjectName(QStringLiteral("estado_historial"));
    m_estado->setWordWrap(true);
    lay->addWidget(m_estado);

    auto* botones = new QDialogButtonBox(this);
    m_deshacer = botones->addButton(QStringLiteral("&Deshacer ingreso…"), QDialogButtonBox::ActionRole);
    m_deshacer->setObjectName(QStringLiteral("boton_deshacer"));
    m_deshacer->setEnabled(false);
    botones->addButton(QStringLiteral("Ce&rrar"), QDialogButtonBox::RejectRole);
    connect(m_deshacer, &QPushButton::clicked, this, &VentanaHistorial::deshago);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The button follows the selection: it is enabled only while the selected row has a code above
    // 0.
    connect(m_tabla, &QTableWidget::itemSelectionChanged, this,
            [this] { m_deshacer->setEnabled(factura_elegida() > 0); });
    lay->addWidget(botones);
    resize(1100, 480);
    ajusto_a_pantalla(this);
    // The first listing comes last, because actualizo reads the filters, the table and the label
    // built above.
    actualizo();
}

void VentanaHistorial::actualizo()
{
    // Emptied first, so a failed query leaves no old rows under the error text.
    m_tabla->setRowCount(0);
    QVector<workbench::Ingreso> ingresos;
    try {
        // An unticked box passes a null QDate for that bound.
        ingresos = workbench::Historial(m_contexto.dua())
                       .listo(m_proveedor->currentData().toInt(),
                              m_con_desde->isChecked() ? m_desde->date() : QDate(),
                              m_con_hasta->isChecked() ? m_hasta->date() : QDate());
    } catch (const workbench::ErrorImportacion& e) {
        m_estado->setText(e.mensaje());
        return;
    }
    m_tabla->setRowCount(int(ingresos.size()));
    for (int r = 0; r < ingresos.size(); ++r) {
        const workbench::Ingreso& i = ingresos[r];
        const QStringList textos{i.fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                                 i.usuario,
                                 i.nombre_proveedor,
                                 i.numero,
                                 QString::number(i.factura),
                                 i.archivo,
                                 i.hoja,
                                 QString::number(i.lineas),
                                 QString::number(i.mercaderias_creadas)};
        for (int c = 0; c < textos.size(); ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            // The code is also stored as an int under UserRole, so factura_elegida does not parse
            // the text.
            if (c == kColumnaCodigo) item->setData(Qt::UserRole, i.factura);
            // The file column's tooltip gives the stored SHA-256 of the workbook.
            if (c == 5) item->setToolTip(QStringLiteral("SHA-256 %1").arg(i.hash));
            m_tabla->setItem(r, c, item);
        }
    }
    m_tabla->resizeColumnsToContents();
    m_estado->setText(ingresos.isEmpty() ? QStringLiteral("No hay ingresos con estos filtros.")
                      : ingresos.size() == 1
                          ? QStringLiteral("1 ingreso.")
                          : QStringLiteral("%1 ingresos, el más reciente primero.").arg(ingresos.size()));
    // New rows come unselected, so undo waits for a new choice.
    m_deshacer->setEnabled(false);
}

int VentanaHistorial::factura_elegida() const
{
    const QList<QTableWidgetItem*> elegidos = m_tabla->selectedItems();
    for (QTableWidgetItem* i : elegidos)
        if (i->column() == kColumnaCodigo) return i->data(Qt::UserRole).toInt();
    return 0;
}

void VentanaHistorial::deshago()
{
    const int factura = factura_elegida();
    // With no row selected the code is 0 and nothing happens.
    if (factura <= 0) return;
    workbench::Historial h(m_contexto.dua());
    try {
        // The plan is built before the question so the question can name what the undo removes. No
        // is the default answer.
        const workbench::PlanDeshacer plan = h.planeo(factura);
        if (QMessageBox::question(this, QStringLiteral("Deshacer ingreso"), plan.pregunta(),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        h.deshago(plan);
        // Listed again before the status is set, because actualizo writes its own count into the
        // same label.
        actualizo();
        m_estado->setText(plan.hecho());
        // Emitted only after the undo succeeded and the list was refreshed.
        Q_EMIT deshecho(factura);
    } catch (const workbench::ErrorImportacion& e) {
        // A failure in planning or in undoing is shown here, and deshecho is not emitted.
        error_box(this, e.mensaje());
    }
}

} // namespace app
