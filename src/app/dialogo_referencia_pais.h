#pragma once
// The reference words of the countries: the words with which the suppliers' workbooks name them.
// Each country has at most one word and a word names one country.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace catalog
{
class Paises;
}
namespace workbench
{
class Contexto;
}

namespace app
{

class DialogoReferenciaPais : public QDialog
{
    Q_OBJECT
public:
    // The countries of the context's catalogue.
    explicit DialogoReferenciaPais(workbench::Contexto& contexto, QWidget* parent = nullptr);

    // Another country chosen: its stored word, selected so that typing replaces it.
    void muestro_referencia();
    // Stores the word (an empty one removes the country's word) and closes; without a country,
    // or when the word cannot be stored, says so and stays open. A word that names another country
    // is moved only after the clerk confirms it.
    void acepto();
    // Removes the chosen country's word after a confirmation; the dialog stays open.
    void quito();

private:
    void inicio();
    // The list of every stored word, read again.
    void listo();

    catalog::Paises* m_paises; // the context's countries; null when that catalogue is missing
    QTreeWidget* lista_referencias = nullptr;
    QComboBox* combo_paises = nullptr;
    QLineEdit* referencia = nullptr;
    QPushButton* boton_quitar = nullptr;
    QPushButton* boton_aceptar = nullptr;
    QPushButton* boton_cancelar = nullptr;
};

} // namespace app
