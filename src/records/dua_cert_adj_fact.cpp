/*
 * Keeps the certificates attached to an invoice in DUA00189, one row per certificate keyed by
 * factura and orden. TCertificadosFactura owns its TCertFact items and a single query object,
 * cons, which is built on the given connection and shared by Salvo and cargo. Salvo rewrites an
 * invoice's rows from the list in list order, and cargo rebuilds the list from the table.
 */
#include "records/dua_cert_adj_fact.h"

#include "records/comun.h"

namespace records {

using data::TQorQuery;

TCertificadosFactura::TCertificadosFactura(data::DBConn* db) : cons(std::make_unique<TQorQuery>(db, true)) {}

TCertificadosFactura::~TCertificadosFactura() = default;

TCertFact* TCertificadosFactura::add()
{
    // Each item lives in its own unique_ptr, so the pointer returned stays at the same address
    // while m_items grows.
    m_items.push_back(std::make_unique<TCertFact>());
    return m_items.back().get();
}

void TCertificadosFactura::Salvo(int cod)
{
    TQorQuery& c = *cons;
    // All of the invoice's rows are deleted first, so rows past the current Count disappear and
    // orden is always the item's position in the list.
    ejecuto(c, {QStringLiteral("delete from DUA00189"), QStringLiteral("where factura=") + n(cod)});
    for (int i = 0; i < Count(); ++i) {
        const TCertFact& k = *m_items[size_t(i)];
        // The row is created with its key, factura and orden = i; the update below then writes the
        // other columns of that same row.
        ejecuto(c, {QStringLiteral("insert into DUA00189 (factura,orden) values ("), n(cod) + QLatin1Char(','),
                    n(i) + QLatin1Char(')')});
        auto q = [&](const QString& s) { return c.StrQuoted(s) + QLatin1Char(','); };
        auto r = [](double v) { return TQorQuery::FloatToStr(v) + QLatin1Char(','); };
        // Columns and members are paired under different names: cert holds codigo, venc holds
        // vencimiento, imagen holds escaneado and tiporeg holds operacion.
        ejecuto(c, {QStringLiteral("update DUA00189 set "), QStringLiteral("cert=") + q(k.codigo),
                    QStringLiteral("venc=") + q(k.vencimiento), QStringLiteral("numero=") + q(k.numero),
                    QStringLiteral("imagen=") + q(k.escaneado), QStringLiteral("serie=") + n(k.serie) + QLatin1Char(','),
                    QStringLiteral("cantidad=") + r(k.cantidad), QStringLiteral("peso=") + r(k.peso),
                    QStringLiteral("valor=") + r(k.valor), QStringLiteral("tiporeg=") + c.StrQuoted(k.operacion),
                    QStringLiteral("where factura=") + TQorQuery::FloatToStr(cod), QStringLiteral("and orden=") + n(i)});
    }
    c.Close();
}

void TCertificadosFactura::cargo(int cod)
{
    Clear();
    TQorQuery& c = *cons;
    // cargo reads back the same columns that Salvo writes and maps them onto the same members.
    abro(c, {QStringLiteral("select * from DUA00189"), QStringLiteral("where factura=") + n(cod)});
    while (!c.Eof()) {
        // Each row of the result becomes a new item through add, then the cursor moves on with
        // Next until Eof.
        TCertFact* k = add();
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
