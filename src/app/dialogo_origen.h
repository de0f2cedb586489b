#pragma once
// Picks the origin country of invoice lines. The dialog is accepted only with a country chosen.
#include <QDialog>

class QComboBox;
class QLabel;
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

class DialogoOrigen : public QDialog
{
    Q_OBJECT
public:
    // The countries of the context's catalogue.
    explicit DialogoOrigen(workbench::Contexto& contexto, QWidget* parent = nullptr);

    // Says above the list which lines the country is for.
    void muestro_lineas(const QString& texto);
    // Selects the entry with this name; none when no entry has it.
    void elijo(const QString& nombre);
    // The chosen country's name, empty when none is chosen.
    QString pais_elegido() const;
    // "Aceptar": closes with the OK result when a country is chosen, else says so and stays open.
    void acepto();

private:
    void inicio();

    catalog::Paises* m_paises; // the context's countries; null when that catalogue is missing
    QComboBox* combo_paises = nullptr;
    QLabel* lineas = nullptr;
    QPushButton* boton_aceptar = nullptr;
    QPushButton* boton_cancelar = nullptr;
};

} // namespace app
