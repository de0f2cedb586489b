#pragma once
// VelmoraFact --arancel POSITION [--apertura TEXT] [--vigencia dd/MM/yyyy] --pdf FILE
// The tariff browser's position search and print without a window: exit 0 when FILE was written,
// 1 when the position has no rates on that date, 2 for any other failure (one line on stderr).
// The search and the print's data come from the browser's own look-up (workbench::datos_de_posicion).

namespace app
{

class LineaDeComandos;

// Runs on a QGuiApplication of its own, offscreen: the PDF writer needs fonts, not a display.
int cli_arancel(int& argc, char** argv, const LineaDeComandos& linea);

} // namespace app
