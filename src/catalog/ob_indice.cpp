/*
 * Searches the alphabetical index table DUA00032 with one reused query. cargo_aperturas lists the
 * entries whose texto contains the given text anywhere, ordered by posicion. doy_posicion returns
 * the posicion of the entry whose texto equals the text exactly.
 */
#include "catalog/ob_indice.h"

#include "catalog/consultas_arancel.h"

namespace catalog {

indice::indice(data::DBConn* db) : cons(db, true) {}

void indice::cargo_aperturas(const QString& texto, data::TFilas& aperturas, const Progreso& barra)
{
    cons.Close();
    cons.SQL().clear();
    // With wildcards on both sides, an empty texto matches every entry.
    cons.SQL() << QStringLiteral("select * from DUA00032 where texto like ")
                      + cons.StrQuoted(QLatin1Char('%') + texto + QLatin1Char('%'), true, true)
               << QStringLiteral("order by posicion");
    filas_de_posiciones(cons, QStringLiteral("posicion"), QStringLiteral("texto"), aperturas, barra);
}

QString indice::doy_posicion(const QString& texto)
{
    cons.Close();
    cons.SQL().clear();
    cons.SQL() << QStringLiteral("select posicion from DUA00032 where texto=") + cons.StrQuoted(texto, true, true);
    return primer_texto(cons, QStringLiteral("posicion"));
}

} // namespace catalog
