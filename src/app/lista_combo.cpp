/*
 * Refills a combo box with painting paused, using ComboFiltrado's own Clear and AddItem when the
 * box is one, and then sets the choice.
 */
#include "app/lista_combo.h"

#include "app/combo_filtrado.h"

namespace app
{

void lleno_combo(QComboBox* combo, const data::Opciones& opciones, Eleccion eleccion)
{
    combo->setUpdatesEnabled(false);
    auto* filtrado = qobject_cast<ComboFiltrado*>(combo);
    if (filtrado)
        filtrado->Clear();
    else
        combo->clear();
    for (const data::Opcion& o : opciones)
        if (filtrado)
            filtrado->AddItem(o.texto, o.codigo);
        else
            combo->addItem(o.texto, o.codigo);
    // A list picks nothing by itself.
    const int elegida = eleccion == Eleccion::la_unica && combo->count() == 1 ? 0 : -1;
    // Needed because adding the first entry to an empty box can select it. With la_unica, a single
    // entry ends at 0; two entries, or none, end at -1.
    if (combo->currentIndex() != elegida) combo->setCurrentIndex(elegida);
    combo->setUpdatesEnabled(true);
}

} // namespace app
