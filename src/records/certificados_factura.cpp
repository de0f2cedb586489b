/*
 * Stores an invoice's certificates in DUA00189 as one row per certificate, keyed by the invoice
 * code and an orden taken from each certificate's position in the vector. Saving deletes the
 * invoice's rows and writes them again inside a single transaction. Reading maps each row back
 * into a CertificadoFactura in whatever order the select yields, since it has no order clause.
 */
#include "records/certificados_factura.h"

#include "data/transaccion.h"

namespace records
{

namespace
{

QString n(int v)
{
    return QString::number(v);
}

} // namespace

CertificadosFactura::CertificadosFactura(data::Conexion* db) : m_base(db) {}

void CertificadosFactura::guardo(int cod, const std::vector<CertificadoFactura>& certificados)
{
    // Joins a transaction already open. If an error leaves before confirmo, the destructor also
    // rolls back the delete of a transaction begun here.
    data::Transaccion transaccion(m_base.conexion());
    // Deleting first keeps a shorter list from leaving old rows behind.
    m_base.ejecuto({QStringLiteral("delete from DUA00189"), QStringLiteral("where factura=") + n(cod)});
    // Each helper appends a comma; tiporeg is quoted without one because the where clause follows
    // it.
    auto q = [&](const QString& s) { return m_base.cito(s) + QLatin1Char(','); };
    auto r = [](double v) { return data::Base::real(v) + QLatin1Char(','); };
    for (size_t i = 0; i < certificados.size(); ++i) {
        const CertificadoFactura& k = certificados[i];
        const QString orden = n(int(i));
        // Each row is inserted with only its keys and then filled by an update; the orden values
        // run 0, 1, 2 in vector order.
        m_base.ejecuto({QStringLiteral("insert into DUA00189 (factura,orden) values ("),
                        n(cod) + QLatin1Char(','), orden + QLatin1Char(')')});
        m_base.ejecuto(
            {QStringLiteral("update DUA00189 set "), QStringLiteral("cert=") + q(k.codigo),
             QStringLiteral("venc=") + q(k.vencimiento), QStringLiteral("numero=") + q(k.numero),
             QStringLiteral("imagen=") + q(k.escaneado),
             QStringLiteral("serie=") + n(k.serie) + QLatin1Char(','),
             QStringLiteral("cantidad=") + r(k.cantidad), QStringLiteral("peso=") + r(k.peso),
             QStringLiteral("valor=") + r(k.valor), QStringLiteral("tiporeg=") + m_base.cito(k.operacion),
             // The invoice code written as a real number, as the other programs expect.
             QStringLiteral("where factura=") + data::Base::real(cod), QStringLiteral("and orden=") + orden});
    }
    transaccion.confirmo();
}

std::vector<CertificadoFactura> CertificadosFactura::leo(int cod)
{
    std::vector<CertificadoFactura> certificados;
    m_base.recorro({QStringLiteral("select * from DUA00189"), QStringLiteral("where factura=") + n(cod)},
                   [&](const data::Fila& f) {
                       CertificadoFactura k;
                       k.codigo = f.texto(QStringLiteral("cert"));
                       k.vencimiento = f.texto(QStringLiteral("venc"));
                       k.numero = f.texto(QStringLiteral("numero"));
                       k.escaneado = f.texto(QStringLiteral("imagen"));
                       k.serie = f.entero(QStringLiteral("serie"));
                       k.cantidad = f.real(QStringLiteral("cantidad"));
                       k.peso = f.real(QStringLiteral("peso"));
                       k.valor = f.real(QStringLiteral("valor"));
                       k.operacion = f.texto(QStringLiteral("tiporeg"));
                       certificados.push_back(std::move(k));
                   });
    return certificados;
}

} // namespace records
