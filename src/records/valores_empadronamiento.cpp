/*
 * Stores a registration's field values in DUA00080 as (empad, campo, valor) rows and reads them
 * back into a vector keyed by field code. guardo only inserts; leo merges the rows it reads
 * through campo, the same lookup callers use to find or add a code.
 */
#include "records/valores_empadronamiento.h"

#include "data/transaccion.h"

namespace records
{

ValoresEmpadronamiento::ValoresEmpadronamiento(data::Conexion* db) : m_base(db) {}

void ValoresEmpadronamiento::guardo(int cod, const std::vector<ValorEmpadronamiento>& valores)
{
    // All inserts share one transaction; valor is cut to 50 characters before it is quoted.
    data::Transaccion transaccion(m_base.conexion());
    for (const ValorEmpadronamiento& v : valores)
        m_base.ejecuto({QStringLiteral("insert into DUA00080 (empad,campo,valor) values ("),
                        QString::number(cod) + QLatin1Char(','), m_base.cito(v.codigo) + QLatin1Char(','),
                        m_base.cito(v.valor.left(50)) + QLatin1Char(')')});
    transaccion.confirmo();
}

std::vector<ValorEmpadronamiento> ValoresEmpadronamiento::leo(int cod)
{
    std::vector<ValorEmpadronamiento> valores;
    m_base.recorro({QStringLiteral("select campo,valor from DUA00080 where empad=") + QString::number(cod) +
                    QStringLiteral(" order by campo")},
                   [&](const data::Fila& f) {
                       // campo hands back the entry already holding that code, so a repeated code
                       // overwrites: rows (A,1) then (A,2) give one entry A=2.
                       campo(valores, f.texto(QStringLiteral("campo"))).valor =
                           f.texto(QStringLiteral("valor"));
                   });
    return valores;
}

ValorEmpadronamiento& ValoresEmpadronamiento::campo(std::vector<ValorEmpadronamiento>& valores,
                                                    const QString& codigo)
{
    // Searching from the back returns the last of any duplicates. The reference is valid only
    // until the vector grows again.
    for (auto it = valores.rbegin(); it != valores.rend(); ++it)
        if (it->codigo == codigo) return *it;
    return valores.emplace_back(ValorEmpadronamiento{codigo, QString()});
}

bool ValoresEmpadronamiento::codigo_a_eliminar(const QString& cod)
{
    return cod == QLatin1String("GXCHASSI") || cod == QLatin1String("GXMOTOR") ||
           cod == QLatin1String("GXSERIE") || cod == QLatin1String("GXVIN");
}

} // namespace records
