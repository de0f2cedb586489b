#pragma once
// Fills a combo box from a list the layers below return. Entries added to a ComboFiltrado also join
// its filter data.
#include "data/opcion.h"

class QComboBox;

namespace app
{

// Whether a list of one entry has it picked.
enum class Eleccion { ninguna, la_unica };

// Replaces the entries of the box with the options (text, and code as the entry's data); nothing is
// picked, unless eleccion asks for the only entry.
void lleno_combo(QComboBox* combo, const data::Opciones& opciones, Eleccion eleccion = Eleccion::ninguna);

} // namespace app
