#pragma once

namespace app
{

class LineaDeComandos;

// VelmoraFact --historial [--desde dd/MM/yyyy]
// The import history as one JSON document on standard output, newest first. Exit 0 when written,
// 2 for a date that is no date or a database that does not open or cannot be read.
int cli_historial(const LineaDeComandos& linea);

// VelmoraFact --deshacer FACTURA
// Undoes the import of the invoice with that code without asking. Exit 0 when done (what was removed
// on standard output), 1 when refused (the reason on the error output), 2 on any other error.
int cli_deshacer(const LineaDeComandos& linea);

} // namespace app
