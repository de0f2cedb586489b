#pragma once
// The page of one imported invoice in the main window: its date, what it says of the invoice, its
// "Ingresar" and "Errores" buttons and its lines over a ModeloLineas.
//
// Tests find its controls by their object names: "fecha", "resumen", "estado_factura",
// "boton_ingresar", "boton_errores", "lineas" and the notices "filas_no_leidas", "ya_ingresada",
// "descripciones_recortadas".
#include "workbench/importacion.h"

#include <QIcon>
#include <QVector>
#include <QWidget>

class QDate;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeView;
class QVBoxLayout;

namespace app
{

class ModeloLineas;

class PaginaFactura : public QWidget
{
    Q_OBJECT
public:
    // The invoice outlives the page; menu_lineas opens on its lines.
    PaginaFactura(workbench::FacturaImportada& factura, QMenu* menu_lineas, QWidget* parent = nullptr);

    workbench::FacturaImportada& factura() const { return m_factura; }
    // The date the clerk wrote, as written.
    QString fecha() const;
    QTreeView* lineas() const { return m_lineas; }
    // The lines of the selected rows, in list order.
    QVector<int> lineas_elegidas() const;
    // These lines changed: their rows show them again.
    void cambiaron(const QVector<int>& lineas);
    // Every line may have changed (a save cuts long descriptions).
    void cambiaron_todas();

    // Sets "Ingresar", "Errores" and the reason "Ingresar" is off: the page's own first (its import
    // undone, lines with errors), then motivo_ventana (the window's: the supplier changed, no currency).
    void habilito_botones(const QString& motivo_ventana);
    // Whether "Ingresar" is on: a page ready to be saved.
    bool lista_para_ingresar() const;
    // What the page's tab shows: stored, undone, ready or blocked.
    struct Pestana {
        QIcon icono;
        QString aviso;
    };
    Pestana pestana() const;
    // A stored invoice: its stored date when known, read-only, no "Ingresar".
    void muestro_guardada(const QDate& fecha);
    // After "Deshacer ingreso" of the stored invoice `codigo`: no longer named as the earlier import
    // of its workbook; true when this page's invoice is the one undone, now to be read again.
    bool sigo_deshecho(int codigo);

Q_SIGNALS:
    void ingresar();
    void errores();

private:
    QWidget* creo_cabecera();
    void creo_avisos(QVBoxLayout* lay);
    QTreeView* creo_lineas(QMenu* menu_lineas);

    workbench::FacturaImportada& m_factura;
    QLineEdit* m_fecha = nullptr;
    QLabel* m_estado = nullptr; // "Ingresada, código …" once stored; else why "Ingresar" is off
    QPushButton* m_boton_ingresar = nullptr;
    QPushButton* m_boton_errores = nullptr;
    QTreeView* m_lineas = nullptr;
    ModeloLineas* m_modelo = nullptr;
    // Its import was undone: its lines still carry the goods of that save, so it is read again
    // ("Procesar") before another "Ingresar".
    bool m_deshecha = false;
};

} // namespace app
