#pragma once
// "Historial": the invoices imported, newest first, filtered by supplier and date, and "Deshacer
// ingreso" on one of them after a confirmation that names what goes.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace workbench
{
class Contexto;
}

namespace app
{

class VentanaHistorial : public QDialog
{
    Q_OBJECT
public:
    // Works on the run's context, which outlives it.
    explicit VentanaHistorial(workbench::Contexto& contexto, QWidget* parent = nullptr);

    // Lists the history again with the filters as they are.
    void actualizo();
    // The invoice code of the selected row; 0 when none.
    int factura_elegida() const;
    // "Deshacer ingreso" on the selected row.
    void deshago();

Q_SIGNALS:
    // An import was undone: its invoice's code.
    void deshecho(int factura);

private:
    workbench::Contexto& m_contexto;
    QComboBox* m_proveedor = nullptr;
    QCheckBox* m_con_desde = nullptr;
    QDateEdit* m_desde = nullptr;
    QCheckBox* m_con_hasta = nullptr;
    QDateEdit* m_hasta = nullptr;
    QTableWidget* m_tabla = nullptr;
    QPushButton* m_deshacer = nullptr;
    QLabel* m_estado = nullptr;
};

} // namespace app
