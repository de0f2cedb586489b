#pragma once
// Textile descriptions of goods (DUA00135) with their fibre composition (DUA00136). The same
// table holds the generic DNI records (mercaderia 0). Every operation runs on the goods record's
// query, passed in.
#include "data/consulta.h"

#include <memory>
#include <vector>

namespace records
{

class ItemComposicion
{
public:
    int componente = 0;
    double porcentaje = 0;
};

class Composicion
{
public:
    Composicion() = default;
    ItemComposicion* add();
    ItemComposicion* getitem(int i) const { return m_items.at(size_t(i)).get(); }
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<ItemComposicion>> m_items;
};

class DatosTejido
{
public:
    // With a query, adds the codigo column of DUA00135 when it is missing.
    explicit DatosTejido(data::Consulta* Cons);

    int mercaderia = 0;
    int codigo = 0;
    QString nombre;
    int proveedor = 0;
    QString posicion;
    QString constitutivo;
    QString den_comercial; // empty: the goods have no textile details
    int grado_preparacion = 0;
    int colores_estampados = 0;
    int titulo_trama = 0;
    double valor_trama = 0;
    int titulo_urdimbre = 0;
    double valor_urdimbre = 0;
    double ancho = 0;
    int tipo_ligamento = 0;
    int tipo_tejido = 0;
    double gramaje = 0;
    bool tejido_principal = false;
    double porcentaje = 0;
    int den_tecnica = 0;
    QString marca;
    QString modelo;
    QString numRegistro;
    int tipo_usuario = 0;
    Composicion items;

    void inicializo();
    // True when the row exists and its commercial denomination is not blank.
    bool cargo(int merca, int Cod, data::Consulta& Cons);
    // The statements cargo runs: the row, then (only when there is one) its composition.
    static QStringList sentencia_carga(int merca, int Cod);
    static QStringList sentencia_composicion(int merca, int Cod);
    void salvo(int merca, int Cod, data::Consulta& Cons);
    // Deletes every textile and composition row of the goods, whatever their codigo. Goods code 0
    // is refused (ErrorBaseDatos, nothing deleted): those rows are the generic DNI records.
    void borro_datos(int merca, int Cod, data::Consulta& Cons);
};

} // namespace records
