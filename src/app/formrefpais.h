#pragma once
// The reference word of a country: the word with which the suppliers' workbooks name it.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class TfrmRefPaises : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRefPaises(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QComboBox* paises = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* referencia = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    void FormCreate();
    // Another country chosen: its stored word, or nothing.
    void paisesChange();
    // Stores the word (an empty one removes the country's word) and closes; without a country,
    // or when the word cannot be stored, says so and stays open.
    void BitBtn1Click();
};

} // namespace app
