#pragma once
// The suggested positions of one imported line, as the batch writes them and the windows show them:
// only for a line that asks for them, from the context's engine.
#include "workbench/sugerencias.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace workbench
{

class Contexto;

// None when the line does not ask for suggestions; an empty list when it does and nothing fits or
// the engine cannot be read (a database not open).
std::optional<std::vector<Sugerencia>> sugerencias_de_linea(Contexto& contexto, int proveedor,
                                                            const LineaImportada& linea, const QDate& fecha);

// "Sugerida: 6109.10.00.00 — como «…» de …": the suggestion as the clerk reads it.
QString texto_sugerida(const Sugerencia& s);

// The first suggestion of a line as texto_sugerida says it; empty when there is none or it is the
// line's own valid position.
QString primera_sugerida(Contexto& contexto, int proveedor, const LineaImportada& linea, const QDate& fecha);

} // namespace workbench
