#pragma once
// Footwear details of goods (DUA00137), one row per goods. Every operation runs on the goods
// record's query, passed in.
#include "data/consulta.h"

namespace records
{

class DatosCalzado
{
public:
    DatosCalzado() = default;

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
    bool etiquetado = false;
    QString numEtiquetado;
    int envase_colectivo = 0;
    int envase_individual = 0;

    void inicializo();
    // True when the row exists and its usuario is not 0.
    bool cargo(int cod_merca, data::Consulta& Cons);
    static QStringList sentencia_carga(int cod_merca);
    void salvo(int cod_merca, data::Consulta& Cons);
    // Goods code 0 is refused (ErrorBaseDatos, nothing deleted).
    void borro_datos(int merca, data::Consulta& Cons);
};

} // namespace records
