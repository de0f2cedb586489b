#pragma once
// Statement steps the catalogues share: schema probes, statements whose failure is expected, and
// one-value look-ups.
#include "data/consulta.h"

namespace catalog {

// Opens the lines on q; false on any engine error. Closes q afterwards unless asked to leave it open.
bool pruebo(data::Consulta& q, const QStringList& lineas, bool dejo_abierta = false);
// Runs the lines on q; engine errors reach the caller.
void ejecuto(data::Consulta& q, const QStringList& lineas);
// Runs the lines on q; false when the engine refused them.
bool ejecuto_si_puedo(data::Consulta& q, const QStringList& lineas);
// The first column of the first row (null when there is none); q is closed afterwards.
QVariant primer_valor(data::Consulta& q, const QStringList& lineas);

} // namespace catalog
