/*
 * Gives the lists a shared look: one style sheet draws the grid lines and the selection, and
 * column widths are computed from the model's texts.
 */
#include "app/estilo.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace app
{

QString estilo_lista()
{
    return QStringLiteral(
        "QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"
        "QTreeView::item:selected, QTreeView::item:selected:!active {"
        " background-color: palette(highlight); color: palette(highlighted-text); }");
}

void ajusto_a_textos(QTreeView* lista, int columna, int minimo)
{
    const QAbstractItemModel* modelo = lista->model();
    const QFontMetrics fm = lista->fontMetrics();
    int texto = fm.horizontalAdvance(modelo->headerData(columna, Qt::Horizontal).toString());
    bool con_icono = false;
    for (int i = 0; i < modelo->rowCount(); ++i) {
        const QModelIndex celda = modelo->index(i, columna);
        texto = std::max(texto, fm.horizontalAdvance(celda.data().toString()));
        con_icono = con_icono || !celda.data(Qt::DecorationRole).value<QIcon>().isNull();
    }
    // The item's margins on each side, the grid line and the header's sort arrow.
    const int margen = 2 * (lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1);
    const int icono = con_icono ? lista->iconSize().width() + margen : 0;
    // The width is the widest of the header and cell texts, plus an icon slot when any cell of the
    // column has an icon, plus two margins and 12. With a focus-frame margin of 2, margen is 6, so
    // a 100-pixel text with a 16-pixel icon gives 100 + 22 + 12 + 12 = 146, raised to minimo when
    // that is larger.
    lista->setColumnWidth(columna, std::max(minimo, texto + icono + 2 * margen + 12));
}

} // namespace app
