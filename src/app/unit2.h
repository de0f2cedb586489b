#pragma once
// Picks the origin country of invoice lines. The dialog is accepted only with a country chosen.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace app {

class TfrmPaises : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPaises(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QComboBox* paises = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    void FormCreate();
    // Selects the entry with this name; none when no entry has it.
    void elijo(const QString& nombre);
    // The chosen country's name, empty when none is chosen.
    QString pais_elegido() const;
    // "Aceptar": closes with the OK result when a country is chosen, else says so and stays open.
    void BitBtn1Click();
};

} // namespace app
