/*
 * Presents an imported invoice's lines to a Qt view as a table, reading each cell from the invoice
 * whenever it is asked rather than holding copies. A static table fixes each column's caption,
 * starting width and alignment. The last column, the place in the PDF, counts only when the first
 * line has one, and this is decided once at construction. data turns each role into text, the
 * status icon, the problems tooltip or right alignment, and cambiaron tells views to read a span
 * of rows again.
 */
#include "app/modelo_lineas.h"

#include "app/iconos_estado.h"
#include "workbench/reglas.h"

#include <algorithm>
#include <array>

namespace app
{

const DatosColumna& datos_columna(ColumnaLinea c)
{
    // Entries follow ColumnaLinea's order, so a column's enum value is its index here; at() throws
    // for a value past the tenth entry.
    static const std::array<DatosColumna, 10> columnas{{{"Ord.", 50},
                                                        {"Codigo", 100},
                                                        {"N.C.M.", 90},
                                                        {"Descripcion", 220},
                                                        {"Origen", 140},
                                                        {"Merc.", 40},
                                                        {"Cantidad", 70, true},
                                                        {"Valor", 70, true},
                                                        {"DNI", 160},
                                                        {"En el PDF", 120}}};
    return columnas.at(size_t(c));
}

ModeloLineas::ModeloLineas(const workbench::FacturaImportada& factura, QObject* parent)
    : QAbstractTableModel(parent), m_factura(factura),
      m_con_pdf(factura.lineas.Count() > 0 && !factura.lineas.get_item(0).donde.isEmpty())
{
}

int ModeloLineas::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_factura.lineas.Count();
}

int ModeloLineas::columnCount(const QModelIndex& parent) const
{
    // Example: with a PDF, EnElPdf is 9, giving 10 columns; without one, Dni is 8, giving 9
    // columns.
    return parent.isValid() ? 0 : int(m_con_pdf ? ColumnaLinea::EnElPdf : ColumnaLinea::Dni) + 1;
}

QVariant ModeloLineas::data(const QModelIndex& indice, int rol) const
{
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid)) return {};
    const int fila = indice.row();
    const auto columna = ColumnaLinea(indice.column());
    const workbench::LineaImportada& linea = m_factura.lineas.get_item(fila);
    switch (rol) {
    case Qt::DisplayRole:
        return columna == ColumnaLinea::EnElPdf
                   ? linea.donde
                   : workbench::columnas_item(fila, linea).value(indice.column());
    case Qt::DecorationRole:
        if (columna == ColumnaLinea::Orden) return icono_estado(linea.estado);
        break;
    case Qt::ToolTipRole:
        // An empty text means the line has no problems and gets no tooltip; otherwise every column
        // of the row shows the same text.
        if (const QString problemas = workbench::texto_problemas(linea); !problemas.isEmpty())
            return problemas;
        break;
    case Qt::TextAlignmentRole:
        if (datos_columna(columna).a_la_derecha) return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return {};
}

QVariant ModeloLineas::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    // Only horizontal sections within the current column count have captions, so the PDF caption
    // never shows for an invoice without one.
    if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= columnCount()) return {};
    const DatosColumna& c = datos_columna(ColumnaLinea(seccion));
    if (rol == Qt::DisplayRole) return QString::fromUtf8(c.titulo);
    if (rol == Qt::TextAlignmentRole && c.a_la_derecha) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void ModeloLineas::cambiaron(const QVector<int>& lineas)
{
    if (lineas.isEmpty()) return;
    // One dataChanged spans from the smallest to the largest line given, across all columns, so
    // unchanged rows in between are read again too: {7, 2, 5} refreshes rows 2 to 7.
    const auto [menor, mayor] = std::minmax_element(lineas.begin(), lineas.end());
    Q_EMIT dataChanged(index(*menor, 0), index(*mayor, columnCount() - 1));
}

} // namespace app
