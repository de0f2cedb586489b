#pragma once
// "Columnas...": which column of a supplier's workbook holds each field, the row of the first line
// and where an invoice ends, with a preview of the worksheet and a mark of what its headings
// say. "Aceptar" keeps the layout for the supplier in DUA; a layout with a problem (a column twice,
// a column beyond the sheet, no position or article code) is refused with the reason and nothing
// is stored.
#include "workbench/disposicion.h"
#include "workbench/importacion.h"

#include <QDialog>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace workbook
{
class Libro;
class Hoja;
} // namespace workbook
namespace workbench
{
class Contexto;
}

namespace app
{

class DialogoColumnas : public QDialog
{
    Q_OBJECT
public:
    // The workbook at `ruta` of supplier `proveedor` (`nombre` as the list shows it), on the
    // worksheet named `hoja` (the first when empty or missing).
    DialogoColumnas(workbench::Contexto& contexto, int proveedor, const QString& nombre, const QString& ruta,
                    const QString& hoja = {}, QWidget* parent = nullptr);
    ~DialogoColumnas() override;

    // Why the workbook could not be opened; empty when it was.
    const QString& error_libro() const { return m_error_libro; }
    // The layout as the controls show it.
    workbench::Disposicion disposicion() const;
    // Shows worksheet k (from 1) and the layout for it.
    void elijo_hoja(int k);
    // "Detectar": the controls as the headings say (what they do not say is left as it was).
    void detecto();
    // "Aceptar": stores the layout and closes, or says why not and stays open.
    void acepto();

private:
    void muestro_disposicion(const workbench::Disposicion& d);
    void marco_campos();
    void lleno_vista_previa();

    workbench::Contexto& m_contexto;
    int m_proveedor;
    std::unique_ptr<workbook::Libro> m_libro;
    std::shared_ptr<const workbook::Hoja> m_hoja;
    workbench::Deteccion m_deteccion;
    int m_ultima_columna = 0;
    QString m_error_libro;

    QComboBox* combo_hoja = nullptr;
    QTableWidget* vista_previa = nullptr;
    QLabel* etiqueta_titulos = nullptr;
    std::array<QComboBox*, workbench::kCampos> combos{};
    std::array<QLabel*, workbench::kCampos> marcas{};
    QSpinBox* fila_desde = nullptr;
    QComboBox* combo_fin = nullptr;
    QLabel* etiqueta_motivo = nullptr;
    QPushButton* boton_detectar = nullptr;
    QPushButton* boton_aceptar = nullptr;
    QPushButton* boton_cancelar = nullptr;
};

// After a "Procesar" whose sheets did not fit the supplier's layout: names them and offers the
// dialog on the first. True when a new layout was stored (the caller reads the workbook again).
bool ofrezco_columnas(QWidget* parent, workbench::Contexto& contexto, int proveedor, const QString& nombre,
                      const QString& ruta, const QVector<workbench::HojaOmitida>& desajustadas);

} // namespace app
