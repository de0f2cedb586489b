#pragma once
// The main window: selection controls, one page per imported invoice, progress bars.
#include <QMainWindow>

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

namespace app {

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

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void crear_controles();
    bool m_cerrado = false;
};

} // namespace app
