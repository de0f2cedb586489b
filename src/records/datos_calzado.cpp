/*
 * Keeps one DUA00137 row of footwear data per merchandise code. leo and guardo share the select
 * from sentencia_carga, so they look at the same row. leo maps the columns into a DatoCalzado,
 * reading five integer columns as flags. guardo creates the row with only its key when it is
 * missing, then overwrites every column with a single update inside a transaction. borro deletes
 * the row, refusing merchandise 0.
 */
#include "records/datos_calzado.h"

#include "data/error_base_datos.h"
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

QStringList DatosCalzado::sentencia_carga(int mercaderia)
{
    // Shared, so leo's read and guardo's existence test always use the same statement.
    return {QStringLiteral(" Select * from DUA00137 where mercaderia=") + n(mercaderia)};
}

std::optional<DatoCalzado> DatosCalzado::leo(int mercaderia)
{
    const auto f = m_base.fila(sentencia_carga(mercaderia));
    // No row gives nullopt rather than a DatoCalzado of zeros.
    if (!f) return std::nullopt;
    auto i = [&](const char* c) { return f->entero(c); };
    DatoCalzado z;
    z.usuario = i("usuario");
    z.numeracion = i("numeracion");
    z.material_cape = i("material_cape");
    z.caract_cape = i("caract_cape");
    z.tipo_cuero = i("tipo_cuero");
    z.terminacion = i("terminacion");
    // Any value above zero reads true. Since guardo writes back only 1 or 0, a stored -1 becomes 0
    // after a read and a save.
    z.forro_cape = i("forro_cape") > 0;
    z.material_forro_cape = i("material_forro_cape");
    z.material_suela = i("material_suela");
    z.caract_suela = i("caract_suela");
    z.plant_vista = i("plant_vista") > 0;
    z.material_plant_vista = i("material_plant_vista");
    z.m_e_plant_vista = i("m_e_plant_vista");
    z.plant_armado = i("plant_armado") > 0;
    z.material_plant_armado = i("material_plant_armado");
    z.caract_plant_armado = i("caract_plant_armado");
    z.tacos = i("tacos") > 0;
    z.material_tacos = i("material_tacos");
    z.caract_tacos = i("caract_tacos");
    z.forma_tacos = i("forma_tacos");
    z.altura_tacos = i("altura_tacos");
    z.forro_tacos = i("forro_tacos") > 0;
    z.material_forro_tacos = i("material_forro_tacos");
    z.desc_otros = f->texto(QStringLiteral("desc_otros"));
    z.material_otros = i("material_otros");
    z.caract_otros = i("caract_otros");
    z.numEtiquetado = f->texto(QStringLiteral("numEtiquetado"));
    // The struct's names differ from the columns env_colectivo and env_individual.
    z.envase_colectivo = i("env_colectivo");
    z.envase_individual = i("env_individual");
    return z;
}

void DatosCalzado::guardo(int mercaderia, const DatoCalzado& z)
{
    // The insert and the update share this transaction, so a failing update also undoes an insert
    // begun here.
    data::Transaccion transaccion(m_base.conexion());
    // An existing row skips the insert. Because the update filters only by mercaderia, it writes
    // every row with that code.
    if (!m_base.hay_filas(sentencia_carga(mercaderia)))
        m_base.ejecuto(
            {QStringLiteral("Insert into DUA00137 (mercaderia) values(") + n(mercaderia) + QLatin1Char(')')});
    // e and b append a comma; caract_otros uses n alone because the where clause follows it.
    auto e = [](int v) { return n(v) + QLatin1Char(','); };
    auto b = [](bool v) { return QLatin1String(v ? "1," : "0,"); };
    // Every column is written, so values absent from z are reset, not kept.
    m_base.ejecuto({QStringLiteral(" Update DUA00137 set "),
                    QStringLiteral(" usuario=") + e(z.usuario),
                    QStringLiteral(" numeracion=") + e(z.numeracion),
                    QStringLiteral(" material_cape=") + e(z.material_cape),
                    QStringLiteral(" caract_cape=") + e(z.caract_cape),
                    QStringLiteral(" tipo_cuero=") + e(z.tipo_cuero),
                    QStringLiteral(" terminacion=") + e(z.terminacion),
                    QStringLiteral(" forro_cape=") + b(z.forro_cape),
                    QStringLiteral(" material_forro_cape=") + e(z.material_forro_cape),
                    QStringLiteral(" material_suela=") + e(z.material_suela),
                    QStringLiteral(" caract_suela=") + e(z.caract_suela),
                    QStringLiteral(" plant_vista=") + b(z.plant_vista),
                    QStringLiteral(" material_plant_vista=") + e(z.material_plant_vista),
                    QStringLiteral(" m_e_plant_vista=") + e(z.m_e_plant_vista),
                    QStringLiteral(" plant_armado=") + b(z.plant_armado),
                    QStringLiteral(" material_plant_armado=") + e(z.material_plant_armado),
                    QStringLiteral(" caract_plant_armado=") + e(z.caract_plant_armado),
                    QStringLiteral(" tacos=") + b(z.tacos),
                    QStringLiteral(" material_tacos=") + e(z.material_tacos),
                    QStringLiteral(" caract_tacos=") + e(z.caract_tacos),
                    QStringLiteral(" forma_tacos=") + e(z.forma_tacos),
                    QStringLiteral(" altura_tacos=") + e(z.altura_tacos),
                    QStringLiteral(" forro_tacos=") + b(z.forro_tacos),
                    QStringLiteral(" numEtiquetado=") + m_base.cito(z.numEtiquetado) + QLatin1Char(','),
                    QStringLiteral(" env_colectivo=") + e(z.envase_colectivo),
                    QStringLiteral(" env_individual=") + e(z.envase_individual),
                    QStringLiteral(" material_forro_tacos=") + e(z.material_forro_tacos),
                    QStringLiteral(" desc_otros=") + m_base.cito(z.desc_otros) + QLatin1Char(','),
                    QStringLiteral(" material_otros=") + e(z.material_otros),
                    QStringLiteral(" caract_otros=") + n(z.caract_otros),
                    QStringLiteral(" where mercaderia=") + n(mercaderia)});
    transaccion.confirmo();
}

void DatosCalzado::borro(int mercaderia)
{
    // Merchandise 0 raises ErrorBaseDatos before any statement runs; the delete itself runs
    // without a transaction of its own.
    if (mercaderia == 0)
        throw data::ErrorBaseDatos(QStringLiteral("No se borran datos de calzado de la mercaderia 0"));
    m_base.ejecuto({QStringLiteral("delete from DUA00137 where mercaderia=") + n(mercaderia)});
}

} // namespace records
