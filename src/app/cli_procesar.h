#pragma once

namespace app
{

class LineaDeComandos;

// VelmoraFact --procesar FILE --proveedor NAME [--moneda NAME] [--lugar TEXT] [--condicion TEXT]
//             [--fecha dd/MM/yyyy] [--ingresar]
// The import of the main window without a window: prints one JSON document on standard output.
// Exit 0 when everything asked was done, 1 when a save failed, 2 for a usage error, an unknown
// supplier, a workbook that cannot be read or a database that does not open. Needs a
// QCoreApplication.
int cli_procesar(const LineaDeComandos& linea);

} // namespace app
