/*
 * Reads and writes the textile description of goods in DUA00135 and its fibre composition in
 * DUA00136, both keyed by mercaderia and codigo. The constructor first brings older tables up to
 * date by adding codigo and setting it to 0 on existing rows, because every later statement
 * filters on it. leo runs sentencia_carga and, only when that finds a row, sentencia_composicion.
 * guardo and borro run their statements inside one data::Transaccion that they confirm at the end,
 * so the description and its composition rows change together.
 */
#include "records/datos_tejido.h"

#include "data/error_base_datos.h"
#include "data/esquema_base.h"
#include "data/transaccion.h"

namespace records
{

namespace
{

// Decimal text of an int, spliced straight into the statements; n(-3) gives "-3".
QString n(int v)
{
    return QString::number(v);
}

} // namespace

DatosTejido::DatosTejido(data::Base& base) : m_base(base)
{
    // The column list is read once here; because the ALTER runs only when codigo is absent, the
    // constructor can run at every start.
    if (!data::columnas_de(m_base, QStringLiteral("DUA00135")).contains(QStringLiteral("codigo"))) {
        m_base.ejecuto_si_puedo({QStringLiteral("alter table DUA00135 add codigo integer")});
        // Rows older than the column are goods' own descriptions: without codigo 0 they would no
        // longer load, and the next save of their goods would delete them for good.
        m_base.ejecuto_si_puedo({QStringLiteral("update DUA00135 set codigo=0 where codigo is null")});
    }
}

QStringList DatosTejido::sentencia_carga(int mercaderia, int codigo)
{
    // Both keys are needed: for the same goods, a description under codigo 0 and one under codigo
    // 5 are separate rows.
    return {QStringLiteral("Select * from DUA00135 where mercaderia=") + n(mercaderia),
            QStringLiteral("and codigo=") + n(codigo)};
}

QStringList DatosTejido::sentencia_composicion(int mercaderia, int codigo)
{
    // Composition rows come back sorted by orden, which guardo sets to each item's position, so
    // items keeps the order it was saved in.
    return {QStringLiteral("Select componente,porcentaje from DUA00136 where mercaderia=") + n(mercaderia),
            QStringLiteral("and codigo=") + n(codigo), QStringLiteral("order by orden")};
}

std::optional<DatoTejido> DatosTejido::leo(int mercaderia, int codigo)
{
    // Without a row the caller gets nullopt rather than a default DatoTejido, and the composition
    // query is not run.
    const auto f = m_base.fila(sentencia_carga(mercaderia, codigo));
    if (!f) return std::nullopt;
    auto s = [&](const char* c) { return f->texto(c); };
    auto i = [&](const char* c) { return f->entero(c); };
    auto r = [&](const char* c) { return f->real(c); };
    DatoTejido t;
    t.mercaderia = i("mercaderia");
    t.codigo = i("codigo");
    t.nombre = s("nombre");
    t.proveedor = i("proveedor");
    t.posicion = s("posicion");
    t.constitutivo = s("constitutivo");
    t.den_comercial = s("den_comercial");
    t.grado_preparacion = i("grado_preparacion");
    t.colores_estampados = i("colores_estampados");
    t.titulo_trama = i("titulo_trama");
    t.valor_trama = r("valor_trama");
    t.titulo_urdimbre = i("titulo_urdimbre");
    t.valor_urdimbre = r("valor_urdimbre");
    t.ancho = r("ancho");
    t.tipo_ligamento = i("tipo_ligamento");
    t.tipo_tejido = i("tipo_tejido");
    t.gramaje = r("gramaje");
    // The flag is stored as an integer; any non-zero value reads as true, which matches the 1 or 0
    // that guardo writes.
    t.tejido_principal = i("tejido_principal") != 0;
    t.porcentaje = r("porcentaje");
    t.den_tecnica = i("den_tecnica");
    t.marca = s("marca");
    t.modelo = s("modelo");
    t.numRegistro = s("numRegistro");
    t.tipo_usuario = i("tipo_usuario");
    // Each composition row is appended in orden order, so items[0] is the row with the lowest
    // orden.
    m_base.recorro(sentencia_composicion(mercaderia, codigo), [&](const data::Fila& c) {
        t.items.push_back({c.entero(QStringLiteral("componente")), c.real(QStringLiteral("porcentaje"))});
    });
    return t;
}

void DatosTejido::guardo(int mercaderia, int codigo, const DatoTejido& t)
{
    data::Transaccion transaccion(m_base.conexion());
    // The same key clause serves the existence check, the update and the composition delete, so
    // all three address the same codigo.
    const QString clave = QStringLiteral("and codigo=") + n(codigo);
    // A missing row is created with only its two key columns; the update below then fills every
    // other column, so new and existing rows take the same path.
    if (!m_base.hay_filas(
            {QStringLiteral("Select titulo_urdimbre from DUA00135 where mercaderia=") + n(mercaderia),
             clave}))
        m_base.ejecuto({QStringLiteral(" Insert Into DUA00135 (mercaderia,codigo) values(") + n(mercaderia) +
                        QLatin1Char(',') + n(codigo) + QLatin1Char(')')});
    // Each helper appends the comma that separates assignments; porcentaje, the last one, is
    // written without it because the where clause follows.
    auto q = [&](const QString& v) { return m_base.cito(v) + QLatin1Char(','); };
    auto r = [](double v) { return data::Base::real(v) + QLatin1Char(','); };
    auto e = [](int v) { return n(v) + QLatin1Char(','); };
    m_base.ejecuto({QStringLiteral("Update DUA00135 set "),
                    QStringLiteral("den_comercial=") + q(t.den_comercial),
                    QStringLiteral("grado_preparacion=") + e(t.grado_preparacion),
                    QStringLiteral("colores_estampados=") + e(t.colores_estampados),
                    QStringLiteral("titulo_trama=") + e(t.titulo_trama),
                    QStringLiteral("valor_trama=") + r(t.valor_trama),
                    QStringLiteral("titulo_urdimbre=") + e(t.titulo_urdimbre),
                    QStringLiteral("valor_urdimbre=") + r(t.valor_urdimbre),
                    QStringLiteral("ancho=") + r(t.ancho),
                    QStringLiteral("tipo_ligamento=") + e(t.tipo_ligamento),
                    QStringLiteral("tipo_tejido=") + e(t.tipo_tejido),
                    QStringLiteral("gramaje=") + r(t.gramaje),
                    QStringLiteral("tejido_principal=") + e(t.tejido_principal ? 1 : 0),
                    QStringLiteral("proveedor=") + e(t.proveedor),
                    QStringLiteral("nombre=") + q(t.nombre),
                    QStringLiteral("posicion=") + q(t.posicion),
                    QStringLiteral("constitutivo=") + q(t.constitutivo),
                    QStringLiteral("den_tecnica=") + e(t.den_tecnica),
                    QStringLiteral("marca=") + q(t.marca),
                    QStringLiteral("modelo=") + q(t.modelo),
                    QStringLiteral("numRegistro=") + q(t.numRegistro),
                    QStringLiteral("tipo_usuario=") + e(t.tipo_usuario),
                    QStringLiteral("porcentaje=") + data::Base::real(t.porcentaje),
                    QStringLiteral("where mercaderia=") + n(mercaderia),
                    clave});
    // The composition is replaced as a whole: old rows of this mercaderia and codigo go, then each
    // item is inserted with orden equal to its index. Three items get orden 0, 1 and 2, and a
    // shorter list leaves no old rows behind.
    m_base.ejecuto({QStringLiteral("delete from DUA00136 where mercaderia=") + n(mercaderia), clave});
    for (size_t i = 0; i < t.items.size(); ++i) {
        const ItemComposicion& it = t.items[i];
        m_base.ejecuto(
            {QStringLiteral(
                 "insert into DUA00136 (mercaderia, codigo, orden, componente, porcentaje) values("),
             n(mercaderia) + QLatin1Char(','), n(codigo) + QLatin1Char(','), n(int(i)) + QLatin1Char(','),
             n(it.componente) + QLatin1Char(','), data::Base::real(it.porcentaje) + QLatin1Char(')')});
    }
    // Nothing above is confirmed until this point, so the header row and its composition are
    // committed together.
    transaccion.confirmo();
}

void DatosTejido::borro(int mercaderia)
{
    // The check comes before the transaction opens, so a refused call runs no statement at all.
    if (mercaderia == 0)
        throw data::ErrorBaseDatos(QStringLiteral(
            "No se borran datos textiles de la mercaderia 0: son los registros DNI genericos"));
    data::Transaccion transaccion(m_base.conexion());
    // There is no codigo clause, so every description of the goods is deleted in both tables,
    // whatever its codigo.
    m_base.ejecuto({QStringLiteral("delete from DUA00135 where mercaderia=") + n(mercaderia)});
    m_base.ejecuto({QStringLiteral("delete from DUA00136 where mercaderia=") + n(mercaderia)});
    transaccion.confirmo();
}

} // namespace records
