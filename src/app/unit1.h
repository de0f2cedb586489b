#pragma once
// The main window: selection controls, one page per imported invoice, progress bars.
#include "workbench/importacion.h"

#include <QMainWindow>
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

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QComboBox* proveedores = nullptr;
    QLineEdit* archivo_excel = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QComboBox* monedas = nullptr;
    QLineEdit* condicion = nullptr;
    QLineEdit* lugar = nullptr;
    QPushButton* Button1 = nullptr;
    QTabWidget* Pag = nullptr;
    QProgressBar* barra1 = nullptr;
    QProgressBar* barra2 = nullptr;
    QMenu* modificar = nullptr;
    QAction* Paises1 = nullptr;
    QAction* ModificarNCM1 = nullptr;
    QAction* ModificarOrigen1 = nullptr;
    QLabel* estado = nullptr;

    void FormCreate();
    // Stores the four remembered choices.
    void FormClose();

    // The invoices of the current import.
    workbench::TFacturas Facturas;

    QString elijo_archivo(const QString& tipo);
    void SpeedButton1Click();
    void Button1Click();                 // "Procesar"
    void Button2Click(QPushButton* boton); // a page's "Ingresar"
    void Button3Click();                 // a page's "Errores"
    void modificarPopup();
    void ModificarNCM1Click();
    void ModificarOrigen1Click();
    void Paises1Click();
    int valido_item(workbench::TFactura& factura, workbench::TItem& item);
    void habilito_botones(workbench::TFactura& factura);

    // The page of an invoice and the invoice of a page (each page knows its own invoice).
    QWidget* pagina_de(const workbench::TFactura& f) const;
    workbench::TFactura* factura_de_pagina(QWidget* pagina) const;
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
    void refresco_filas(QTreeWidget* lv, const workbench::TFactura& f, const QVector<int>& lineas);

private:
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
