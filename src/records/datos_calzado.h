#pragma once
// Footwear details of goods (DUA00137), one row per goods: the details as a value, and the store
// that reads and writes them on the goods store's data::Base.
#include "data/base.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace records
{

struct DatoCalzado {
    int usuario = -1; // above 0: the goods are footwear with details
    int numeracion = -1;
    int material_cape = -1;
    int caract_cape = -1;
    int tipo_cuero = -1;
    int terminacion = -1;
    bool forro_cape = false;
    int material_forro_cape = -1;
    int material_suela = -1;
    int caract_suela = -1;
    bool plant_vista = false;
    int material_plant_vista = -1;
    int m_e_plant_vista = -1;
    bool plant_armado = false;
    int material_plant_armado = -1;
    int caract_plant_armado = -1;
    bool tacos = false;
    int material_tacos = -1;
    int caract_tacos = -1;
    int forma_tacos = -1;
    int altura_tacos = -1;
    bool forro_tacos = false;
    int material_forro_tacos = -1;
    QString desc_otros;
    int material_otros = -1;
    int caract_otros = -1;
    bool etiquetado = false; // no column: neither read nor written
    QString numEtiquetado;
    int envase_colectivo = 0;
    int envase_individual = 0;
};

class DatosCalzado
{
public:
    explicit DatosCalzado(data::Base& base) : m_base(base) {}

    // The row of the goods; nothing without a row.
    std::optional<DatoCalzado> leo(int mercaderia);
    static QStringList sentencia_carga(int mercaderia);
    void guardo(int mercaderia, const DatoCalzado& z);
    // Goods code 0 is refused (ErrorBaseDatos, nothing deleted).
    void borro(int mercaderia);

private:
    data::Base& m_base;
};

} // namespace records
