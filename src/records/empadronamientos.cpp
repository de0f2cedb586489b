#include "records/empadronamientos.h"

#include "data/sentencias.h"
#include "data/transaccion.h"

namespace records
{

using data::abro;
using data::Consulta;
using data::ejecuto;
using data::n;
using data::un_texto;

Empadronamientos::Empadronamientos(data::Conexion* Db)
    : Database(Db), cons(std::make_unique<Consulta>(Db, true)), cons1(std::make_unique<Consulta>(Db, true))
{
}

Empadronamientos::~Empadronamientos() = default;

Empadronamiento* Empadronamientos::add()
{
    m_items.push_back(std::make_unique<Empadronamiento>(Database));
    return m_items.back().get();
}

void Empadronamientos::salvo(int f, int it)
{
    data::Transaccion transaccion(Database);
    Consulta& c = *cons;
    if (it > 0)
        ejecuto(c, {QStringLiteral("delete from DUA00084 where factura=") + n(f) +
                    QStringLiteral(" and item=") + n(it)});
    for (const auto& e : m_items) {
        // The table's unique key makes two programs that compute the same key take different ones.
        e->codigo = c.ProximoCodigo(QStringLiteral("DUA00084"), e->codigo, QStringLiteral("CODIGO"));
        ejecuto(c,
                {QStringLiteral("update DUA00084 set "), QStringLiteral("factura=") + n(f) + QLatin1Char(','),
                 QStringLiteral("item=") + n(it) + QLatin1Char(','),
                 QStringLiteral("certificado=") + c.StrQuoted(e->certif) + QLatin1Char(','),
                 QStringLiteral("nombre=") + c.StrQuoted(e->nombre),
                 QStringLiteral("where codigo=") + n(e->codigo)});
        ejecuto(c, {QStringLiteral("delete from DUA00080 where empad=") + n(e->codigo)});
        e->valores->salvo(e->codigo);
    }
    c.Close();
    transaccion.confirmo();
}

void Empadronamientos::cargo(int f, int it, bool cargar_valores_empad)
{
    Clear();
    Consulta& c = *cons;
    abro(c, {QStringLiteral("select codigo,certificado,nombre from DUA00084 where factura=") + n(f) +
                 QStringLiteral(" and item=") + n(it),
             QStringLiteral("group by codigo,certificado,nombre"), QStringLiteral("order by nombre")});
    while (!c.Eof()) {
        Empadronamiento* e = add();
        e->codigo = c.FieldByName(QStringLiteral("codigo")).AsInteger();
        e->certif = c.FieldByName(QStringLiteral("certificado")).AsString();
        e->nombre = c.FieldByName(QStringLiteral("nombre")).AsString();
        c.Next();
    }
    c.Close();
    if (cargar_valores_empad)
        for (const auto& e : m_items)
            e->valores->cargo(e->codigo);
}

Empadronamiento* Empadronamientos::get_empad(const QString& nombre) const
{
    for (auto i = m_items.rbegin(); i != m_items.rend(); ++i)
        if ((*i)->nombre == nombre) return i->get();
    return nullptr;
}

QString Empadronamientos::doy_codigodna(int cod)
{
    return un_texto(
        *cons, {QStringLiteral("select certificado from DUA00084"), QStringLiteral("where codigo=") + n(cod)},
        QStringLiteral("certificado"));
}

QString Empadronamientos::doy_nombre(int cod)
{
    return un_texto(*cons,
                    {QStringLiteral("select nombre from DUA00084"), QStringLiteral("where codigo=") + n(cod)},
                    QStringLiteral("nombre"));
}

QString Empadronamientos::oper_empad_afectado(int cod)
{
    return un_texto(
        *cons, {QStringLiteral("select operacion from DUA00085"), QStringLiteral("where empad=") + n(cod)},
        QStringLiteral("operacion"));
}

std::unique_ptr<Empadronamiento> Empadronamientos::cargo_por_codigo(int cod)
{
    if (!abro(*cons1, {QStringLiteral("select * from DUA00084"), QStringLiteral("where codigo=") + n(cod)})) {
        cons1->Close();
        return nullptr;
    }
    auto e = std::make_unique<Empadronamiento>(Database);
    e->codigo = cod;
    e->certif = cons1->FieldByName(QStringLiteral("certificado")).AsString();
    e->nombre = cons1->FieldByName(QStringLiteral("nombre")).AsString();
    cons1->Close();
    e->valores->cargo(cod);
    return e;
}

} // namespace records
