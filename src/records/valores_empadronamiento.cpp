#include "records/valores_empadronamiento.h"

#include "data/sentencias.h"
#include "data/transaccion.h"

namespace records
{

using data::abro;
using data::ejecuto;
using data::n;
ValoresEmpadronamiento::ValoresEmpadronamiento(data::Conexion* db)
    : cons(std::make_unique<data::Consulta>(db, true))
{
}

ValoresEmpadronamiento::~ValoresEmpadronamiento() = default;

ValorEmpadronamiento* ValoresEmpadronamiento::add()
{
    m_items.push_back(std::make_unique<ValorEmpadronamiento>());
    return m_items.back().get();
}

void ValoresEmpadronamiento::salvo(int cod)
{
    data::Transaccion transaccion(cons->Database());
    for (const auto& v : m_items)
        ejecuto(*cons, {QStringLiteral("insert into DUA00080 (empad,campo,valor) values ("),
                        n(cod) + QLatin1Char(','), cons->StrQuoted(v->codigo) + QLatin1Char(','),
                        cons->StrQuoted(v->valor.left(50)) + QLatin1Char(')')});
    cons->Close();
    transaccion.confirmo();
}

ValorEmpadronamiento* ValoresEmpadronamiento::addCampo(const QString& Campo)
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if ((*it)->codigo == Campo) return it->get();
    ValorEmpadronamiento* v = add();
    v->codigo = Campo;
    return v;
}

void ValoresEmpadronamiento::cargo(int cod)
{
    Clear();
    abro(*cons, {QStringLiteral("select campo,valor from DUA00080 where empad=") + n(cod) +
                 QStringLiteral(" order by campo")});
    while (!cons->Eof()) {
        addCampo(cons->FieldByName(QStringLiteral("campo")).AsString())->valor =
            cons->FieldByName(QStringLiteral("valor")).AsString();
        cons->Next();
    }
    cons->Close();
}

bool ValoresEmpadronamiento::codigo_a_eliminar(const QString& cod)
{
    return cod == QLatin1String("GXCHASSI") || cod == QLatin1String("GXMOTOR") ||
           cod == QLatin1String("GXSERIE") || cod == QLatin1String("GXVIN");
}

} // namespace records
