#pragma once
// The goods step of an "Ingresar" in a few statements: the goods records the lines would create
// one by one are created with multi-row inserts, with the same codes and the same rows.
#include "records/mercaderias.h"
#include "workbench/importacion.h"

#include <QVector>

namespace workbench
{

// The fields of a goods record created for a line, as the save sets them (nombre already cut).
void preparo_mercaderia_nueva(records::Mercaderias& merc, const LineaImportada& it, int proveedor,
                              const QString& nombre);
// The goods record's name a save gives a line: its description (cut to 45) and article code, cut to 60.
QString nombre_mercaderia(const LineaImportada& it);

// Inside the save's transaction, with the goods lock held and nothing of the save written yet:
// creates the goods of the lines whose article code the supplier has no goods for (the first line
// of each code), at most por_sentencia to a statement, and sets those lines' mercaderia and cut
// descripcion. Returns which lines are done; every other line goes through the line-by-line step,
// which finds the goods created here as it would have found them. An empty result, with nothing
// written: an answer the bulk form cannot be sure to share with the line-by-line one (an article
// code stored twice, a name already taken, a goods row with code 0), so the whole invoice is left
// to the line-by-line form.
QVector<bool> creo_mercaderias_en_bloque(FacturaImportada& f, int proveedor, records::Mercaderias& merc,
                                         int por_sentencia);

} // namespace workbench
