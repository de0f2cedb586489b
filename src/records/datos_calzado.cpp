#include "records/datos_calzado.h"

#include "data/sentencias.h"
#include "data/transaccion.h"

namespace records
{

using data::abro;
using data::Consulta;
using data::ejecuto;
using data::n;

void DatosCalzado::inicializo()
{
    for (int* v : {&usuario,
                   &numeracion,
                   &material_cape,
                   &caract_cape,
                   &tipo_cuero,
                   &terminacion,
                   &material_forro_cape,
                   &material_suela,
                   &caract_suela,
                   &material_plant_vista,
                   &m_e_plant_vista,
                   &material_plant_armado,
                   &caract_plant_armado,
                   &material_tacos,
                   &caract_tacos,
                   &forma_tacos,
                   &altura_tacos,
                   &material_forro_tacos,
                   &material_otros,
                   &caract_otros})
        *v = -1;
    forro_cape = plant_vista = plant_armado = tacos = forro_tacos = false;
    desc_otros.clear();
    numEtiquetado.clear();
}

QStringList DatosCalzado::sentencia_carga(int cod_merca)
{
    return {QStringLiteral(" Select * from DUA00137 where mercaderia=") + n(cod_merca)};
}

bool DatosCalzado::cargo(int cod_merca, Consulta& c)
{
    if (!abro(c, sentencia_carga(cod_merca))) {
        c.Close();
        return false;
    }
    auto i = [&](const char* f) { return c.FieldByName(QLatin1String(f)).AsInteger(); };
    usuario = i("usuario");
    numeracion = i("numeracion");
    material_cape = i("material_cape");
    caract_cape = i("caract_cape");
    tipo_cuero = i("tipo_cuero");
    terminacion = i("terminacion");
    forro_cape = i("forro_cape") > 0;
    material_forro_cape = i("material_forro_cape");
    material_suela = i("material_suela");
    caract_suela = i("caract_suela");
    plant_vista = i("plant_vista") > 0;
    material_plant_vista = i("material_plant_vista");
    m_e_plant_vista = i("m_e_plant_vista");
    plant_armado = i("plant_armado") > 0;
    material_plant_armado = i("material_plant_armado");
    caract_plant_armado = i("caract_plant_armado");
    tacos = i("tacos") > 0;
    material_tacos = i("material_tacos");
    caract_tacos = i("caract_tacos");
    forma_tacos = i("forma_tacos");
    altura_tacos = i("altura_tacos");
    forro_tacos = i("forro_tacos") > 0;
    material_forro_tacos = i("material_forro_tacos");
    desc_otros = c.FieldByName(QStringLiteral("desc_otros")).AsString();
    material_otros = i("material_otros");
    caract_otros = i("caract_otros");
    numEtiquetado = c.FieldByName(QStringLiteral("numEtiquetado")).AsString();
    envase_colectivo = i("env_colectivo");
    envase_individual = i("env_individual");
    c.Close();
    return usuario != 0;
}

void DatosCalzado::salvo(int cod_merca, Consulta& c)
{
    data::Transaccion transaccion(c.Database());
    if (!abro(c, {QStringLiteral(" Select * from DUA00137 where mercaderia=") + n(cod_merca)}))
        ejecuto(c, {QStringLiteral("Insert into DUA00137 (mercaderia) values(") + n(cod_merca) +
                    QLatin1Char(')')});
    auto e = [](int v) { return n(v) + QLatin1Char(','); };
    auto b = [](bool v) { return QLatin1String(v ? "1," : "0,"); };
    ejecuto(c, {QStringLiteral(" Update DUA00137 set "),
                QStringLiteral(" usuario=") + e(usuario),
                QStringLiteral(" numeracion=") + e(numeracion),
                QStringLiteral(" material_cape=") + e(material_cape),
                QStringLiteral(" caract_cape=") + e(caract_cape),
                QStringLiteral(" tipo_cuero=") + e(tipo_cuero),
                QStringLiteral(" terminacion=") + e(terminacion),
                QStringLiteral(" forro_cape=") + b(forro_cape),
                QStringLiteral(" material_forro_cape=") + e(material_forro_cape),
                QStringLiteral(" material_suela=") + e(material_suela),
                QStringLiteral(" caract_suela=") + e(caract_suela),
                QStringLiteral(" plant_vista=") + b(plant_vista),
                QStringLiteral(" material_plant_vista=") + e(material_plant_vista),
                QStringLiteral(" m_e_plant_vista=") + e(m_e_plant_vista),
                QStringLiteral(" plant_armado=") + b(plant_armado),
                QStringLiteral(" material_plant_armado=") + e(material_plant_armado),
                QStringLiteral(" caract_plant_armado=") + e(caract_plant_armado),
                QStringLiteral(" tacos=") + b(tacos),
                QStringLiteral(" material_tacos=") + e(material_tacos),
                QStringLiteral(" caract_tacos=") + e(caract_tacos),
                QStringLiteral(" forma_tacos=") + e(forma_tacos),
                QStringLiteral(" altura_tacos=") + e(altura_tacos),
                QStringLiteral(" forro_tacos=") + b(forro_tacos),
                QStringLiteral(" numEtiquetado=") + c.StrQuoted(numEtiquetado) + QLatin1Char(','),
                QStringLiteral(" env_colectivo=") + e(envase_colectivo),
                QStringLiteral(" env_individual=") + e(envase_individual),
                QStringLiteral(" material_forro_tacos=") + e(material_forro_tacos),
                QStringLiteral(" desc_otros=") + c.StrQuoted(desc_otros) + QLatin1Char(','),
                QStringLiteral(" material_otros=") + e(material_otros),
                QStringLiteral(" caract_otros=") + n(caract_otros),
                QStringLiteral(" where mercaderia=") + n(cod_merca)});
    c.Close();
    transaccion.confirmo();
}

void DatosCalzado::borro_datos(int merca, Consulta& c)
{
    if (merca == 0)
        throw data::ErrorBaseDatos(QStringLiteral("No se borran datos de calzado de la mercaderia 0"));
    ejecuto(c, {QStringLiteral("delete from DUA00137 where mercaderia=") + n(merca)});
}

} // namespace records
