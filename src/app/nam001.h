#pragma once
// The tariff browser: finds a position by its code, by words of the tariff texts or through the
// alphabetical index; shows the texts from the chapter down to the position, the openings below it
// and the rates of an opening on a date. Opened for a correction it also offers "Aceptar", which
// hands back a position whose rates were found.
//
// Use for a correction:
//     Tpanta_nam w(parent);
//     w.para_correccion(ncm);
//     if (w.exec() == QDialog::Accepted) nueva = w.texto_posicion();   // "9999.99.99.99"
#include "app/filas_vista.h"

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

namespace app {

class Tpanta_nam : public QDialog {
    Q_OBJECT
public:
    explicit Tpanta_nam(QWidget* parent = nullptr);
    ~Tpanta_nam() override;

    // Search modes, in the order of tipo's items.
    enum Tipo { kPosicion = 0, kTexto = 1, kIndice = 2 };

    QFrame* Panel2 = nullptr;
    QLineEdit* posicion = nullptr;
    QLineEdit* palabra = nullptr;
    QToolButton* libro = nullptr;
    QToolButton* notas = nullptr;
    QGroupBox* tipo = nullptr;
    QButtonGroup* tipos = nullptr;
    QPushButton* Button3 = nullptr;
    QFrame* Panel = nullptr;
    QDateEdit* vigencia = nullptr;
    QComboBox* aper = nullptr;
    QLabel* nota = nullptr;
    QLabel* base = nullptr;
    QLabel* aec = nullptr;
    QLabel* extra = nullptr;
    QLabel* merco = nullptr;
    QLabel* bk = nullptr;
    QLabel* uvf = nullptr;
    QLabel* tasa_iva = nullptr;
    QLabel* tasa_consularEZ = nullptr;
    QLabel* tasa_consularIZ = nullptr;
    QLabel* tasa_irae = nullptr;
    QTreeWidget* glosa = nullptr;
    QMenu* menu_glosa = nullptr;
    QAction* CopiarGloas1 = nullptr;
    QSplitter* divisor = nullptr;
    QTreeWidget* aperturas = nullptr;
    QFrame* Panel1 = nullptr;
    QProgressBar* barra = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* botonok = nullptr;
    QPushButton* botoncancel = nullptr;

    // The two lists as the catalogues fill them.
    TFilasVista filas_glosa{nullptr};
    TFilasVista filas_aperturas{nullptr};

    // "Imprimir": the print of what the window shows, installed once by the print code.
    static std::function<void(Tpanta_nam&)> imprimir;

    // The position field as text: 13 characters, blanks where no digit was typed.
    QString texto_posicion() const;
    void pongo_posicion(const QString& texto);
    Tipo tipo_elegido() const;

    // Opened to correct a line's position: "Aceptar" shown but not available until a search finds
    // the rates of the position shown; "Cancelar" shown.
    void para_correccion(const QString& ncm);

    // Handlers.
    void FormActivate();
    void tipoClick();
    void botonClick();
    void busco_posicion();
    void aperChange();
    void busco_palabra();
    void busco_indice();
    void aperturas1DblClick();
    void Button1Click();
    void posicionChange();
    void libroClick();
    void notasClick();
    void CopiarGloas1Click();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void crear_controles();
    void selecciono_tipo(Tipo t);
    void oculto_tasas();
    void muestro_barra(bool visible);
    // The text or index search of the word field into the openings list.
    void busco_en(Tipo t);
    // Runs a handler's work; an engine error is shown and ends it.
    void protegido(const char* que, const std::function<void()>& f);

    // The text of the position field whose rates were last found; an edit that changes it takes
    // "Aceptar" away until the next search.
    QString m_con_tasas;
};

} // namespace app
