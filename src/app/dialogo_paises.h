#pragma once
// Pieces shared by the two country dialogs.
#include <QString>

class QComboBox;
class QDialog;
class QPushButton;
class QWidget;

namespace app {

// A fixed dialog of this client size, centred on the screen.
void dialogo_fijo(QDialog* d, const QString& titulo, int ancho, int alto);
// The drop-down list "paises" of this width with every country name, nothing selected.
QComboBox* combo_paises(QWidget* padre, int ancho);
// "Aceptar" (BitBtn1) and "Cancelar" (BitBtn2, closes with the cancel result).
void botones_dialogo(QDialog* d, QPushButton*& aceptar, QPushButton*& cancelar);
// The code of the country chosen in the list; 0 when none is chosen.
int codigo_elegido(const QComboBox* paises);

} // namespace app
