#pragma once
// Pieces shared by the two country dialogs.
#include <QString>

namespace catalog
{
class Paises;
}

class QComboBox;
class QDialog;
class QPushButton;
class QWidget;

namespace app
{

// A fixed dialog of this client size, centred on the screen.
void dialogo_fijo(QDialog* d, const QString& titulo, int ancho, int alto);
// The drop-down list "combo_paises" of this width with every country name (none when the
// catalogue is missing), nothing selected.
QComboBox* creo_combo_paises(catalog::Paises* paises, QWidget* padre, int ancho);
// "Aceptar" (boton_aceptar) and "Cancelar" (boton_cancelar, closes with the cancel result).
void botones_aceptar_cancelar(QDialog* d, QPushButton*& aceptar, QPushButton*& cancelar);
// The code of the country chosen in the list; 0 when none is chosen or the catalogue is missing.
int codigo_elegido(catalog::Paises* paises, const QComboBox* combo_paises);

} // namespace app
