#pragma once
// The goods step of an "Ingresar" in a few statements: the goods records the lines would create
// one by one are created with multi-row inserts, with the same codes and the same rows.
#include "records/mercaderias.h"
#include "workbench/importacion.h"

#include <QHash>
#include <QVector>

namespace workbench
{

// The goods record created for a line, as the save sets it (nombre already cut).
records::Mercaderia mercaderia_nueva(const LineaImportada& it, int proveedor, const QString& nombre);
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
// codigos_merca, when given, gets the goods code the line-by-line step would find for each article
// code of a line without goods (those created here included).
QVector<bool> creo_mercaderias_en_bloque(FacturaImportada& f, int proveedor, records::Mercaderias& merc,
                                         int por_sentencia, QHash<QString, int>* codigos_merca = nullptr);

// After creo_mercaderias_en_bloque, in the same transaction: the known goods of the lines not yet
// done are written as the line-by-line step writes them (loaded, renamed by each of their lines in
// turn, stored, their textile and footwear rows deleted), each goods record once, in a few
// statements for por_lectura goods. Goods whose details the save writes again, or that are gone,
// stay for the line-by-line step. Marks the lines done in hechas and sets their mercaderia and cut
// descripcion.
void guardo_conocidas_en_bloque(FacturaImportada& f, const QHash<QString, int>& codigos_merca,
                                records::Mercaderias& merc, int por_sentencia, int por_lectura,
                                QVector<bool>& hechas);

} // namespace workbench
