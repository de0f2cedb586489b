#include "app/ventana_errores.h"

#include "app/ventana_importacion.h"
#include "workbench/importador.h"
#include "workbook/escritura.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace app
{

VentanaErrores::VentanaErrores(const QString& factura, const QVector<workbench::FilaError>& filas,
                               QWidget* parent)
    : QDialog(parent), m_filas(filas)
{
    setObjectName(QStringLiteral("ventana_errores"));
    setWindowTitle(QStringLiteral("Errores de la factura %1").arg(factura));
    auto* lay = new QVBoxLayout(this);
    auto* resumen =
        new QLabel(filas.isEmpty() ? QStringLiteral("La factura no tiene líneas con problemas.")
                                   : QStringLiteral("%1 líneas con problemas. Ctrl+C copia las "
                                                    "filas elegidas; un clic en un título ordena.")
                                         .arg(filas.size()),
                   this);
    lay->addWidget(resumen);
    const QStringList titulos = workbench::titulos_errores();
    m_tabla = new QTableWidget(int(filas.size()), int(titulos.size()), this);
    m_tabla->setObjectName(QStringLiteral("tabla_errores"));
    m_tabla->setHorizontalHeaderLabels(titulos);
    m_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tabla->verticalHeader()->setVisible(false);
    const QVector<QStringList> textos = workbench::como_texto(filas, false);
    for (int r = 0; r < textos.size(); ++r)
        for (int c = 0; c < textos[r].size(); ++c) {
            auto* item = new QTableWidgetItem;
            // The row sorts as a number, the rest as text.
            if (c == 1)
                item->setData(Qt::DisplayRole, filas[r].fila);
            else
                item->setText(textos[r][c]);
            m_tabla->setItem(r, c, item);
        }
    m_tabla->setSortingEnabled(true);
    m_tabla->sortByColumn(1, Qt::AscendingOrder);
    m_tabla->resizeColumnsToContents();
    m_tabla->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(m_tabla);

    auto* botones = new QDialogButtonBox(this);
    QPushButton* copiar = botones->addButton(QStringLiteral("&Copiar"), QDialogButtonBox::ActionRole);
    copiar->setObjectName(QStringLiteral("boton_copiar"));
    QPushButton* exportar = botones->addButton(QStringLiteral("&Exportar…"), QDialogButtonBox::ActionRole);
    exportar->setObjectName(QStringLiteral("boton_exportar"));
    botones->addButton(QStringLiteral("Ce&rrar"), QDialogButtonBox::RejectRole);
    connect(copiar, &QPushButton::clicked, this, &VentanaErrores::copio);
    connect(exportar, &QPushButton::clicked, this, &VentanaErrores::pido_archivo);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(botones);
    // The table's own Ctrl+C copies one cell: the whole rows are wanted.
    m_tabla->installEventFilter(this);
    resize(1050, 360);
}

QString VentanaErrores::texto_seleccion() const
{
    QSet<int> elegidas;
    for (const QModelIndex& i : m_tabla->selectionModel()->selectedRows())
        elegidas.insert(i.row());
    QVector<QStringList> filas{workbench::titulos_errores()};
    for (int r = 0; r < m_tabla->rowCount(); ++r) {
        if (!elegidas.isEmpty() && !elegidas.contains(r)) continue;
        QStringList fila;
        for (int c = 0; c < m_tabla->columnCount(); ++c)
            fila << m_tabla->item(r, c)->text();
        filas << fila;
    }
    return QString::fromUtf8(workbook::texto_separado(filas, QLatin1Char('\t'), false));
}

bool VentanaErrores::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == m_tabla && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(e)->matches(QKeySequence::Copy)) {
        if (e->type() == QEvent::KeyPress) copio();
        e->accept();
        return true;
    }
    return QDialog::eventFilter(objeto, e);
}

void VentanaErrores::copio()
{
    QApplication::clipboard()->setText(texto_seleccion());
}

QString VentanaErrores::exporto(const QString& path)
{
    try {
        workbench::exporto_errores(path, m_filas);
    } catch (const workbench::ErrorImportacion& e) {
        return e.mensaje();
    }
    return {};
}

void VentanaErrores::pido_archivo()
{
    const QString xlsx = QStringLiteral("Libro de Excel (*.xlsx)");
    const QString csv = QStringLiteral("Texto separado por punto y coma (*.csv)");
    QString filtro;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar la lista de errores"),
                                                QStringLiteral("errores.xlsx"),
                                                xlsx + QStringLiteral(";;") + csv, &filtro);
    if (path.isEmpty()) return;
    const QString sufijo = QFileInfo(path).suffix().toLower();
    if (sufijo != QLatin1String("xlsx") && sufijo != QLatin1String("csv"))
        path += filtro == csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    if (const QString e = exporto(path); !e.isEmpty()) error_box(this, e);
}

} // namespace app
