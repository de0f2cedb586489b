#pragma once
// The main window: selection controls, one page per imported invoice, progress bars.
//
// Its controls are private; tests find them by their object names, which are the names of the
// members below ("boton_procesar", "paginas"); each invoice page is a PaginaFactura.
#include "workbench/importacion.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace workbench
{
class Contexto;
class Importador;
} // namespace workbench

namespace app
{

class PaginaFactura;

// An error box: the text, the error icon and one OK button.
void error_box(QWidget* parent, const QString& texto);

class VentanaImportacion : public QMainWindow
{
    Q_OBJECT
public:
    // Shows the context's connections and imports through them; the context outlives the window.
    explicit VentanaImportacion(workbench::Contexto& contexto, QWidget* parent = nullptr);
    ~VentanaImportacion() override;

    // Stores the four remembered choices.
    void guardo_elecciones();

    // Handlers.
    void busco_archivo();       // "..."
    void proceso();             // "Procesar"
    void muestro_errores();     // the current page's "Errores"
    void preparo_menu_lineas(); // the lines' menu before it opens
    void corrijo_ncm();         // "Modificar NCM"
    void corrijo_origen();      // "Modificar Origen"
    void abro_referencias_pais();
    void reintento_conexiones(); // "Reintentar": connects again a database that did not open
    void acerca_de();            // "Acerca de"
    void abro_arancel();         // "Arancel": the tariff browser on its own, to look up and print
    // After "Deshacer ingreso" of that invoice: its page is no longer shown as stored, and no page
    // names that import as the earlier one of its workbook.
    void sigo_deshecho(int factura);
    // "Columnas…": the layout of the supplier's workbooks, on the chosen workbook (worksheet `hoja`).
    void abro_columnas(const QString& hoja = {});

    // The invoices of the current import.
    const workbench::FacturasImportadas& facturas() const { return m_facturas; }
    // The invoice of a page (each page knows its own invoice); null for any other widget.
    workbench::FacturaImportada* factura_de_pagina(const QWidget* pagina) const;
    // True while a reading or a save runs.
    bool ocupado() const { return m_ocupado; }
    // The supplier the pages were checked against (0 before any "Procesar").
    int proveedor_procesado() const { return m_proveedor; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // One builder per part of the window, top to bottom, then what its controls do.
    void creo_menu_archivo();
    void creo_menu_ayuda();
    void creo_menu_lineas();
    QWidget* creo_panel_eleccion(QWidget* parent);
    QWidget* creo_formulario(QWidget* padre);
    QWidget* creo_panel_procesar(QWidget* padre);
    QWidget* creo_panel_barras(QWidget* parent);
    void creo_barra_estado();
    void conecto_controles();
    void inicio();
    // Shows the state of the connections; "Reintentar" while a database is missing.
    void muestro_conexiones();
    // Before an action that needs the databases: connects again one that is missing (the lists
    // are filled anew when it opens); false, after saying which one is missing and why, when
    // one still is.
    bool conexiones_listas();
    // Fills the supplier and currency lists (start-up).
    void cargo_listas();
    // The stored name of the supplier at this index of the list (its text adds the code when two
    // suppliers share the name).
    QString nombre_proveedor(int indice) const;
    static constexpr int kRolNombreProveedor = Qt::UserRole + 1;
    QString elijo_archivo(const QString& tipo);
    void construyo_pagina(workbench::FacturaImportada& f);
    // Nothing of the last import is kept: its invoices, their pages and the supplier they were
    // checked against.
    void olvido_importacion();
    // The page of tab i, null when there is none; the page shown.
    PaginaFactura* pagina(int i) const;
    PaginaFactura* pagina_actual() const;
    void ingreso(PaginaFactura& p); // a page's "Ingresar"
    // The page's buttons and its tab, as its invoice and the window's choices stand.
    void habilito_botones(PaginaFactura& p);
    // The page paso pages on (1 the next, -1 the previous), round the ends.
    void paso_de_factura(int paso);
    // A stored invoice's page: its stored date, read-only, no "Ingresar".
    void muestro_guardada(PaginaFactura& p);
    // The selected lines of the current page, corrected by corrijo (false: nothing changed), then
    // their rows and the page's buttons set again.
    void
    corrijo_lineas(const std::function<bool(workbench::FacturaImportada&, const QVector<int>&)>& corrijo);
    void pongo_ocupado(bool on);
    bool proveedor_vigente();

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
    QAction* accion_reintentar = nullptr;
    QPushButton* boton_reintentar = nullptr;

    workbench::Contexto& m_contexto;
    workbench::FacturasImportadas m_facturas;
    bool m_cerrado = false;
    bool m_ocupado = false;
    int m_proveedor = 0;
    QString m_nombre_proveedor;
    std::unique_ptr<workbench::Importador> m_imp;
};

} // namespace app
