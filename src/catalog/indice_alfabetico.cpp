/*
 * Reads the alphabetical index table DUA00032 through a data::Base. cargo_aperturas adds the
 * entries whose texto meets the search condition that bd builds from the given text, ordered by
 * posicion. doy_posicion returns the posicion of the entry whose texto equals the given text
 * exactly.
 */
#include "catalog/indice_alfabetico.h"

#include "data/listas.h"

namespace catalog
{

IndiceAlfabetico::IndiceAlfabetico(data::Conexion* db) : bd(db) {}

void IndiceAlfabetico::cargo_aperturas(const QString& texto, data::Filas& aperturas, const Progreso& barra)
{
    data::filas_con_clave(bd,
                          {QStringLiteral("select * from DUA00032 where ") +
                               bd.condicion_busqueda(QStringLiteral("texto"), texto),
                           QStringLiteral("order by posicion")},
                          QStringLiteral("posicion"), QStringLiteral("texto"), aperturas, barra);
}

QString IndiceAlfabetico::doy_posicion(const QString& texto)
{
    return bd.un_texto({QStringLiteral("select posicion from DUA00032 where texto=") + bd.cito(texto)},
                       "posicion");
}

} // namespace catalog
