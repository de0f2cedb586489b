#pragma once
// The reference word of a country: the word with which the suppliers' workbooks name it.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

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

    // Another country chosen: its stored word, or nothing.
    void muestro_referencia();
    // Stores the word (an empty one removes the country's word) and closes; without a country,
    // or when the word cannot be stored, says so and stays open.
    void acepto();

private:
    void inicio();

    catalog::Paises* m_paises; // the context's countries; null when that catalogue is missing
    QComboBox* combo_paises = nullptr;
    QLineEdit* referencia = nullptr;
    QPushButton* boton_aceptar = nullptr;
    QPushButton* boton_cancelar = nullptr;
};

} // namespace app
