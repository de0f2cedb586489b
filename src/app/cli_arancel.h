#pragma once
// VelmoraFact --arancel POSITION [--apertura TEXT] [--vigencia dd/MM/yyyy] --pdf FILE
// The tariff browser's position search and print without a window: exit 0 when FILE was written,
// 1 when the position has no rates on that date, 2 for any other failure (one line on stderr).
#include "report/impresion_arancel.h"

#include <QDate>
#include <QString>

namespace catalog
{
class Aperturas;
class Arancel;
class Glosas;
class UnidadesMedida;
} // namespace catalog

namespace app
{

class LineaDeComandos;

// Runs on a QGuiApplication of its own, offscreen: the PDF writer needs fonts, not a display.
int cli_arancel(int& argc, char** argv, const LineaDeComandos& linea);

// The position field's text for what a user types: digits with or without points, at most ten
// ("8471.30.19.00", "8471301900", "8471.30" give "8471.30.19.00", "8471.30.19.00", "8471.30.  .  ");
// empty when it is not such a text.
QString posicion_de_texto(const QString& texto);

// The browser's position search: texts, openings and rates of the position on the date, the
// opening given (or the first one when empty). False when the position has no rates there; motivo
// then says why.
bool busco_posicion(catalog::Glosas& glosas, catalog::Aperturas& aperturas, catalog::Arancel& arancel,
                    catalog::UnidadesMedida& uvf, const QString& posicion, const QString& apertura,
                    const QDate& vigencia, report::DatosImpresionArancel& datos, QString& motivo);

} // namespace app
