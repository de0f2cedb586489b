#include "records/certificados_factura.h"

#include "data/sentencias.h"
#include "data/transaccion.h"

namespace records
{

using data::abro;
using data::Consulta;
using data::ejecuto;
using data::n;

CertificadosFactura::CertificadosFactura(data::Conexion* db) : cons(std::make_unique<Consulta>(db, true)) {}

CertificadosFactura::~CertificadosFactura() = default;

CertificadoFactura* CertificadosFactura::add()
{
    m_items.push_back(std::make_unique<CertificadoFactura>());
    return m_items.back().get();
}

void CertificadosFactura::Salvo(int cod)
{
    data::Transaccion transaccion(cons->Database());
    Consulta& c = *cons;
    ejecuto(c, {QStringLiteral("delete from DUA00189"), QStringLiteral("where factura=") + n(cod)});
    for (int i = 0; i < Count(); ++i) {
        const CertificadoFactura& k = *m_items[size_t(i)];
        ejecuto(c, {QStringLiteral("insert into DUA00189 (factura,orden) values ("),
                    n(cod) + QLatin1Char(','), n(i) + QLatin1Char(')')});
        auto q = [&](const QString& s) { return c.StrQuoted(s) + QLatin1Char(','); };
        auto r = [](double v) { return Consulta::FloatToStr(v) + QLatin1Char(','); };
        ejecuto(c,
                {QStringLiteral("update DUA00189 set "), QStringLiteral("cert=") + q(k.codigo),
                 QStringLiteral("venc=") + q(k.vencimiento), QStringLiteral("numero=") + q(k.numero),
                 QStringLiteral("imagen=") + q(k.escaneado),
                 QStringLiteral("serie=") + n(k.serie) + QLatin1Char(','),
                 QStringLiteral("cantidad=") + r(k.cantidad), QStringLiteral("peso=") + r(k.peso),
                 QStringLiteral("valor=") + r(k.valor), QStringLiteral("tiporeg=") + c.StrQuoted(k.operacion),
                 QStringLiteral("where factura=") + Consulta::FloatToStr(cod),
                 QStringLiteral("and orden=") + n(i)});
    }
    c.Close();
    transaccion.confirmo();
}

void CertificadosFactura::cargo(int cod)
{
    Clear();
    Consulta& c = *cons;
    abro(c, {QStringLiteral("select * from DUA00189"), QStringLiteral("where factura=") + n(cod)});
    while (!c.Eof()) {
        CertificadoFactura* k = add();
        k->codigo = c.FieldByName(QStringLiteral("cert")).AsString();
        k->vencimiento = c.FieldByName(QStringLiteral("venc")).AsString();
        k->numero = c.FieldByName(QStringLiteral("numero")).AsString();
        k->escaneado = c.FieldByName(QStringLiteral("imagen")).AsString();
        k->serie = c.FieldByName(QStringLiteral("serie")).AsInteger();
        k->cantidad = c.FieldByName(QStringLiteral("cantidad")).AsFloat();
        k->peso = c.FieldByName(QStringLiteral("peso")).AsFloat();
        k->valor = c.FieldByName(QStringLiteral("valor")).AsFloat();
        k->operacion = c.FieldByName(QStringLiteral("tiporeg")).AsString();
        c.Next();
    }
    c.Close();
}

} // namespace records
