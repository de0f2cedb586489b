#include "catalog/paises.h"

#include "catalog/vigencia.h"
#include "data/sentencias.h"
#include "data/transaccion.h"

namespace catalog
{

using data::ejecuto;
using data::ejecuto_si_puedo;
using data::pruebo;

QString Paises::condicion_vigentes()
{
    const QString hoy = data::texto_sql(fecha_yyyymmdd(QDate::currentDate()), true, true);
    // Strict bounds: a country that starts or ends today is not offered.
    return QStringLiteral("desde < ") + hoy + QStringLiteral(" AND hasta > ") + hoy;
}

Paises::Paises(data::Conexion* Db) : cons(std::make_unique<data::Consulta>(Db, true))
{
    Data = data::tablas_referencia().CreateDataSet(QStringLiteral("DUA00007"), cons.get(),
                                                   QStringLiteral("nombre"), false, 0, condicion_vigentes(),
                                                   QString());
    // Both tables of words in one question; each is created when missing.
    if (!pruebo(*cons, {QStringLiteral("select codigo from DUA00007R where codigo=0"),
                        QStringLiteral("union all select codigo from REFERENCIAS_PAIS where codigo=0")})) {
        if (!existe_tabla_referencias()) creo_tabla_referencias();
        if (!existe_tabla_otras_referencias()) creo_tabla_otras_referencias();
    }
}

Paises::~Paises() = default;

bool Paises::existe_tabla_referencias()
{
    return pruebo(*cons, {QStringLiteral("select codigo from DUA00007R where codigo=0")});
}

bool Paises::existe_tabla_otras_referencias()
{
    return pruebo(*cons, {QStringLiteral("select codigo from REFERENCIAS_PAIS where codigo=0")});
}

void Paises::creo_tabla_otras_referencias()
{
    ejecuto_si_puedo(*cons, {QStringLiteral("create table REFERENCIAS_PAIS (codigo integer, referencia "
                                            "varchar(100))")});
    ejecuto_si_puedo(
        *cons, {QStringLiteral("create unique index REFERENCIAS_PAISPX on REFERENCIAS_PAIS (referencia)")});
}

void Paises::creo_tabla_referencias()
{
    // A failure of either shows later, when a reference statement finds no table.
    ejecuto_si_puedo(*cons,
                     {QStringLiteral("create table DUA00007R (codigo integer, referencia varchar(100))")});
    ejecuto_si_puedo(*cons, {QStringLiteral("create unique index DUA00007RPX on DUA00007R (codigo)")});
}

void Paises::cargo_combo(data::Lista& combo)
{
    data::tablas_referencia().cargo_combo_nombre(combo, *Data);
}

int Paises::doy_codigo(const QString& n)
{
    return data::tablas_referencia().doy_codigo(n, *Data);
}

QString Paises::doy_nombre(int codigo)
{
    return data::tablas_referencia().doy_nombre(codigo, *Data);
}

QString Paises::doy_referencia(int Cod)
{
    return data::valor_texto(data::primer_valor(*cons, {QStringLiteral("select referencia from DUA00007R"),
                                                        QStringLiteral("where codigo=") + data::n(Cod)}));
}

int Paises::doy_referencia(const QString& Referencia)
{
    const QString palabra = data::cito(*cons, Referencia);
    return data::valor_entero(data::primer_valor(
        *cons,
        {QStringLiteral("select codigo from DUA00007R where referencia=") + palabra,
         QStringLiteral("union all select codigo from REFERENCIAS_PAIS where referencia=") + palabra}));
}

QStringList Paises::referencias(int cod)
{
    data::FilasMemoria filas;
    data::lleno_filas(
        *cons,
        {QStringLiteral("select 0 as orden, referencia from DUA00007R where codigo=") + data::n(cod),
         QStringLiteral("union all select 1 as orden, referencia from REFERENCIAS_PAIS where codigo=") +
             data::n(cod),
         QStringLiteral("order by 1, 2")},
        filas);
    QStringList out;
    for (int i = 0; i < filas.Count(); ++i)
        out << filas.Columnas(i).value(1);
    return out;
}

void Paises::agrego_referencia(int cod, const QString& palabra, const QStringList& de_otros)
{
    if (cod <= 0) throw data::ErrorBaseDatos(QStringLiteral("Falta seleccionar el pais de la referencia"));
    if (palabra.isEmpty()) throw data::ErrorBaseDatos(QStringLiteral("Falta escribir la referencia"));
    if (palabra.size() > kLargoReferencia)
        throw data::ErrorBaseDatos(
            QStringLiteral("La referencia no puede tener mas de %1 caracteres").arg(kLargoReferencia));
    data::Transaccion transaccion(cons->Database());
    QStringList todas = de_otros;
    todas << palabra;
    for (const QString& otra : std::as_const(todas))
        for (const QString& tabla : {QStringLiteral("DUA00007R"), QStringLiteral("REFERENCIAS_PAIS")})
            ejecuto(*cons, {QStringLiteral("delete from ") + tabla,
                            QStringLiteral("where referencia=") + data::cito(*cons, otra) +
                                QStringLiteral(" and codigo<>") + data::n(cod)});
    // A country without a word in DUA00007R gets it there, for the programs that read only that table.
    const QStringList propias = referencias(cod);
    if (propias.contains(palabra)) {
        transaccion.confirmo();
        return;
    }
    const bool primera = doy_referencia(cod).isEmpty();
    ejecuto(*cons, {QStringLiteral("insert into ") +
                        (primera ? QStringLiteral("DUA00007R") : QStringLiteral("REFERENCIAS_PAIS")) +
                        QStringLiteral(" (codigo,referencia) values ("),
                    data::n(cod) + QLatin1Char(','), data::cito(*cons, palabra) + QLatin1Char(')')});
    transaccion.confirmo();
}

void Paises::quito_referencia(int cod, const QString& palabra)
{
    data::Transaccion transaccion(cons->Database());
    const QString q = data::cito(*cons, palabra);
    ejecuto(*cons, {QStringLiteral("delete from REFERENCIAS_PAIS"),
                    QStringLiteral("where codigo=") + data::n(cod) + QStringLiteral(" and referencia=") + q});
    if (doy_referencia(cod) == palabra) {
        ejecuto(*cons,
                {QStringLiteral("delete from DUA00007R"), QStringLiteral("where codigo=") + data::n(cod)});
        // Another word of the country takes its place in DUA00007R.
        const QString otra = referencias(cod).value(0);
        if (!otra.isEmpty()) {
            const QString qo = data::cito(*cons, otra);
            ejecuto(*cons, {QStringLiteral("delete from REFERENCIAS_PAIS"),
                            QStringLiteral("where codigo=") + data::n(cod) +
                                QStringLiteral(" and referencia=") + qo});
            ejecuto(*cons, {QStringLiteral("insert into DUA00007R (codigo,referencia) values ("),
                            data::n(cod) + QLatin1Char(','), qo + QLatin1Char(')')});
        }
    }
    transaccion.confirmo();
}

void Paises::salvo_referencia(int cod, const QString& Referencia)
{
    if (cod <= 0) throw data::ErrorBaseDatos(QStringLiteral("Falta seleccionar el pais de la referencia"));
    if (Referencia.size() > kLargoReferencia)
        throw data::ErrorBaseDatos(
            QStringLiteral("La referencia no puede tener mas de %1 caracteres").arg(kLargoReferencia));
    data::Transaccion transaccion(cons->Database());
    ejecuto(*cons, {QStringLiteral("delete from DUA00007R"), QStringLiteral("where codigo=") + data::n(cod)});
    if (!Referencia.isEmpty())
        ejecuto(*cons, {QStringLiteral("insert into DUA00007R (codigo,referencia) values ("),
                        data::n(cod) + QLatin1Char(','), data::cito(*cons, Referencia) + QLatin1Char(')')});
    transaccion.confirmo();
}

void Paises::paso_referencia(int cod, const QString& Referencia)
{
    if (cod <= 0) throw data::ErrorBaseDatos(QStringLiteral("Falta seleccionar el pais de la referencia"));
    data::Transaccion transaccion(cons->Database());
    if (!Referencia.isEmpty())
        ejecuto(*cons, {QStringLiteral("delete from DUA00007R"),
                        QStringLiteral("where referencia=") + data::cito(*cons, Referencia)});
    salvo_referencia(cod, Referencia);
    transaccion.confirmo();
}

void Paises::listo_referencias(data::Filas& filas)
{
    data::lleno_filas(*cons,
                      {QStringLiteral("select codigo, referencia from DUA00007R"),
                       QStringLiteral("union all select codigo, referencia from REFERENCIAS_PAIS"),
                       QStringLiteral("order by 2")},
                      filas);
}

QString Paises::doy_nombre_latu(int codigo)
{
    return data::valor_texto(data::primer_valor(
        *cons, {QStringLiteral("select nombre from DUA00007 where codigo_latu=") + data::n(codigo)}));
}

QString Paises::doy_codigo_pais_DGI(int codigo)
{
    return data::valor_texto(data::primer_valor(
        *cons, {QStringLiteral("select codigo_pais from DUA00007 where codigo=") + data::n(codigo)}));
}

QString Paises::doy_codigo_pais(int pais)
{
    // Some databases carry the coding in a column "pais", others only in "codigo_pais".
    for (const QString& columna : {QStringLiteral("pais"), QStringLiteral("codigo_pais")})
        if (data::abro_si_puedo(*cons, {QStringLiteral("select ") + columna +
                                        QStringLiteral(" from DUA00007 where codigo=") + data::n(pais)}))
            return cons->Eof() ? QString() : cons->Fields(0).AsString();
    return {};
}

int Paises::doy_codigo_latu(const QString& n)
{
    return data::valor_entero(data::primer_valor(
        *cons, {QStringLiteral("select codigo_latu from DUA00007 where nombre=") + data::cito(*cons, n)}));
}

int Paises::doy_cod_latu_por_cod(int cod)
{
    return data::valor_entero(data::primer_valor(
        *cons, {QStringLiteral("select codigo_latu from DUA00007 where codigo=") + data::n(cod)}));
}

int Paises::doy_codigo_por_pais(const QString& pais)
{
    return data::valor_entero(data::primer_valor(
        *cons, {QStringLiteral("select codigo from DUA00007 where nombre=") + data::cito(*cons, pais)}));
}

int Paises::doy_codigo_por_Codigo_Pais(const QString& pais)
{
    return data::valor_entero(data::primer_valor(
        *cons, {QStringLiteral("select codigo from DUA00007 where codigo_pais=") + data::cito(*cons, pais)}));
}

int Paises::doy_codigo_por_Codigo_Pais_ISO(const QString& pais)
{
    return data::valor_entero(data::primer_valor(
        *cons, {QStringLiteral("select codpais from pais_iso_cod where pais=") + data::cito(*cons, pais)}));
}

int Paises::doy_codigo_por_prefijo(const QString& prefijo)
{
    return data::valor_entero(data::primer_valor(
        *cons, {QStringLiteral("select codigo from DUA00007 where prefijo=") + data::cito(*cons, prefijo)}));
}

QString Paises::doy_prefijo(int codigo)
{
    return data::valor_texto(data::primer_valor(
        *cons, {QStringLiteral("select prefijo from DUA00007 where codigo=") + data::n(codigo)}));
}

bool Paises::es_mercosur(int cod)
{
    return data::valor_entero(data::primer_valor(
               *cons, {QStringLiteral("select region from DUA00007 where codigo=") + data::n(cod)})) == 1;
}

bool Paises::es_oriente(int cod)
{
    return data::valor_entero(data::primer_valor(
               *cons, {QStringLiteral("select region from DUA00007 where codigo=") + data::n(cod)})) == 2;
}

void Paises::cargo_combo_latu(data::Lista& combo)
{
    data::lleno_lista(*cons,
                      {QStringLiteral("select nombre from DUA00007"), QStringLiteral("where codigo_latu>0")},
                      combo, QStringLiteral("nombre"));
}

void Paises::cargo_combo_region(data::Lista& combo, int region)
{
    combo.Clear();
    QStringList s{QStringLiteral("select nombre from DUA00007")};
    if (region > 0) s << QStringLiteral("where region=") + data::n(region);
    data::lleno_lista(*cons, s, combo, QStringLiteral("nombre"), std::nullopt, data::Letras::mayusculas);
}

void Paises::cargo_combo_tipo_1(data::Lista& combo)
{
    combo.Clear();
    const data::TablaMemoria& d = *Data;
    const int ct = d.FieldByName(QStringLiteral("tipo"));
    const int cn = d.FieldByName(QStringLiteral("nombre"));
    combo.BeginUpdate();
    for (int f = 0; f < d.RecordCount(); ++f) {
        bool ok = false;
        if (d.AsInteger(f, ct, &ok) == 1 && ok) combo.Add(d.AsString(f, cn).toUpper());
    }
    combo.EndUpdate();
}

bool Paises::Pais(QString& texto, int& sel_inicio, int& sel_largo)
{
    if (texto.isEmpty()) return false;
    const QVariant v =
        data::primer_valor(*cons, {QStringLiteral("select nombre from DUA00007 where nombre like ") +
                                   cons->StrQuoted(texto + QLatin1Char('%'), true, true)});
    if (v.isNull()) return false;
    const QString nombre = data::valor_texto(v);
    sel_inicio = int(texto.size());
    sel_largo = int(nombre.size()) - sel_inicio;
    texto = nombre;
    return true;
}

void Paises::listoCodigoDescripcion(data::Filas& lista)
{
    lista.Clear();
    const data::TablaMemoria& d = *Data;
    const int cc = d.FieldByName(QStringLiteral("codigo"));
    const int cn = d.FieldByName(QStringLiteral("nombre"));
    lista.BeginUpdate();
    for (int f = 0; f < d.RecordCount(); ++f)
        lista.Add({data::n(d.AsInteger(f, cc)), d.AsString(f, cn)});
    lista.EndUpdate();
}

} // namespace catalog
