#pragma once
// Textile descriptions of goods (DUA00135) with their fibre composition (DUA00136): a description as
// a value, and the store that reads and writes it. The same table holds the generic DNI records
// (mercaderia 0). The store runs on the goods store's data::Base, so that answers read in bulk for
// the goods serve their details too.
#include "data/base.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace records
{

struct ItemComposicion {
    int componente = 0;
    double porcentaje = 0;
};

struct DatoTejido {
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
    std::vector<ItemComposicion> items; // in the order of DUA00136.orden
};

class DatosTejido
{
public:
    // Adds the codigo column of DUA00135 when it is missing.
    explicit DatosTejido(data::Base& base);

    // The row with that mercaderia and codigo, with its composition; nothing without a row.
    std::optional<DatoTejido> leo(int mercaderia, int codigo);
    // The statements leo runs: the row, then (only when there is one) its composition.
    static QStringList sentencia_carga(int mercaderia, int codigo);
    static QStringList sentencia_composicion(int mercaderia, int codigo);
    // Stores the description and its composition under that mercaderia and codigo.
    void guardo(int mercaderia, int codigo, const DatoTejido& t);
    // Deletes every textile and composition row of the goods, whatever their codigo. Goods code 0
    // is refused (ErrorBaseDatos, nothing deleted): those rows are the generic DNI records.
    void borro(int mercaderia);

private:
    data::Base& m_base;
};

} // namespace records
