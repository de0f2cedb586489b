/*
 * Shows the problem rows of one invoice in a read-only table with whole-row selection. The
 * constructor fills the table from the FilaError list through como_texto, adds each suggested
 * position in an extra last column, and sorts the rows by line. Ctrl+C, caught by the event filter
 * on the table, and the "Copiar" button both put texto_seleccion on the clipboard. "Exportar…"
 * asks for a path and writes the kept FilaError list through exporto_errores, and a failure is
 * reported in an error box with details.
 */
#include "app/ventana_errores.h"

#include "app/pantalla.h"
#include "app/reporte_ventanas.h"
#include "app/ventana_importacion.h"
#include "report/impresion_arancel.h"
#include "util/errores.h"
#include "util/textos.h"
#include "workbench/importador.h"
#include "workbook/escritura.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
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
    QSet<int> lineas;
    for (const workbench::FilaError& e : filas)
        lineas.insert(e.fila);
    auto* resumen = new QLabel(
        filas.isEmpty()
            ? QStringLiteral("La factura no tiene líneas con problemas.")
            : QStringLiteral("%1 en %2. Ctrl+C copia las filas elegidas; un clic en un título ordena.")
                  .arg(util::cuento(filas.size(), QStringLiteral("problema"), QStringLiteral("problemas")),
                       util::cuento(lineas.size(), QStringLiteral("línea"), QStringLiteral("líneas"))),
        this);
    resumen->setWordWrap(true);
    lay->addWidget(resumen);
    // The suggested positions in a last column of their own, for the clerk only.
    const QStringList titulos = workbench::titulos_errores() << QStringLiteral("Sugerencia");
    // The column count includes "Sugerencia", so that column's index is titulos.size() - 1.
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
    // Filled in its own loop because como_texto gives only the titulos_errores columns.
    for (int r = 0; r < filas.size(); ++r)
        m_tabla->setItem(r, int(titulos.size()) - 1, new QTableWidgetItem(filas[r].sugerida));
    // Sorting is turned on only after every item is set, because with sorting on, setItem can move
    // rows while they are still being filled.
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
    ajusto_a_pantalla(this);
}

QString VentanaErrores::texto_seleccion() const
{
    // selectedRows gives one index per fully selected row. Rows are taken by their current
    // position, so the copied text follows the order on screen after a sort.
    QSet<int> elegidas;
    for (const QModelIndex& i : m_tabla->selectionModel()->selectedRows())
        elegidas.insert(i.row());
    // The titles form the first row. Each row copies only as many columns as titulos_errores has,
    // which leaves out "Sugerencia".
    QVector<QStringList> filas{workbench::titulos_errores()};
    for (int r = 0; r < m_tabla->rowCount(); ++r) {
        // With nothing selected, no row is skipped and every row is copied.
        if (!elegidas.isEmpty() && !elegidas.contains(r)) continue;
        QStringList fila;
        for (int c = 0; c < filas.first().size(); ++c)
            fila << m_tabla->item(r, c)->text();
        filas << fila;
    }
    return QString::fromUtf8(workbook::texto_separado(filas, QLatin1Char('\t'), false));
}

bool VentanaErrores::eventFilter(QObject* objeto, QEvent* e)
{
    // Accepting ShortcutOverride keeps any window shortcut from taking Ctrl+C, so the key reaches
    // the table as a KeyPress. Only the KeyPress copies, so one press copies once. Returning true
    // keeps the table's own one-cell copy from running.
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
        // Writes the list kept from the constructor, not the table, so sorting and selection do
        // not change the file.
        workbench::exporto_errores(path, m_filas);
    } catch (const workbench::ErrorImportacion& e) {
        return e.mensaje();
    }
    // An empty string means the file was written.
    return {};
}

void VentanaErrores::pido_archivo()
{
    const QString xlsx = QStringLiteral("Libro de Excel (*.xlsx)");
    const QString csv = QStringLiteral("Texto separado por punto y coma (*.csv)");
    QString filtro;
    // Where the clerk keeps documents (as the tariff print proposes), never the program's own folder.
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Exportar la lista de errores"),
        QDir(report::carpeta_propuesta()).filePath(QStringLiteral("errores.xlsx")),
        xlsx + QStringLiteral(";;") + csv, &filtro);
    if (path.isEmpty()) return;
    // A path without .xlsx or .csv gets the extension of the chosen filter. For example, "errores"
    // with the CSV filter becomes "errores.csv", and "lista.txt" with the Excel filter becomes
    // "lista.txt.xlsx".
    const QString sufijo = QFileInfo(path).suffix().toLower();
    if (sufijo != QLatin1String("xlsx") && sufijo != QLatin1String("csv"))
        path += filtro == csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    // On failure the message names the path and gives a plain reason, with the raw message as the
    // detail.
    if (const QString e = exporto(path); !e.isEmpty())
        error_con_detalles(this,
                           QStringLiteral("No se pudo guardar la lista en «%1»: %2. Elija otra carpeta.")
                               .arg(QDir::toNativeSeparators(path),
                                    util::motivo_llano(e, QStringLiteral("no se pudo escribir el archivo"))),
                           e);
}

} // namespace app
