#pragma once
// The first start of a user without databases: create the demo databases, or take two existing
// ODBC data sources as "DUA" and "ADUANA" (workbench/primer_inicio.h does the work).
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace app
{

class DialogoPrimerInicio : public QDialog
{
    Q_OBJECT
public:
    explicit DialogoPrimerInicio(QWidget* parent = nullptr);

    // "Aceptar": does what was chosen; closes when done, else says why and stays open.
    void acepto();
    // What the user should know of what was done (shown once the main window is up); empty if nothing.
    const QString& aviso() const { return m_aviso; }

private:
    QString m_aviso;
    QRadioButton* opcion_demo = nullptr;
    QRadioButton* opcion_fuentes = nullptr;
    QComboBox* fuente_dua = nullptr;
    QComboBox* fuente_aduana = nullptr;
    QLabel* mensaje = nullptr;
    QPushButton* boton_aceptar = nullptr;
    QPushButton* boton_ahora_no = nullptr;
};

} // namespace app
