#pragma once

namespace app
{

class LineaDeComandos;

// VelmoraFact --hojas FILE: prints every worksheet of the workbook as one JSON document
//   {"hojas":[{"nombre":"...","filas":[[cell,...],...]},...]}
// rows 1 to the last used row, each from column A to its last used column; a cell is null
// (empty), a string (text, error text, date "dd/MM/yyyy[ HH:mm:ss]"), a number, true or false.
// Exit 0; a file that cannot be read prints "Error: <reason>" on stderr, nothing on stdout, exit 1.
// Needs a QCoreApplication.
int cli_hojas(const LineaDeComandos& linea);

} // namespace app
