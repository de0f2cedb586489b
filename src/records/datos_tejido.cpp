#include "records/datos_tejido.h"

#include "data/sentencias.h"
#include "data/transaccion.h"

namespace records
{

using data::abro;
using data::Consulta;
using data::ejecuto;
using data::ejecuto_si_puedo;
using data::n;

ItemComposicion* Composicion::add()
{
    m_items.push_back(std::make_unique<ItemComposicion>());
    return m_items.back().get();
}

DatosTejido::DatosTejido(Consulta* Cons)
{
    if (Cons && !data::columnas_de(*Cons, QStringLiteral("DUA00135")).contains(QStringLiteral("codigo"))) {
        ejecuto_si_puedo(*Cons, {QStringLiteral("alter table DUA00135 add codigo integer")});
        // Rows older than the column are goods' own descriptions: without codigo 0 they would no
        // longer load, and the next save of their goods would delete them for good.
        ejecuto_si_puedo(*Cons, {QStringLiteral("update DUA00135 set codigo=0 where codigo is null")});
    }
    if (Cons) Cons->Close();
}

void DatosTejido::inicializo()
{
    den_comercial.clear();
    marca.clear();
    modelo.clear();
    numRegistro.clear();
    posicion.clear();
    constitutivo.clear();
    nombre.clear();
    codigo = 0;
    proveedor = 0;
    grado_preparacion = 0;
    colores_estampados = 0;
    titulo_trama = 0;
    valor_trama = 0;
    titulo_urdimbre = 0;
    valor_urdimbre = 0;
    ancho = 0;
    tipo_ligamento = 0;
    tipo_tejido = 0;
    gramaje = 0;
    tejido_principal = false;
    porcentaje = 0;
    den_tecnica = 0;
    tipo_usuario = 0;
    items.Clear();
}

QStringList DatosTejido::sentencia_carga(int merca, int Cod)
{
    return {QStringLiteral("Select * from DUA00135 where mercaderia=") + n(merca),
            QStringLiteral("and codigo=") + n(Cod)};
}

QStringList DatosTejido::sentencia_composicion(int merca, int Cod)
{
    return {QStringLiteral("Select componente,porcentaje from DUA00136 where mercaderia=") + n(merca),
            QStringLiteral("and codigo=") + n(Cod), QStringLiteral("order by orden")};
}

bool DatosTejido::cargo(int merca, int Cod, Consulta& c)
{
    inicializo();
    if (!abro(c, sentencia_carga(merca, Cod))) {
        c.Close();
        return false;
    }
    auto s = [&](const char* f) { return c.FieldByName(QLatin1String(f)).AsString(); };
    auto i = [&](const char* f) { return c.FieldByName(QLatin1String(f)).AsInteger(); };
    auto r = [&](const char* f) { return c.FieldByName(QLatin1String(f)).AsFloat(); };
    mercaderia = i("mercaderia");
    codigo = i("codigo");
    nombre = s("nombre");
    proveedor = i("proveedor");
    posicion = s("posicion");
    constitutivo = s("constitutivo");
    den_comercial = s("den_comercial");
    grado_preparacion = i("grado_preparacion");
    colores_estampados = i("colores_estampados");
    titulo_trama = i("titulo_trama");
    valor_trama = r("valor_trama");
    titulo_urdimbre = i("titulo_urdimbre");
    valor_urdimbre = r("valor_urdimbre");
    ancho = r("ancho");
    tipo_ligamento = i("tipo_ligamento");
    tipo_tejido = i("tipo_tejido");
    gramaje = r("gramaje");
    tejido_principal = i("tejido_principal") != 0;
    porcentaje = r("porcentaje");
    den_tecnica = i("den_tecnica");
    marca = s("marca");
    modelo = s("modelo");
    numRegistro = s("numRegistro");
    tipo_usuario = i("tipo_usuario");
    items.Clear();
    c.Close();
    abro(c, sentencia_composicion(merca, Cod));
    while (!c.Eof()) {
        ItemComposicion* it = items.add();
        it->componente = i("componente");
        it->porcentaje = r("porcentaje");
        c.Next();
    }
    c.Close();
    return !den_comercial.trimmed().isEmpty();
}

void DatosTejido::salvo(int merca, int Cod, Consulta& c)
{
    data::Transaccion transaccion(c.Database());
    const QString clave = QStringLiteral("and codigo=") + n(Cod);
    if (!abro(c,
              {QStringLiteral("Select titulo_urdimbre from DUA00135 where mercaderia=") + n(merca), clave}))
        ejecuto(c, {QStringLiteral(" Insert Into DUA00135 (mercaderia,codigo) values(") + n(merca) +
                    QLatin1Char(',') + n(Cod) + QLatin1Char(')')});
    auto q = [&](const QString& v) { return c.StrQuoted(v) + QLatin1Char(','); };
    auto r = [&](double v) { return Consulta::FloatToStr(v) + QLatin1Char(','); };
    auto e = [&](int v) { return n(v) + QLatin1Char(','); };
    ejecuto(c, {QStringLiteral("Update DUA00135 set "),
                QStringLiteral("den_comercial=") + q(den_comercial),
                QStringLiteral("grado_preparacion=") + e(grado_preparacion),
                QStringLiteral("colores_estampados=") + e(colores_estampados),
                QStringLiteral("titulo_trama=") + e(titulo_trama),
                QStringLiteral("valor_trama=") + r(valor_trama),
                QStringLiteral("titulo_urdimbre=") + e(titulo_urdimbre),
                QStringLiteral("valor_urdimbre=") + r(valor_urdimbre),
                QStringLiteral("ancho=") + r(ancho),
                QStringLiteral("tipo_ligamento=") + e(tipo_ligamento),
                QStringLiteral("tipo_tejido=") + e(tipo_tejido),
                QStringLiteral("gramaje=") + r(gramaje),
                QStringLiteral("tejido_principal=") + e(tejido_principal ? 1 : 0),
                QStringLiteral("proveedor=") + e(proveedor),
                QStringLiteral("nombre=") + q(nombre),
                QStringLiteral("posicion=") + q(posicion),
                QStringLiteral("constitutivo=") + q(constitutivo),
                QStringLiteral("den_tecnica=") + e(den_tecnica),
                QStringLiteral("marca=") + q(marca),
                QStringLiteral("modelo=") + q(modelo),
                QStringLiteral("numRegistro=") + q(numRegistro),
                QStringLiteral("tipo_usuario=") + e(tipo_usuario),
                QStringLiteral("porcentaje=") + Consulta::FloatToStr(porcentaje),
                QStringLiteral("where mercaderia=") + n(merca),
                clave});
    ejecuto(c, {QStringLiteral("delete from DUA00136 where mercaderia=") + n(merca), clave});
    c.Close();
    for (int i = 0; i < items.Count(); ++i) {
        const ItemComposicion* it = items.getitem(i);
        ejecuto(c, {QStringLiteral(
                        "insert into DUA00136 (mercaderia, codigo, orden, componente, porcentaje) values("),
                    n(merca) + QLatin1Char(','), n(Cod) + QLatin1Char(','), n(i) + QLatin1Char(','),
                    n(it->componente) + QLatin1Char(','),
                    Consulta::FloatToStr(it->porcentaje) + QLatin1Char(')')});
        c.Close();
    }
    transaccion.confirmo();
}

void DatosTejido::borro_datos(int merca, int, Consulta& c)
{
    if (merca == 0)
        throw data::ErrorBaseDatos(QStringLiteral(
            "No se borran datos textiles de la mercaderia 0: son los registros DNI genericos"));
    data::Transaccion transaccion(c.Database());
    ejecuto(c, {QStringLiteral("delete from DUA00135 where mercaderia=") + n(merca)});
    c.Close();
    ejecuto(c, {QStringLiteral("delete from DUA00136 where mercaderia=") + n(merca)});
    transaccion.confirmo();
}

} // namespace records
