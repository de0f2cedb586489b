#pragma once
// The tariff browser: finds a position by its code, by words of the tariff texts or through the
// alphabetical index; shows the texts from the chapter down to the position, the openings below it
// and the rates of an opening on a date. Opened for a correction it also offers "Aceptar", which
// hands back a position whose rates were found.
//
// Its controls are private; tests find them by their object names, which are the names of the
// members below ("boton_buscar", "lista_textos").
//
// Use for a correction:
//     NavegadorArancel w(contexto, parent);
//     w.para_correccion(ncm);
//     if (w.exec() == QDialog::Accepted) nueva = w.texto_posicion();   // "9999.99.99.99"
#include "app/filas_vista.h"
#include "report/impresion_arancel.h"
#include "workbench/navegador.h"

#include <QDate>
#include <QDialog>
#include <functional>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QToolButton;
class QTreeWidget;

namespace workbench
{
class Contexto;
} // namespace workbench

namespace app
{

class NavegadorArancel : public QDialog
{
    Q_OBJECT
public:
    // Searches the tariff catalogues of the context and prints with its report object.
    explicit NavegadorArancel(workbench::Contexto& contexto, QWidget* parent = nullptr);
    ~NavegadorArancel() override;

    // Search modes, in the order of grupo_modo's items (their ids in modos).
    enum class Modo { Posicion = 0, Texto = 1, Indice = 2 };
    Q_ENUM(Modo)

    // The position field as text: 13 characters, blanks where no digit was typed.
    QString texto_posicion() const;
    void pongo_posicion(const QString& texto);
    Modo modo_elegido() const;

    // Opened to correct a line's position: "Aceptar" shown but not available until a search finds
    // the rates of the position shown; "Cancelar" shown. linea says what is being classified (the
    // line's code and description), shown above the search.
    void para_correccion(const QString& ncm, const QString& linea = QString());

    // Handlers.
    void vuelvo_a_modo_posicion();
    void cambio_modo();
    void busco();
    void busco_posicion();
    void muestro_tasas();
    void busco_palabra();
    void busco_indice();
    void abro_apertura();
    void subo_nivel();
    void reviso_posicion();
    void muestro_texto_arancel();
    void copio_textos();
    void imprimo();
    // What "Imprimir" prints: the position and opening shown, the rates of the last look-up, the texts.
    report::DatosImpresionArancel datos_impresion() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The controls, one builder per panel, top to bottom; then their signals.
    void crear_controles();
    QWidget* creo_linea_corregida();
    QWidget* creo_panel_busqueda();
    QWidget* creo_panel_tasas(QWidget* padre);
    QWidget* creo_listas();
    QWidget* creo_panel_botones();
    void conecto_controles();
    void selecciono_modo(Modo m);
    void oculto_tasas();
    void muestro_barra(bool visible);
    // The text or index search of the word field into the openings list.
    void busco_en(Modo m);
    // Runs a handler's work; an engine error is shown in plain words (what failed, que, and why;
    // the engine's text and the statement under "Detalles") and ends it.
    void protegido(const char* que, const std::function<void()>& f);
    // Whether ADUANA is open; the notice says so when it is not.
    bool con_aduana();

    // The text of the position field whose rates were last found; an edit that changes it takes
    // "Aceptar" away until the next search.
    QString m_con_tasas;
    // The rates of the position and opening shown, as the last look-up found them.
    workbench::TasasApertura m_tasas;
    workbench::Contexto& m_contexto;
    // Every look-up of the tariff.
    workbench::ConsultaArancel m_consulta;

    QFrame* panel_busqueda = nullptr;
    QLineEdit* posicion = nullptr;
    QLineEdit* palabra = nullptr;
    QToolButton* boton_texto = nullptr;
    QToolButton* boton_notas = nullptr;
    QGroupBox* grupo_modo = nullptr;
    QButtonGroup* modos = nullptr;
    QPushButton* boton_buscar = nullptr;
    QFrame* panel_tasas = nullptr;
    QDateEdit* vigencia = nullptr;
    QComboBox* combo_aperturas = nullptr;
    QLabel* nota = nullptr;
    QLabel* base_legal = nullptr;
    QLabel* tasa_aec = nullptr;
    QLabel* tasa_extrazona = nullptr;
    QLabel* tasa_mercosur = nullptr;
    QLabel* bk = nullptr;
    QLabel* uvf = nullptr;
    QLabel* tasa_iva = nullptr;
    QLabel* tasa_consular_ez = nullptr;
    QLabel* tasa_consular_iz = nullptr;
    QLabel* tasa_irae = nullptr;
    QTreeWidget* lista_textos = nullptr;
    QMenu* menu_textos = nullptr;
    QAction* accion_copiar_textos = nullptr;
    QSplitter* divisor = nullptr;
    QTreeWidget* lista_aperturas = nullptr;
    QFrame* panel_botones = nullptr;
    QProgressBar* barra = nullptr;
    QPushButton* boton_subir = nullptr;
    QToolButton* boton_imprimir = nullptr;
    QLabel* linea_corregida = nullptr; // the line a correction classifies
    QLabel* aviso = nullptr;           // where the last print went, a search without results
    QPushButton* boton_aceptar = nullptr;
    QPushButton* boton_cancelar = nullptr;

    // The two lists as the catalogues fill them.
    FilasVista filas_glosa{nullptr};
    FilasVista filas_aperturas{nullptr};
};

} // namespace app
