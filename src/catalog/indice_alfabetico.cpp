#include "catalog/indice_alfabetico.h"

#include "catalog/consultas_arancel.h"

namespace catalog {

IndiceAlfabetico::IndiceAlfabetico(data::Conexion* db) : cons(db, true) {}

void IndiceAlfabetico::cargo_aperturas(const QString& texto, data::Filas& aperturas, const Progreso& barra)
{
    cons.Close();
    cons.SQL().clear();
    cons.SQL() << QStringLiteral("select * from DUA00032 where texto like ")
                      + cons.StrQuoted(QLatin1Char('%') + texto + QLatin1Char('%'), true, true)
               << QStringLiteral("order by posicion");
    filas_de_posiciones(cons, QStringLiteral("posicion"), QStringLiteral("texto"), aperturas, barra);
}

QString IndiceAlfabetico::doy_posicion(const QString& texto)
{
    cons.Close();
    cons.SQL().clear();
    cons.SQL() << QStringLiteral("select posicion from DUA00032 where texto=") + cons.StrQuoted(texto, true, true);
    return primer_texto(cons, QStringLiteral("posicion"));
}

} // namespace catalog
