/*
 * Shows one imported invoice as a page: a header row with the editable date, line count and value
 * total, a state label and the "Ingresar" and "Errores" buttons; warning labels; and a lines view
 * over a ModeloLineas of the invoice. The page keeps a reference to the
 * workbench::FacturaImportada it is given and writes back to it only in sigo_deshecho. The owner
 * tells it when lines change (cambiaron, cambiaron_todas) and when to recompute its buttons
 * (habilito_botones); lista_para_ingresar just reports the resulting "Ingresar" state. pestana
 * reads the same states in a fixed order: undone, already stored, ready, with errors.
 */
#include "app/pagina_factura.h"

#include "app/estilo.h"
#include "app/iconos_estado.h"
#include "app/modelo_lineas.h"
#include "util/textos.h"
#include "workbench/historial.h"
#include "workbench/reglas.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace app
{

namespace
{

// Shared by the state label, the "Ingresar" tooltip and the tab text of an undone page.
QString texto_deshecha()
{
    return QStringLiteral("Ingreso deshecho: vuelva a Procesar");
}

const QString& estilo_aviso()
{
    static const QString estilo = QStringLiteral("QLabel { color: #9c5700; font-weight: bold; }");
    return estilo;
}

} // namespace

// menu_lineas is passed in and only popped up over the lines here.
PaginaFactura::PaginaFactura(workbench::FacturaImportada& factura, QMenu* menu_lineas, QWidget* parent)
    : QWidget(parent), m_factura(factura)
{
    setObjectName(QStringLiteral("pagina"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(creo_cabecera());
    creo_avisos(lay);
    lay->addWidget(creo_lineas(menu_lineas), 1);
}

// The date, the line count and total, the page's state and its two buttons, in one row.
QWidget* PaginaFactura::creo_cabecera()
{
    auto* pan = new QFrame(this);
    auto* fila = new QHBoxLayout(pan);
    fila->setContentsMargins(24, 6, 8, 6);
    fila->setSpacing(8);
    auto* lbl = new QLabel(QStringLiteral("&Fecha:"), pan);
    m_fecha = new QLineEdit(pan);
    m_fecha->setObjectName(QStringLiteral("fecha"));
    m_fecha->setInputMask(QStringLiteral("00/00/0000;_"));
    m_fecha->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Fits a sample one character longer than a full date, plus 12 px for the frame.
    m_fecha->setFixedWidth(m_fecha->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    lbl->setBuddy(m_fecha);
    // What the clerk checks against the paper invoice.
    double total = 0;
    // Lines valued 10.5 and 4.25 give a total of 14.75, shown with two decimals in the default
    // locale; an invoice with no lines shows 0.
    for (int i = 0; i < m_factura.lineas.Count(); ++i)
        total += m_factura.lineas.get_item(i).valor;
    auto* resumen = new QLabel(
        QStringLiteral("%1, valor total %2")
            .arg(util::cuento(m_factura.lineas.Count(), QStringLiteral("línea"), QStringLiteral("líneas")),
                 QLocale().toString(total, 'f', 2)),
        pan);
    resumen->setObjectName(QStringLiteral("resumen"));
    resumen->setMinimumWidth(0);
    // With an Ignored width, a long summary is cut instead of widening the window.
    resumen->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_estado = new QLabel(pan);
    m_estado->setObjectName(QStringLiteral("estado_factura"));
    m_boton_ingresar = new QPushButton(QStringLiteral("&Ingresar"), pan);
    m_boton_ingresar->setObjectName(QStringLiteral("boton_ingresar"));
    connect(m_boton_ingresar, &QPushButton::clicked, this, &PaginaFactura::ingresar);
    m_boton_errores = new QPushButton(QStringLiteral("&Errores"), pan);
    m_boton_errores->setObjectName(QStringLiteral("boton_errores"));
    connect(m_boton_errores, &QPushButton::clicked, this, &PaginaFactura::errores);
    fila->addWidget(lbl);
    fila->addWidget(m_fecha);
    fila->addSpacing(12);
    fila->addWidget(resumen, 1);
    fila->addWidget(m_estado);
    fila->addWidget(m_boton_ingresar);
    fila->addWidget(m_boton_errores);
    return pan;
}

// What the clerk must know before saving, above the lines.
void PaginaFactura::creo_avisos(QVBoxLayout* lay)
{
    const auto aviso = [&](const QString& texto, const char* nombre) {
        // An empty text creates no label at all, so later lookups by object name may find nothing.
        if (texto.isEmpty()) return;
        auto* l = new QLabel(texto, this);
        l->setObjectName(QLatin1String(nombre));
        l->setWordWrap(true);
        l->setContentsMargins(24, 2, 8, 4);
        l->setStyleSheet(estilo_aviso());
        lay->addWidget(l);
    };
    aviso(workbench::texto_filas_no_leidas(m_factura), "filas_no_leidas");
    aviso(workbench::texto_ya_ingresada(m_factura), "ya_ingresada");
    aviso(workbench::texto_descripciones_recortadas(m_factura), "descripciones_recortadas");
}

QTreeView* PaginaFactura::creo_lineas(QMenu* menu_lineas)
{
    auto* lv = new QTreeView(this);
    m_lineas = lv;
    // The model is parented to the view and is deleted with it.
    m_modelo = new ModeloLineas(m_factura, lv);
    lv->setObjectName(QStringLiteral("lineas"));
    lv->setModel(m_modelo);
    lv->setRootIsDecorated(false);
    lv->setUniformRowHeights(true);
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setAllColumnsShowFocus(true);
    lv->setIconSize(QSize(16, 16));
    lv->setStyleSheet(estilo_lista());
    for (int k = 0; k < m_modelo->columnCount(); ++k)
        lv->setColumnWidth(k, datos_columna(ColumnaLinea(k)).ancho);
    // The description takes what the window gives; the generic name keeps a readable width.
    lv->header()->setStretchLastSection(false);
    lv->header()->setSectionResizeMode(int(ColumnaLinea::Descripcion), QHeaderView::Stretch);
    lv->header()->setMinimumSectionSize(40);
    // The line numbers, positions and figures show whole, however many and however large.
    for (ColumnaLinea c :
         {ColumnaLinea::Orden, ColumnaLinea::Ncm, ColumnaLinea::Cantidad, ColumnaLinea::Valor})
        ajusto_a_textos(lv, int(c), datos_columna(c).ancho);
    // Only sized when the model has that column.
    if (m_modelo->columnCount() > int(ColumnaLinea::EnElPdf))
        lv->resizeColumnToContents(int(ColumnaLinea::EnElPdf));
    lv->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lv, &QTreeView::customContextMenuRequested, this,
            [lv, menu_lineas](const QPoint& pos) { menu_lineas->exec(lv->viewport()->mapToGlobal(pos)); });
    return lv;
}

QString PaginaFactura::fecha() const
{
    return m_fecha->text();
}

QVector<int> PaginaFactura::lineas_elegidas() const
{
    QVector<int> out;
    for (const QModelIndex& i : m_lineas->selectionModel()->selectedRows())
        out << i.row();
    // selectedRows follows the order of selection, so rows are sorted ascending here.
    std::sort(out.begin(), out.end());
    return out;
}

void PaginaFactura::cambiaron(const QVector<int>& lineas)
{
    m_modelo->cambiaron(lineas);
}

void PaginaFactura::cambiaron_todas()
{
    QVector<int> todas(m_factura.lineas.Count());
    // Rows 0 to n-1, one for each line of the invoice.
    std::iota(todas.begin(), todas.end(), 0);
    m_modelo->cambiaron(todas);
}

void PaginaFactura::habilito_botones(const QString& motivo_ventana)
{
    const workbench::EstadoBotones b = workbench::habilito_botones(m_factura);
    m_boton_errores->setEnabled(b.errores);
    // A page is saved only under the supplier it was checked against, with a currency, and not
    // after its import was undone; the page says why "Ingresar" is off.
    QString motivo;
    // A stored invoice gets no motive, and its state label keeps the text muestro_guardada set;
    // only the warning style is removed.
    if (!m_factura.existe) {
        if (m_deshecha) {
            motivo = texto_deshecha();
        } else if (!b.ingresar) {
            int bloqueadas = 0;
            for (int i = 0; i < m_factura.lineas.Count(); ++i)
                bloqueadas += m_factura.lineas.get_item(i).estado == workbench::EstadoLinea::Error;
            motivo =
                bloqueadas > 0
                    ? QStringLiteral("%1 con errores")
                          .arg(util::cuento(bloqueadas, QStringLiteral("línea"), QStringLiteral("líneas")))
                    : QString();
        } else {
            // With the rules met, the window's own reason, if any, is what keeps the button off.
            motivo = motivo_ventana;
        }
        m_estado->setText(motivo);
        m_estado->setStyleSheet(estilo_aviso());
    } else {
        m_estado->setStyleSheet(QString());
    }
    // The button needs the rules met, no motive, and an invoice not yet stored.
    m_boton_ingresar->setEnabled(b.ingresar && motivo.isEmpty() && !m_factura.existe);
    m_boton_ingresar->setToolTip(motivo);
}

bool PaginaFactura::lista_para_ingresar() const
{
    return m_boton_ingresar->isEnabled();
}

PaginaFactura::Pestana PaginaFactura::pestana() const
{
    // Undone is checked first, so an undone page never reports ready or stored.
    if (m_deshecha) return {icono_estado(workbench::EstadoLinea::Advertencia), texto_deshecha()};
    if (m_factura.existe)
        return {style()->standardIcon(QStyle::SP_DialogSaveButton),
                QStringLiteral("Ya está en la base de datos")};
    if (workbench::habilito_botones(m_factura).ingresar)
        return {icono_estado(workbench::EstadoLinea::Conocida), QStringLiteral("Lista para ingresar")};
    return {icono_estado(workbench::EstadoLinea::Error), QStringLiteral("Con errores: no puede ingresarse")};
}

void PaginaFactura::muestro_guardada(const QDate& fecha)
{
    // A stored invoice is shown as it was saved and is no longer corrected here.
    if (fecha.isValid() && fecha.year() > 1900)
        m_fecha->setText(fecha.toString(QStringLiteral("dd/MM/yyyy")));
    m_fecha->setReadOnly(true);
    m_boton_ingresar->setEnabled(false);
    m_estado->setText(m_factura.codigo_guardado > 0
                          ? QStringLiteral("Ingresada, código %1").arg(m_factura.codigo_guardado)
                          : QStringLiteral("Ya está en la base de datos"));
}

bool PaginaFactura::sigo_deshecho(int codigo)
{
    // The already-imported warning is dropped when its code matches, even on a page that is not
    // the stored invoice.
    if (m_factura.ya_ingresada_factura == codigo) {
        m_factura.ya_ingresada_factura = 0;
        if (auto* aviso = findChild<QLabel*>(QStringLiteral("ya_ingresada"))) aviso->hide();
    }
    // Returns true only for the page whose stored code is the one undone; that page becomes
    // editable again and shows the undone text.
    if (!m_factura.existe || m_factura.codigo_guardado != codigo) return false;
    m_factura.existe = false;
    m_factura.codigo_guardado = 0;
    m_deshecha = true;
    m_fecha->setReadOnly(false);
    m_estado->setText(texto_deshecha());
    return true;
}

} // namespace app
