#include "catalog/indice_alfabetico.h"

#include "data/sentencias.h"

namespace catalog
{

IndiceAlfabetico::IndiceAlfabetico(data::Conexion* db) : cons(db, true) {}

void IndiceAlfabetico::cargo_aperturas(const QString& texto, data::Filas& aperturas, const Progreso& barra)
{
    data::filas_con_clave(cons,
                          {QStringLiteral("select * from DUA00032 where ") +
                               data::condicion_busqueda(cons, QStringLiteral("texto"), texto),
                           QStringLiteral("order by posicion")},
                          QStringLiteral("posicion"), QStringLiteral("texto"), aperturas, barra);
}

QString IndiceAlfabetico::doy_posicion(const QString& texto)
{
    return data::un_texto(
        cons,
        {QStringLiteral("select posicion from DUA00032 where texto=") + cons.StrQuoted(texto, true, true)},
        QStringLiteral("posicion"));
}

} // namespace catalog
