#pragma once
// Certificates attached to an invoice (table DUA00189): a certificate as a value, and the store that
// reads and writes an invoice's certificates.
#include "data/base.h"

#include <vector>

namespace records
{

struct CertificadoFactura {
    int orden = 0;       // not read nor written: the position is the order
    QString codigo;      // column cert: certificate type
    QString vencimiento; // column venc
    QString numero;
    QString escaneado; // column imagen
    int serie = 0;
    double cantidad = 0;
    double peso = 0;
    double valor = 0;
    QString operacion; // column tiporeg
    bool operator==(const CertificadoFactura&) const = default;
};

class CertificadosFactura
{
public:
    explicit CertificadosFactura(data::Conexion* db);

    // Replaces the certificate rows of invoice cod; every engine error reaches the caller.
    void guardo(int cod, const std::vector<CertificadoFactura>& certificados);
    std::vector<CertificadoFactura> leo(int cod);

private:
    data::Base m_base;
};

} // namespace records
