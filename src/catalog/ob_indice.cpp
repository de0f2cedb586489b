#include "catalog/ob_indice.h"

#include "catalog/consultas_arancel.h"

#include <algorithm>

namespace catalog {

indice::indice(data::DBConn* db) : cons(db, true) {}

void indice::cargo_aperturas(const QString& texto, data::TFilas& aperturas, const Progreso& barra)
{
    cons.Close();
    cons.SQL().clear();
    cons.SQL() << QStringLiteral("select * from DUA00032 where texto like ")
                      + cons.StrQuoted(QLatin1Char('%') + texto + QLatin1Char('%'), true, true)
               << QStringLiteral("order by posicion");
    cons.Open();
    const int total = barra ? cons.RecordCount() : 0;
    int hechas = 0;
    while (!cons.Eof()) {
        const QString posicion = cons.FieldByName(QStringLiteral("posicion")).AsString();
        aperturas.Add({posicion, cons.FieldByName(QStringLiteral("texto")).AsString()}, posicion);
        ++hechas;
        // Without a count the bar stays where it is; rows added since the count stop it at 100.
        if (barra && total > 0)
            barra(std::min(100, int(qint64(hechas) * 100 / total)));
        cons.Next();
    }
    cons.Close();
}

QString indice::doy_posicion(const QString& texto)
{
    cons.Close();
    cons.SQL().clear();
    cons.SQL() << QStringLiteral("select posicion from DUA00032 where texto=") + cons.StrQuoted(texto, true, true);
    return primer_texto(cons, QStringLiteral("posicion"));
}

} // namespace catalog
