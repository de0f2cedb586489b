#pragma once
// The error list of an invoice page: one row per line with a problem, sortable by any column,
// copied with Ctrl+C as tab-separated text and exported to .xlsx or .csv for the supplier.
#include "workbench/lista_errores.h"

#include <QDialog>

class QTableWidget;

namespace app
{

class VentanaErrores : public QDialog
{
    Q_OBJECT
public:
    VentanaErrores(const QString& factura, const QVector<workbench::FilaError>& filas,
                   QWidget* parent = nullptr);

    // The selected rows (every row when none is) with the titles, as tab-separated text, as shown;
    // without the suggestions, which are not for the supplier.
    QString texto_seleccion() const;
    // Writes the list to path (.xlsx or .csv); the reason when it could not.
    QString exporto(const QString& path);

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void copio();
    void pido_archivo();

    QVector<workbench::FilaError> m_filas;
    QTableWidget* m_tabla = nullptr;
};

} // namespace app
