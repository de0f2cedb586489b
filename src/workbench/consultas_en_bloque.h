#pragma once
// The import's questions answered within one run from reads made once: the supplier's goods, the
// positions in force on the day, the country references and the supplier's generic DNI records are
// each read in one statement the first time they are asked for; every other answer is asked of the
// catalogue objects once per distinct question. The answers are those of ConsultasDirectas on the
// same data: texts are matched exactly, as both engines' "=" matches these varchar columns.
#include "records/mercaderias.h"
#include "workbench/consultas_directas.h"

#include <QHash>
#include <QSet>
#include <QVector>
#include <optional>
#include <vector>

namespace workbench
{

class ConsultasEnBloque : public Consultas
{
public:
    explicit ConsultasEnBloque(Contexto& contexto) : m_contexto(contexto), m_directas(contexto) {}

    bool mercaderia(int prov, const QString& codigo_merca, int* codigo, QString* ncm) override;
    bool esta_posicion(const QString& posicion, const QDate& fecha) override;
    int pais_por_nombre(const QString& nombre) override;
    int pais_por_referencia(const QString& referencia) override;
    QString nombre_pais(int codigo) override;
    int pais_suelto(const QString& palabra, QString* motivo) override;
    int factura_existente(int prov, const QString& numero) override;
    QString nombre_dni_generico(const QString& ncm, int prov) override;
    int codigo_dni(const QString& nombre, const QString& ncm, int prov) override;
    void nueva_corrida() override;

private:
    struct Mercaderia {
        int codigo = 0;
        QString ncm;
    };
    void cargo_mercaderias(int prov);
    void cargo_posiciones(const QDate& fecha);
    void cargo_referencias();
    void cargo_genericos(int prov);

    Contexto& m_contexto;
    ConsultasDirectas m_directas;
    std::optional<int> m_prov_mercaderias;
    QHash<QString, Mercaderia> m_mercaderias; // article code -> the first row of the code
    std::optional<QDate> m_fecha_posiciones;
    QSet<QString> m_posiciones;
    bool m_referencias_leidas = false;
    QHash<QString, int> m_referencias;
    std::optional<int> m_prov_genericos;
    std::vector<records::RegistroDni> m_genericos; // in the order the engine gives them
    QHash<QString, QVector<int>> m_genericos_por_posicion;
    QHash<QString, int> m_paises;
    QHash<int, QString> m_nombres_pais;
    PaisesSueltos m_paises_sueltos;
};

} // namespace workbench
