#pragma once
// Certificates attached to an invoice (table DUA00189).
#include "data/consulta.h"

#include <memory>
#include <vector>

namespace records
{

class CertificadoFactura
{
public:
    int orden = 0;
    QString codigo;      // column cert: certificate type
    QString vencimiento; // column venc
    QString numero;
    QString escaneado; // column imagen
    int serie = 0;
    double cantidad = 0;
    double peso = 0;
    double valor = 0;
    QString operacion; // column tiporeg
};

class CertificadosFactura
{
public:
    explicit CertificadosFactura(data::Conexion* db);
    ~CertificadosFactura();

    CertificadoFactura* add();
    CertificadoFactura* get_item(int i) const { return m_items.at(size_t(i)).get(); }
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }

    // Replaces the certificate rows of invoice cod; every engine error reaches the caller.
    void Salvo(int cod);
    void cargo(int cod);

private:
    std::unique_ptr<data::Consulta> cons;
    std::vector<std::unique_ptr<CertificadoFactura>> m_items;
};

} // namespace records
