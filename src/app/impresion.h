#pragma once

namespace app {

// Connects the tariff browser's "Imprimir" to the tariff print (once per run).
void instalo_impresion_arancel();

} // namespace app
