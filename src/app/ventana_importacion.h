#pragma once
// The main window: selection controls, one page per imported invoice, progress bars.
#include "workbench/importacion.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QToolButton;
class QPushButton;
class QTabWidget;
class QProgressBar;
class QFrame;
class QLabel;
class QMenu;
class QAction;
class QFileDialog;
class QTreeWidget;
class QWidget;

namespace workbench {
class Importador;
}

namespace app {

// An error box: the text, the error icon and one OK button.
void error_box(QWidget* parent, const QString& texto);

class VentanaImportacion : public QMainWindow {
    Q_OBJECT
public:
    explicit VentanaImportacion(QWidget* parent = nullptr);
    ~VentanaImportacion() override;

    QComboBox* proveedores = nullptr;
    QLineEdit* archivo_excel = nullptr;
    QToolButton* boton_elegir_archivo = nullptr;
    QComboBox* monedas = nullptr;
    QLineEdit* condicion = nullptr;
    QLineEdit* lugar = nullptr;
    QPushButton* boton_procesar = nullptr;
    QTabWidget* paginas = nullptr;
    QProgressBar* barra_total = nullptr;
    QProgressBar* barra_detalle = nullptr;
    QMenu* menu_lineas = nullptr;
    QAction* accion_referencias_pais = nullptr;
    QAction* accion_corregir_ncm = nullptr;
    QAction* accion_corregir_origen = nullptr;
    QLabel* etiqueta_conexiones = nullptr;

    void inicio();
    // Stores the four remembered choices.
    void guardo_elecciones();

    // The invoices of the current import.
    workbench::FacturasImportadas facturas;

    QString elijo_archivo(const QString& tipo);
    void busco_archivo();
    void proceso();                 // "Procesar"
    void ingreso(QPushButton* boton); // a page's "Ingresar"
    void muestro_errores();                 // a page's "Errores"
    void preparo_menu_lineas();
    void corrijo_ncm();
    void corrijo_origen();
    void abro_referencias_pais();
    int valido_item(workbench::FacturaImportada& factura, workbench::LineaImportada& item);
    void habilito_botones(workbench::FacturaImportada& factura);

    // The page of an invoice and the invoice of a page (each page knows its own invoice).
    QWidget* pagina_de(const workbench::FacturaImportada& f) const;
    workbench::FacturaImportada* factura_de_pagina(QWidget* pagina) const;
    QTreeWidget* lista_de_pagina(QWidget* pagina) const;
    // True while a reading or a save runs.
    bool ocupado() const { return m_ocupado; }
    // The supplier the pages were checked against (0 before any "Procesar").
    int proveedor_procesado() const { return m_proveedor; }
    // Fills the supplier and currency lists (start-up).
    void cargo_listas();

protected:
    void closeEvent(QCloseEvent* e) override;

    // Rows of the lines a correction touched, written again from the lines.
    void refresco_filas(QTreeWidget* lv, const workbench::FacturaImportada& f, const QVector<int>& lineas);

private:
    // The selected lines of the active page, corrected by corrijo (false: nothing changed), then
    // their rows and the page's buttons set again.
    void corrijo_lineas(const std::function<bool(workbench::FacturaImportada&, const QVector<int>&)>& corrijo);
    void crear_controles();
    void construyo_pagina(int k);
    void quito_paginas();
    void pongo_ocupado(bool on);
    bool proveedor_vigente();
    bool m_cerrado = false;
    bool m_ocupado = false;
    int m_proveedor = 0;
    QString m_nombre_proveedor;
    std::unique_ptr<workbench::Importador> m_imp;
};

} // namespace app
