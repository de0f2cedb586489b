#pragma once
// The reference word of a country: the word with which the suppliers' workbooks name it.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {

class DialogoReferenciaPais : public QDialog {
    Q_OBJECT
public:
    explicit DialogoReferenciaPais(QWidget* parent = nullptr);

    // Another country chosen: its stored word, or nothing.
    void muestro_referencia();
    // Stores the word (an empty one removes the country's word) and closes; without a country,
    // or when the word cannot be stored, says so and stays open.
    void acepto();

private:
    void inicio();

    QComboBox* combo_paises = nullptr;
    QLineEdit* referencia = nullptr;
    QPushButton* boton_aceptar = nullptr;
    QPushButton* boton_cancelar = nullptr;
};

} // namespace app
