#pragma once
// The lines of one imported invoice as a table: one row per line, in the invoice's order, read from
// the lines themselves whenever the view asks.
#include "workbench/importacion.h"

#include <QAbstractTableModel>
#include <QVector>

namespace app
{

// The columns of an invoice page's list, in the order workbench::columnas_item gives them; EnElPdf
// only for an invoice read from a PDF.
enum class ColumnaLinea { Orden, Codigo, Ncm, Descripcion, Origen, Mercosur, Cantidad, Valor, Dni, EnElPdf };

// A column's caption, the width it starts at and whether its figures are aligned to the right.
struct DatosColumna {
    const char* titulo;
    int ancho;
    bool a_la_derecha = false;
};
const DatosColumna& datos_columna(ColumnaLinea c);

class ModeloLineas : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The invoice outlives the model (the page that holds both goes before the import).
    explicit ModeloLineas(const workbench::FacturaImportada& factura, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The text of every column, the status icon in the first, every problem of the line as the
    // tooltip of the whole row, figures to the right.
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

    // The index of a row's cell in a column.
    QModelIndex indice(int fila, ColumnaLinea c) const { return index(fila, int(c)); }
    // These lines changed (a position or an origin corrected, a save): the view reads their rows
    // again.
    void cambiaron(const QVector<int>& lineas);

private:
    const workbench::FacturaImportada& m_factura;
    // A PDF has no rows of its own to look up: a column says where each line is in it.
    const bool m_con_pdf;
};

} // namespace app
