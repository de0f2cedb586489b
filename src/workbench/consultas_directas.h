#pragma once
// The import's questions asked of the run's catalogue and record objects, one at a time.
#include "workbench/consultas.h"

#include "data/error_base_datos.h"
#include "workbench/contexto.h"
#include "workbench/paises_sueltos.h"

#include <memory>

namespace workbench
{

// The object behind a catalogue pointer; a missing one (its connection did not open) raises.
template <class P> auto& objeto_de(const P& p, const char* nombre)
{
    if (!p)
        throw data::ErrorBaseDatos(QStringLiteral("El catalogo %1 no esta disponible: revise la conexion")
                                       .arg(QLatin1String(nombre)));
    return *p;
}

class ConsultasDirectas : public Consultas
{
public:
    explicit ConsultasDirectas(Contexto& contexto) : m_contexto(contexto), m_catalogos(contexto.catalogos())
    {
    }

    bool mercaderia(int prov, const QString& codigo_merca, int* codigo, QString* ncm) override;
    bool esta_posicion(const QString& posicion, const QDate& fecha) override;
    int pais_por_nombre(const QString& nombre) override;
    int pais_por_referencia(const QString& referencia) override;
    QString nombre_pais(int codigo) override;
    int pais_suelto(const QString& palabra, QString* motivo) override;
    int factura_existente(int prov, const QString& numero) override;
    QString nombre_dni_generico(const QString& ncm, int prov) override;
    int codigo_dni(const QString& nombre, const QString& ncm, int prov) override;

private:
    Contexto& m_contexto;
    Catalogos& m_catalogos;
};

} // namespace workbench
