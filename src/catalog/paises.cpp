/*
 * Serves the countries table DUA00007 and two tables of reference words, DUA00007R and
 * REFERENCIAS_PAIS, that map words to country codes. The constructor loads the countries current
 * today into a TablaMemoria. opciones, doy_codigo, doy_nombre, opciones_tipo_1 and
 * listoCodigoDescripcion read from that copy. The other country lookups query DUA00007 directly,
 * without the date condition. DUA00007R holds at most one word per country and REFERENCIAS_PAIS
 * holds further words. The four writing methods change them inside a transaction each, and the
 * readers join both tables with union all.
 */
#include "catalog/paises.h"

#include "catalog/vigencia.h"
#include "data/listas.h"
#include "data/transaccion.h"

namespace catalog
{

QString Paises::condicion_vigentes()
{
    const QString hoy = data::texto_sql(fecha_yyyymmdd(QDate::currentDate()), true, true);
    // Strict bounds: a country that starts or ends today is not offered.
    return QStringLiteral("desde < ") + hoy + QStringLiteral(" AND hasta > ") + hoy;
}

Paises::Paises(data::Conexion* Db) : bd(std::make_unique<data::Base>(Db))
{
    // condicion_vigentes is computed here once, so the loaded copy keeps the countries current on
    // the day of construction.
    Data = data::tablas_referencia().CreateDataSet(QStringLiteral("DUA00007"), bd.get(),
                                                   QStringLiteral("nombre"), false, 0, condicion_vigentes(),
                                                   QString());
    // Both tables of words in one question; each is created when missing.
    if (!bd->pruebo({QStringLiteral("select codigo from DUA00007R where codigo=0"),
                     QStringLiteral("union all select codigo from REFERENCIAS_PAIS where codigo=0")})) {
        // The joint check fails when either table is missing, so each is checked alone and only a
        // missing one is created.
        if (!existe_tabla_referencias()) creo_tabla_referencias();
        if (!existe_tabla_otras_referencias()) creo_tabla_otras_referencias();
    }
}

Paises::~Paises() = default;

bool Paises::existe_tabla_referencias()
{
    return bd->pruebo({QStringLiteral("select codigo from DUA00007R where codigo=0")});
}

bool Paises::existe_tabla_otras_referencias()
{
    return bd->pruebo({QStringLiteral("select codigo from REFERENCIAS_PAIS where codigo=0")});
}

void Paises::creo_tabla_otras_referencias()
{
    // The unique index on referencia lets a word belong to one country only, while a country may
    // have several words here.
    bd->ejecuto_si_puedo({QStringLiteral("create table REFERENCIAS_PAIS (codigo integer, referencia "
                                         "varchar(100))")});
    bd->ejecuto_si_puedo(
        {QStringLiteral("create unique index REFERENCIAS_PAISPX on REFERENCIAS_PAIS (referencia)")});
}

void Paises::creo_tabla_referencias()
{
    // A failure of either shows later, when a reference statement finds no table.
    bd->ejecuto_si_puedo(
        {QStringLiteral("create table DUA00007R (codigo integer, referencia varchar(100))")});
    // Unique on codigo: this table holds at most one word per country, the one doy_referencia(int)
    // returns.
    bd->ejecuto_si_puedo({QStringLiteral("create unique index DUA00007RPX on DUA00007R (codigo)")});
}

data::Opciones Paises::opciones()
{
    return data::tablas_referencia().opciones_por_nombre(*Data);
}

int Paises::doy_codigo(const QString& n)
{
    return data::tablas_referencia().doy_codigo(n, *Data);
}

QString Paises::doy_nombre(int codigo)
{
    return data::tablas_referencia().doy_nombre(codigo, *Data);
}

// Reads DUA00007R only, so it gives the country's single word there, not those in
// REFERENCIAS_PAIS.
QString Paises::doy_referencia(int Cod)
{
    return data::valor_texto(bd->primer_valor({QStringLiteral("select referencia from DUA00007R"),
                                               QStringLiteral("where codigo=") + data::n(Cod)}));
}

// A word found in either table gives its country's code.
int Paises::doy_referencia(const QString& Referencia)
{
    const QString palabra = bd->cito(Referencia);
    return data::valor_entero(bd->primer_valor(
        {QStringLiteral("select codigo from DUA00007R where referencia=") + palabra,
         QStringLiteral("union all select codigo from REFERENCIAS_PAIS where referencia=") + palabra}));
}

// Sorted by table, then by word, so the DUA00007R word comes first and the others follow
// alphabetically; quito_referencia relies on this order.
QStringList Paises::referencias(int cod)
{
    QStringList out;
    for (const data::Fila& f : bd->filas(
             {QStringLiteral("select 0 as orden, referencia from DUA00007R where codigo=") + data::n(cod),
              QStringLiteral("union all select 1 as orden, referencia from REFERENCIAS_PAIS where codigo=") +
                  data::n(cod),
              QStringLiteral("order by 1, 2")}))
        out << f.texto(1);
    return out;
}

void Paises::agrego_referencia(int cod, const QString& palabra, const QStringList& de_otros)
{
    // A code of zero or less, an empty word or one longer than kLargoReferencia throws before
    // anything is written.
    if (cod <= 0) throw data::ErrorBaseDatos(QStringLiteral("Falta seleccionar el pais de la referencia"));
    if (palabra.isEmpty()) throw data::ErrorBaseDatos(QStringLiteral("Falta escribir la referencia"));
    if (palabra.size() > kLargoReferencia)
        throw data::ErrorBaseDatos(
            QStringLiteral("La referencia no puede tener mas de %1 caracteres").arg(kLargoReferencia));
    data::Transaccion transaccion(bd->conexion());
    QStringList todas = de_otros;
    todas << palabra;
    // Each word in de_otros plus palabra is removed from every other country in both tables, so
    // the word moves to cod.
    for (const QString& otra : std::as_const(todas))
        for (const QString& tabla : {QStringLiteral("DUA00007R"), QStringLiteral("REFERENCIAS_PAIS")})
            bd->ejecuto({QStringLiteral("delete from ") + tabla,
                         QStringLiteral("where referencia=") + bd->cito(otra) +
                             QStringLiteral(" and codigo<>") + data::n(cod)});
    // A country without a word in DUA00007R gets it there, for the programs that read only that table.
    const QStringList propias = referencias(cod);
    if (propias.contains(palabra)) {
        transaccion.confirmo();
        return;
    }
    // The first word of a country goes to DUA00007R, later ones to REFERENCIAS_PAIS. For example,
    // adding "X" to a country without words puts it in DUA00007R, and adding "Y" afterwards puts
    // it in REFERENCIAS_PAIS.
    const bool primera = doy_referencia(cod).isEmpty();
    bd->ejecuto({QStringLiteral("insert into ") +
                     (primera ? QStringLiteral("DUA00007R") : QStringLiteral("REFERENCIAS_PAIS")) +
                     QStringLiteral(" (codigo,referencia) values ("),
                 data::n(cod) + QLatin1Char(','), bd->cito(palabra) + QLatin1Char(')')});
    transaccion.confirmo();
}

void Paises::quito_referencia(int cod, const QString& palabra)
{
    data::Transaccion transaccion(bd->conexion());
    const QString q = bd->cito(palabra);
    // The word is removed from REFERENCIAS_PAIS first, so the replacement chosen below cannot be
    // the same word.
    bd->ejecuto({QStringLiteral("delete from REFERENCIAS_PAIS"),
                 QStringLiteral("where codigo=") + data::n(cod) + QStringLiteral(" and referencia=") + q});
    if (doy_referencia(cod) == palabra) {
        bd->ejecuto(
            {QStringLiteral("delete from DUA00007R"), QStringLiteral("where codigo=") + data::n(cod)});
        // Another word of the country takes its place in DUA00007R.
        const QString otra = referencias(cod).value(0);
        if (!otra.isEmpty()) {
            const QString qo = bd->cito(otra);
            // The promoted word is deleted from REFERENCIAS_PAIS before the insert, so it ends up
            // in one table only.
            bd->ejecuto(
                {QStringLiteral("delete from REFERENCIAS_PAIS"),
                 QStringLiteral("where codigo=") + data::n(cod) + QStringLiteral(" and referencia=") + qo});
            bd->ejecuto({QStringLiteral("insert into DUA00007R (codigo,referencia) values ("),
                         data::n(cod) + QLatin1Char(','), qo + QLatin1Char(')')});
        }
    }
    transaccion.confirmo();
}

// Replaces the country's DUA00007R word; an empty Referencia just removes it. REFERENCIAS_PAIS is
// not touched.
void Paises::salvo_referencia(int cod, const QString& Referencia)
{
    if (cod <= 0) throw data::ErrorBaseDatos(QStringLiteral("Falta seleccionar el pais de la referencia"));
    if (Referencia.size() > kLargoReferencia)
        throw data::ErrorBaseDatos(
            QStringLiteral("La referencia no puede tener mas de %1 caracteres").arg(kLargoReferencia));
    data::Transaccion transaccion(bd->conexion());
    bd->ejecuto({QStringLiteral("delete from DUA00007R"), QStringLiteral("where codigo=") + data::n(cod)});
    if (!Referencia.isEmpty())
        bd->ejecuto({QStringLiteral("insert into DUA00007R (codigo,referencia) values ("),
                     data::n(cod) + QLatin1Char(','), bd->cito(Referencia) + QLatin1Char(')')});
    transaccion.confirmo();
}

void Paises::paso_referencia(int cod, const QString& Referencia)
{
    if (cod <= 0) throw data::ErrorBaseDatos(QStringLiteral("Falta seleccionar el pais de la referencia"));
    data::Transaccion transaccion(bd->conexion());
    // The word is first taken from any country that holds it in DUA00007R, then saved for cod.
    if (!Referencia.isEmpty())
        bd->ejecuto({QStringLiteral("delete from DUA00007R"),
                     QStringLiteral("where referencia=") + bd->cito(Referencia)});
    salvo_referencia(cod, Referencia);
    transaccion.confirmo();
}

void Paises::listo_referencias(data::Filas& filas)
{
    // Both tables are listed as code and word, sorted by word.
    data::lleno_filas(*bd,
                      {QStringLiteral("select codigo, referencia from DUA00007R"),
                       QStringLiteral("union all select codigo, referencia from REFERENCIAS_PAIS"),
                       QStringLiteral("order by 2")},
                      filas);
}

QString Paises::doy_nombre_latu(int codigo)
{
    return data::valor_texto(bd->primer_valor(
        {QStringLiteral("select nombre from DUA00007 where codigo_latu=") + data::n(codigo)}));
}

QString Paises::doy_codigo_pais_DGI(int codigo)
{
    return data::valor_texto(bd->primer_valor(
        {QStringLiteral("select codigo_pais from DUA00007 where codigo=") + data::n(codigo)}));
}

QString Paises::doy_codigo_pais(int pais)
{
    // Some databases carry the coding in a column "pais", others only in "codigo_pais".
    for (const QString& columna : {QStringLiteral("pais"), QStringLiteral("codigo_pais")})
        if (const auto filas =
                bd->filas_si_puedo({QStringLiteral("select ") + columna +
                                    QStringLiteral(" from DUA00007 where codigo=") + data::n(pais)}))
            return filas->empty() ? QString() : filas->front().texto(0);
    return {};
}

int Paises::doy_codigo_latu(const QString& n)
{
    return data::valor_entero(
        bd->primer_valor({QStringLiteral("select codigo_latu from DUA00007 where nombre=") + bd->cito(n)}));
}

int Paises::doy_cod_latu_por_cod(int cod)
{
    return data::valor_entero(
        bd->primer_valor({QStringLiteral("select codigo_latu from DUA00007 where codigo=") + data::n(cod)}));
}

int Paises::doy_codigo_por_pais(const QString& pais)
{
    return data::valor_entero(
        bd->primer_valor({QStringLiteral("select codigo from DUA00007 where nombre=") + bd->cito(pais)}));
}

int Paises::doy_codigo_por_Codigo_Pais(const QString& pais)
{
    return data::valor_entero(bd->primer_valor(
        {QStringLiteral("select codigo from DUA00007 where codigo_pais=") + bd->cito(pais)}));
}

int Paises::doy_codigo_por_Codigo_Pais_ISO(const QString& pais)
{
    return data::valor_entero(
        bd->primer_valor({QStringLiteral("select codpais from pais_iso_cod where pais=") + bd->cito(pais)}));
}

int Paises::doy_codigo_por_prefijo(const QString& prefijo)
{
    return data::valor_entero(
        bd->primer_valor({QStringLiteral("select codigo from DUA00007 where prefijo=") + bd->cito(prefijo)}));
}

QString Paises::doy_prefijo(int codigo)
{
    return data::valor_texto(
        bd->primer_valor({QStringLiteral("select prefijo from DUA00007 where codigo=") + data::n(codigo)}));
}

bool Paises::es_mercosur(int cod)
{
    // es_mercosur and es_oriente read the same region column and differ only in the value they
    // test, 1 or 2.
    return data::valor_entero(bd->primer_valor(
               {QStringLiteral("select region from DUA00007 where codigo=") + data::n(cod)})) == 1;
}

bool Paises::es_oriente(int cod)
{
    return data::valor_entero(bd->primer_valor(
               {QStringLiteral("select region from DUA00007 where codigo=") + data::n(cod)})) == 2;
}

data::Opciones Paises::opciones_latu()
{
    // Reads the database, so only countries with a positive codigo_latu are offered, whatever
    // their dates.
    return bd->opciones(
        {QStringLiteral("select nombre from DUA00007"), QStringLiteral("where codigo_latu>0")}, "nombre");
}

data::Opciones Paises::opciones_region(int region)
{
    QStringList s{QStringLiteral("select nombre from DUA00007")};
    // A region of zero or less lists every country in DUA00007.
    if (region > 0) s << QStringLiteral("where region=") + data::n(region);
    return bd->opciones(s, "nombre", std::nullopt, data::Letras::mayusculas);
}

data::Opciones Paises::opciones_tipo_1()
{
    data::Opciones o;
    const data::TablaMemoria& d = *Data;
    const int ct = d.columna_de(QStringLiteral("tipo"));
    const int cn = d.columna_de(QStringLiteral("nombre"));
    for (int f = 0; f < d.cuantas_filas(); ++f) {
        bool ok = false;
        // A row counts only when tipo is 1 and the read reports ok; names are uppercased and carry
        // no value.
        if (d.entero(f, ct, &ok) == 1 && ok) o.push_back({d.texto(f, cn).toUpper(), QVariant()});
    }
    return o;
}

bool Paises::Pais(QString& texto, int& sel_inicio, int& sel_largo)
{
    // Completes a typed prefix with the first name returned that starts with it. For example,
    // "URU" matching "URUGUAY" sets sel_inicio 3, sel_largo 4 and texto "URUGUAY". Empty text
    // returns false without querying.
    if (texto.isEmpty()) return false;
    const QVariant v = bd->primer_valor({QStringLiteral("select nombre from DUA00007 where nombre like ") +
                                         bd->cito(texto + QLatin1Char('%'))});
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
    const int cc = d.columna_de(QStringLiteral("codigo"));
    const int cn = d.columna_de(QStringLiteral("nombre"));
    lista.BeginUpdate();
    for (int f = 0; f < d.cuantas_filas(); ++f)
        lista.Add({data::n(d.entero(f, cc)), d.texto(f, cn)});
    lista.EndUpdate();
}

} // namespace catalog
