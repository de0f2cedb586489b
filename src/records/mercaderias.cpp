/*
 * Keeps suppliers' goods records in D0000004, together with their textile data (m_tejidos, tables
 * DUA00135 and DUA00136) and footwear data (m_calzados, table DUA00137). leo loads a row through
 * leo_columnas and then its textile data, either its own or that of the generic row named by
 * codtejido, and its footwear data. guardo inserts a new record and reads back its code, then
 * updates every column from columnas_sql and replaces the textile and footwear data. leo_en_bloque
 * reads many records in a few statements. It stores the answers under the text of the very
 * statements that leo and both stores issue, and hands them to m_base until
 * olvido_lectura_en_bloque. Other methods look records up by name, code or invoice line, and list
 * generic DNI rows of DUA00135, those with mercaderia=0.
 */
#include "records/mercaderias.h"

#include "data/error_base_datos.h"
#include "data/esquema_base.h"
#include "data/respuestas_leidas.h"
#include "data/transaccion.h"
#include "records/vigencia.h"

#include <algorithm>

namespace records
{

using data::RespuestaLeida;

namespace
{

QString n(int v)
{
    return QString::number(v);
}

// True for "T" in either case and with surrounding spaces, such as " t"; any other text is false.
bool es_T(const data::Fila& f, const char* columna)
{
    return f.texto(columna).trimmed().toUpper() == QLatin1String("T");
}

} // namespace

// desc_dni unless it is blank or only spaces; then the record's name.
QString Mercaderia::nombre_dni() const
{
    return desc_dni.trimmed().isEmpty() ? nombre : desc_dni;
}

Mercaderias::Mercaderias(data::Conexion* db) : m_base(db), m_tejidos(m_base), m_calzados(m_base)
{
    const QSet<QString> columnas = data::columnas_de(m_base, QStringLiteral("D0000004"));
    // The validity columns and their index are added together, and only when desde is missing.
    if (!columnas.contains(QStringLiteral("desde")))
        agrego_columnas_vigencia(m_base, QStringLiteral("D0000004"),
                                 QStringLiteral("D0000004X01 on D0000004 (proveedor,desde,hasta)"));
    m_base.ejecuto_si_puedo({data::creacion_de_indice(
        m_base.motor(), QStringLiteral("D0000004CPCM on D0000004 (proveedor,codigo_merca)"), false)});
    data::agrego_columnas(m_base, QStringLiteral("D0000004"), columnas,
                          {{"modelolatu", "varchar(100)"},
                           {"aper_aets", "varchar(2)"},
                           {"peso_rebaja_oblig", "integer"},
                           {"codtejido", "integer"}});
}

Mercaderias::~Mercaderias() = default;

// Leaves codigo, textile and footwear data alone. With con_aper_aets false, aper_aets keeps its
// value in m, which is how releo_columnas rereads. Flags are read the way columnas_sql writes
// them: analisis, latu and imesi as "T"/"F" text, the other three as 1 for true. desde and hasta
// are parsed from yyyymmdd text.
void Mercaderias::leo_columnas(const data::Fila& f, bool con_aper_aets, Mercaderia& m)
{
    auto s = [&](const char* c) { return f.texto(c); };
    auto i = [&](const char* c) { return f.entero(c); };
    m.nombre = s("nombre");
    m.proveedor = i("proveedor");
    m.p.ncm = s("posicion");
    m.p.nadi = s("nadi");
    m.p.naladi = s("naladi");
    m.p.naladisa = s("naladisa");
    m.p.nabalalc = s("nabalalc");
    m.p.ncm_acuerdo = s("ncm_acuerdo");
    m.analisis = es_T(f, "analisis");
    m.latu = es_T(f, "latu");
    m.imesi = es_T(f, "imesi");
    m.unid_com = i("uc");
    m.cod_prod = s("cod_prod");
    m.peso = f.real("peso");
    m.aper_prod = i("aper_prod");
    m.aper_insu = i("aper_insu");
    m.constitutivo = s("constitutivo");
    m.tnan = s("tnan");
    m.codigo_merca = s("codigo_merca");
    m.desc_dna = s("desc_dna");
    m.aper_inac = s("aper_inac");
    m.aper_latu = s("aper_latu");
    m.aper_inape = s("aper_inape");
    m.aper_detrac = s("aper_detrac");
    m.aper_fis = s("aper_fis");
    m.aper_sul = s("aper_sul");
    m.aper_imeba = s("aper_imeba");
    m.aper_imemev = s("aper_imemev");
    m.aper_imeinia = s("aper_imeinia");
    m.aper_mgap = s("aper_mgap");
    m.aper_arroz = s("aper_arroz");
    if (con_aper_aets) m.aper_aets = s("aper_aets");
    m.ModeloLatu = s("modelolatu");
    m.ocultar_nueva_fact = i("ocultar_nueva_fact") == 1;
    m.etiquetado_dec = i("etiquetado_dec") == 1;
    m.peso_rebaja_oblig = i("peso_rebaja_oblig") == 1;
    m.desc_dni = s("desc_dni");
    m.codtejido = i("codtejido");
    m.desde = data::fecha_de_yyyymmdd(s("desde"));
    m.hasta = data::fecha_de_yyyymmdd(s("hasta"));
}

std::optional<Mercaderia> Mercaderias::leo(int codigo)
{
    const auto f = m_base.fila(sentencia_carga(codigo));
    if (!f) return std::nullopt;
    Mercaderia m;
    m.codigo = codigo;
    leo_columnas(*f, true, m);
    // A generic record in use gives the details and the constituent text.
    if (m.codtejido <= 0) {
        m.tejido = m_tejidos.leo(codigo, 0).value_or(DatoTejido{});
    } else {
        m.tejido = m_tejidos.leo(0, m.codtejido).value_or(DatoTejido{});
        m.constitutivo = m.tejido.constitutivo;
    }
    // Missing textile or footwear data leaves default values rather than failing the read.
    m.calzado = m_calzados.leo(codigo).value_or(DatoCalzado{});
    return m;
}

// leo and leo_en_bloque both take the statement from here, so an answer is registered under
// exactly the text that leo asks.
QStringList Mercaderias::sentencia_carga(int codigo)
{
    return {QStringLiteral("select * from D0000004 where codigo=") + n(codigo)};
}

namespace
{

using Clave = QPair<int, int>;

// Rows of a table grouped by the integer columns a and b (b may be empty: then 0).
struct Agrupadas {
    // Column names, added the first time a row shows each position; every statement of one group
    // selects the same columns.
    QVector<data::DefinicionCampo> defs;
    // Each key's rows as raw values in column order; more than one row under a key marks it as
    // ambiguous.
    QHash<Clave, QVector<QVector<QVariant>>> filas;
};

// The rows of "<inicio>(codes)", 500 codes to a statement so that none grows without bound.
void agrupo(data::Base& b, const QString& inicio, QVector<int> codigos, const QString& a, const QString& c,
            Agrupadas& g)
{
    // Duplicates are dropped so that no code is asked twice and its rows are not doubled. 1200
    // distinct codes go as statements of 500, 500 and 200; an empty list runs none and leaves defs
    // empty.
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    for (qsizetype i = 0; i < codigos.size(); i += 500) {
        QStringList t;
        for (qsizetype k = i; k < std::min<qsizetype>(codigos.size(), i + 500); ++k)
            t << n(codigos[k]);
        b.recorro({inicio + t.join(QLatin1Char(',')) + QLatin1Char(')')}, [&](const data::Fila& f) {
            QVector<QVariant> fila;
            for (int k = 0; k < f.cuantas_columnas(); ++k) {
                if (g.defs.size() == k) g.defs.push_back({f.nombre_columna(k)});
                fila << f.valor(k);
            }
            // With no second column, every key has 0 as its second half.
            g.filas[{f.entero(a), c.isEmpty() ? 0 : f.entero(c)}] << fila;
        });
    }
}

// The answer of a key read in bulk; false when one by one it would not surely give the same.
bool respuesta_unica(const Agrupadas& g, const Clave& k, RespuestaLeida& r)
{
    r.defs = g.defs;
    r.filas = g.filas.value(k);
    // No row is a valid answer too: asked one by one, the statement would find nothing as well.
    return r.filas.size() <= 1;
}

} // namespace

void Mercaderias::leo_en_bloque(const QVector<int>& codigos)
{
    // Earlier answers are detached first, so the bulk statements below go to the database instead
    // of being answered from a stale set.
    olvido_lectura_en_bloque();
    auto leidas = std::make_unique<data::RespuestasLeidas>();
    leo_en_bloque(codigos, *leidas);
    // The answers are handed to m_base only once complete. m_leidas owns them while m_base holds
    // the raw pointer.
    m_leidas = std::move(leidas);
    m_base.respuestas(m_leidas.get());
}

void Mercaderias::olvido_lectura_en_bloque()
{
    // The pointer is cleared before the object is destroyed, so m_base never holds a freed set.
    m_base.respuestas(nullptr);
    m_leidas.reset();
}

void Mercaderias::leo_en_bloque(const QVector<int>& codigos, data::RespuestasLeidas& respuestas)
{
    const QString mercaderia = QStringLiteral("mercaderia"), cod_col = QStringLiteral("codigo");
    QVector<int> pedidos;
    for (int cod : codigos)
        if (cod > 0) pedidos << cod;
    Agrupadas merc;
    agrupo(m_base, QStringLiteral("select * from D0000004 where codigo in ("), pedidos, cod_col, {}, merc);
    int col_tejido = -1;
    for (int i = 0; i < merc.defs.size(); ++i)
        if (merc.defs[i].Name.compare(QLatin1String("codtejido"), Qt::CaseInsensitive) == 0) col_tejido = i;
    // The textile row each record reads: its own (goods, 0), or the generic one it names (0, generic).
    QHash<int, Clave> tejido;
    for (auto it = merc.filas.cbegin(); it != merc.filas.cend(); ++it) {
        // A code with more than one row gets no answers at all, so its leo still goes to the
        // database. The same holds for a code with no row, which never enters merc.
        if (it.value().size() != 1) continue;
        const int cod = it.key().first;
        const int gen = col_tejido < 0 ? 0 : data::entero_guardado(it.value()[0][col_tejido]);
        tejido.insert(cod, gen <= 0 ? Clave{cod, 0} : Clave{0, gen});
    }
    const struct {
        const char* filtro;
        bool generica;
    } lados[] = {{"codigo=0 and mercaderia in (", false}, {"mercaderia=0 and codigo in (", true}};
    Agrupadas tej, comp, calz;
    for (const auto& l : lados) {
        QVector<int> claves;
        for (const Clave& k : std::as_const(tejido))
            if ((k.first == 0) == l.generica) claves << (l.generica ? k.second : k.first);
        agrupo(m_base, QStringLiteral("select * from DUA00135 where ") + QLatin1String(l.filtro), claves,
               mercaderia, cod_col, tej);
        // Composition only of the rows that have one to read.
        QVector<int> con_fila;
        for (const Clave& k : std::as_const(tejido))
            if ((k.first == 0) == l.generica && tej.filas.value(k).size() == 1)
                con_fila << (l.generica ? k.second : k.first);
        // orden is the fifth column selected, index 4, which is used below to order the rows; only
        // componente and porcentaje go into the answer.
        agrupo(m_base,
               QStringLiteral("select componente,porcentaje,mercaderia,codigo,orden from DUA00136 where ") +
                   QLatin1String(l.filtro),
               con_fila, mercaderia, cod_col, comp);
    }
    // Footwear is keyed by goods code alone, so each key is (code, 0).
    agrupo(m_base, QStringLiteral("select * from DUA00137 where mercaderia in ("),
           QVector<int>(tejido.keyBegin(), tejido.keyEnd()), mercaderia, {}, calz);

    for (auto it = tejido.cbegin(); it != tejido.cend(); ++it) {
        const int cod = it.key();
        const Clave kt = it.value();
        RespuestaLeida rm, rt, rc;
        // Its result needs no check: every code in tejido had exactly one goods row.
        respuesta_unica(merc, {cod, 0}, rm);
        // An ambiguous textile or footwear answer skips the code entirely, so no partial set of
        // its answers is registered.
        if (!respuesta_unica(tej, kt, rt) || !respuesta_unica(calz, {cod, 0}, rc)) continue;
        RespuestaLeida rcomp;
        // Without a textile row, no composition statement is registered for the key.
        if (!rt.filas.isEmpty()) {
            // Only an order the engine cannot choose itself: every "orden" present and different.
            auto filas = comp.filas.value(kt);
            QVector<double> orden;
            bool claro = true;
            for (const auto& f : std::as_const(filas)) {
                claro = claro && !f[4].isNull();
                orden << f[4].toDouble();
            }
            std::sort(orden.begin(), orden.end());
            // Orders 1, 2 and 2 find an adjacent pair, so the record is skipped and read one by
            // one.
            claro = claro && std::adjacent_find(orden.begin(), orden.end()) == orden.end();
            if (!claro) continue;
            std::sort(filas.begin(), filas.end(), [](const QVector<QVariant>& x, const QVector<QVariant>& y) {
                return x[4].toDouble() < y[4].toDouble();
            });
            rcomp.defs = comp.defs.mid(0, 2);
            for (const auto& f : std::as_const(filas))
                rcomp.filas << f.mid(0, 2);
        }
        const QString st = data::texto_de_sentencia(DatosTejido::sentencia_carga(kt.first, kt.second));
        // Two records naming one generic row: the statement is asked twice, answered once.
        if (!respuestas.tiene(st)) {
            respuestas.agrego(st, rt);
            if (!rt.filas.isEmpty())
                respuestas.agrego(
                    data::texto_de_sentencia(DatosTejido::sentencia_composicion(kt.first, kt.second)), rcomp);
        }
        // Footwear and the goods row are registered per code, after the possibly shared textile
        // answers.
        respuestas.agrego(data::texto_de_sentencia(DatosCalzado::sentencia_carga(cod)), rc);
        respuestas.agrego(data::texto_de_sentencia(sentencia_carga(cod)), rm);
    }
}

// A reread of the record's columns only, without textile or footwear data and keeping m.aper_aets;
// false when the row is gone.
bool Mercaderias::releo_columnas(int codigo, Mercaderia& m)
{
    const auto f = m_base.fila({QStringLiteral("select * from D0000004 where codigo=") + n(codigo)});
    if (!f) return false;
    m.codigo = codigo;
    leo_columnas(*f, false, m);
    return true;
}

// leo_por_codigo_merca reads a result of 0 as no record.
int Mercaderias::doy_codigo_por_codigo_merca(const QString& codigo_merca, int proveedor)
{
    return m_base.un_entero(
        {QStringLiteral("select codigo from D0000004 where codigo_merca=") + m_base.cito(codigo_merca),
         QStringLiteral("and proveedor=") + n(proveedor)},
        QStringLiteral("codigo"));
}

std::optional<Mercaderia> Mercaderias::leo_por_codigo_merca(int proveedor, const QString& codigo_merca)
{
    const int cod =
        m_base.un_entero({QStringLiteral("select codigo from D0000004 where proveedor=") + n(proveedor),
                          QStringLiteral("and codigo_merca=") + m_base.cito(codigo_merca)},
                         QStringLiteral("codigo"));
    // A row with code 0 is no goods record; only a found row is loaded.
    if (cod == 0) return std::nullopt;
    return leo(cod);
}

std::optional<Mercaderia> Mercaderias::leo_por_nombre(int proveedor, const QString& nombre)
{
    const auto f = m_base.fila({QStringLiteral("select codigo from D0000004 where proveedor=") + n(proveedor),
                                QStringLiteral(" and nombre=") + m_base.cito(nombre)});
    if (!f) return std::nullopt;
    // The code found is loaded through leo, so a row gone between the two reads gives nullopt.
    return leo(f->entero(QStringLiteral("codigo")));
}

bool Mercaderias::guardo(Mercaderia& m)
{
    data::Transaccion transaccion(m_base.conexion());
    // Cleared at each call, so after a false result it holds only this call's reason.
    m_motivo.clear();
    // No row with this code is taken as a new record, whatever code m carries.
    if (!m_base.hay_filas({QStringLiteral("select nombre from D0000004 where codigo=") + n(m.codigo)})) {
        if (const auto otra = m_base.fila({QStringLiteral("select codigo from D0000004"),
                                           QStringLiteral("where nombre=") + m_base.cito(m.nombre) +
                                               QStringLiteral(" and proveedor=") + n(m.proveedor)})) {
            m_motivo = QStringLiteral("La mercaderia \"%1\" ya existe para el proveedor %2 con el codigo %3")
                           .arg(m.nombre, QString::number(m.proveedor),
                                QString::number(otra->entero(QStringLiteral("codigo"))));
            // Returns before anything is written; the transaction is left unconfirmed.
            return false;
        }
        m_base.ejecuto({QStringLiteral("insert into D0000004 (nombre,proveedor) values (") +
                            m_base.cito(m.nombre) + QLatin1Char(','),
                        n(m.proveedor) + QLatin1Char(')')});
        // Found by name and supplier, which the check above left as the only such pair.
        const auto hallada = m_base.fila({QStringLiteral("select codigo from D0000004 where nombre=") +
                                              m_base.cito(m.nombre) + QStringLiteral(" and "),
                                          QStringLiteral("proveedor=") + n(m.proveedor)});
        if (hallada) m.codigo = hallada->entero(QStringLiteral("codigo"));
        if (!hallada || m.codigo == 0) {
            // Without its code nothing more may run: code 0 would reach the generic DNI records.
            m_motivo =
                QStringLiteral("La mercaderia \"%1\" del proveedor %2 no se encontro despues de ingresarla")
                    .arg(m.nombre, QString::number(m.proveedor));
            return false;
        }
    }
    // The statement's lines keep their historical shape: the last four columns lead with the comma.
    const QVector<data::ColumnaSql> cols = columnas_sql(m);
    QStringList l;
    for (qsizetype k = 0; k < cols.size(); ++k) {
        const QString par = cols[k].columna + QLatin1Char('=') + cols[k].valor;
        if (k < cols.size() - 4)
            l << (k == 0 ? QStringLiteral("update D0000004 set ") : QString()) + par + QLatin1Char(',');
        else if (k == cols.size() - 4)
            l << par;
        else
            l << (k == cols.size() - 1 ? QStringLiteral(", ") : QStringLiteral(",")) + par;
    }
    l << QStringLiteral("where codigo=") + n(m.codigo);
    m_base.ejecuto(l);
    // Code 0 would address the generic textile rows, so those are never deleted or written from
    // here.
    if (m.codigo != 0) {
        m_tejidos.borro(m.codigo);
        // Textile and footwear data are replaced: old rows are deleted, and new ones are written
        // only with a commercial name or a positive user. The own row (code, 0) is written even
        // when codtejido names a generic row.
        if (!m.tejido.den_comercial.isEmpty()) m_tejidos.guardo(m.codigo, 0, m.tejido);
        m_calzados.borro(m.codigo);
        if (m.calzado.usuario > 0) m_calzados.guardo(m.codigo, m.calzado);
    }
    transaccion.confirmo();
    return true;
}

// The order fixes the shape of guardo's update. analisis, latu and imesi are written as quoted
// T/F, the other flags as 1/0. peso uses 7 fixed decimals, so 1.5 becomes 1.5000000, and the dates
// are written as yyyymmdd text.
QVector<data::ColumnaSql> Mercaderias::columnas_sql(const Mercaderia& m) const
{
    auto q = [&](const QString& s) { return m_base.cito(s); };
    auto tf = [&](bool b) { return q(QLatin1String(b ? "T" : "F")); };
    auto uno = [](bool b) { return QString(QLatin1Char(b ? '1' : '0')); };
    return {{QStringLiteral("nombre"), q(m.nombre)},
            {QStringLiteral("posicion"), q(m.p.ncm)},
            {QStringLiteral("nadi"), q(m.p.nadi)},
            {QStringLiteral("naladisa"), q(m.p.naladisa)},
            {QStringLiteral("naladi"), q(m.p.naladi)},
            {QStringLiteral("nabalalc"), q(m.p.nabalalc)},
            {QStringLiteral("ncm_acuerdo"), q(m.p.ncm_acuerdo)},
            {QStringLiteral("analisis"), tf(m.analisis)},
            {QStringLiteral("latu"), tf(m.latu)},
            {QStringLiteral("imesi"), tf(m.imesi)},
            {QStringLiteral("peso_rebaja_oblig"), uno(m.peso_rebaja_oblig)},
            {QStringLiteral("uc"), n(m.unid_com)},
            {QStringLiteral("cod_prod"), q(m.cod_prod)},
            {QStringLiteral("tnan"), q(m.tnan)},
            {QStringLiteral("peso"), QString::number(m.peso, 'f', 7).trimmed()},
            {QStringLiteral("aper_prod"), n(m.aper_prod)},
            {QStringLiteral("aper_insu"), n(m.aper_insu)},
            {QStringLiteral("codigo_merca"), q(m.codigo_merca)},
            {QStringLiteral("desc_dna"), q(m.desc_dna)},
            {QStringLiteral("aper_inac"), q(m.aper_inac)},
            {QStringLiteral("aper_latu"), q(m.aper_latu)},
            {QStringLiteral("aper_inape"), q(m.aper_inape)},
            {QStringLiteral("aper_detrac"), q(m.aper_detrac)},
            {QStringLiteral("aper_fis"), q(m.aper_fis)},
            {QStringLiteral("aper_sul"), q(m.aper_sul)},
            {QStringLiteral("aper_imeba"), q(m.aper_imeba)},
            {QStringLiteral("aper_imemev"), q(m.aper_imemev)},
            {QStringLiteral("aper_imeinia"), q(m.aper_imeinia)},
            {QStringLiteral("aper_mgap"), q(m.aper_mgap)},
            {QStringLiteral("aper_arroz"), q(m.aper_arroz)},
            {QStringLiteral("aper_aets"), q(m.aper_aets)},
            {QStringLiteral("modelolatu"), q(m.ModeloLatu)},
            {QStringLiteral("codtejido"), n(m.codtejido)},
            {QStringLiteral("ocultar_nueva_fact"), uno(m.ocultar_nueva_fact)},
            {QStringLiteral("desc_dni"), q(m.desc_dni)},
            {QStringLiteral("constitutivo"), q(m.constitutivo)},
            {QStringLiteral("desde"), q(data::fecha_yyyymmdd(m.desde))},
            {QStringLiteral("hasta"), q(data::fecha_yyyymmdd(m.hasta))},
            {QStringLiteral("etiquetado_dec"), uno(m.etiquetado_dec)}};
}

int Mercaderias::doy_codigo(const QString& nombre, int proveedor)
{
    return m_base.un_entero(
        {QStringLiteral("select codigo from D0000004 where nombre=") + m_base.cito(nombre),
         QStringLiteral("and proveedor=") + n(proveedor)},
        QStringLiteral("codigo"));
}

QString Mercaderias::doy_ncm_por_codigo(int codigo)
{
    const auto f = m_base.fila({QStringLiteral("select posicion from D0000004 where codigo=") + n(codigo)});
    // No row gives kPosicionVacia rather than empty text.
    return f ? f->texto(QStringLiteral("posicion")) : kPosicionVacia;
}

QString Mercaderias::doy_nombre_por_codigo(int codigo)
{
    return m_base.un_texto({QStringLiteral("select nombre from D0000004 where codigo=") + n(codigo)},
                           QStringLiteral("nombre"));
}

QString Mercaderias::doy_ModeloLatu(int codigo)
{
    return m_base.un_texto({QStringLiteral("select modelolatu from D0000004 where codigo=") + n(codigo)},
                           QStringLiteral("modelolatu"));
}

namespace
{

// The goods code of invoice f's line i, the statement shared by the three lookups below.
QStringList sentencia_item(int f, int i)
{
    return {QStringLiteral("select mercaderia from D0000003 where factura=") + n(f),
            QStringLiteral(" and item=") + n(i)};
}

} // namespace

int Mercaderias::doy_codigo_por_factura(int f, int i)
{
    return m_base.un_entero(sentencia_item(f, i), QStringLiteral("mercaderia"));
}

QString Mercaderias::doy_ncm_por_factura(int f, int i)
{
    const auto item = m_base.fila(sentencia_item(f, i));
    // Both a missing line and a line whose goods record is gone give kPosicionVacia.
    return item ? doy_ncm_por_codigo(item->entero(QStringLiteral("mercaderia"))) : kPosicionVacia;
}

QString Mercaderias::doy_nombre_por_factura(int f, int i)
{
    const auto item = m_base.fila(sentencia_item(f, i));
    return item ? doy_nombre_por_codigo(item->entero(QStringLiteral("mercaderia"))) : QString();
}

// Only the columns a new invoice line needs, without textile or footwear data; constitutivo is the
// record's own column, not the generic row's.
std::optional<DatosAltaItem> Mercaderias::datos_alta_item(int codigo)
{
    const auto f = m_base.fila(
        {QStringLiteral(
             "select nombre,desc_dni,posicion,latu,peso,codtejido,constitutivo from D0000004 where "
             "codigo=") +
         n(codigo)});
    if (!f) return std::nullopt;
    DatosAltaItem d;
    d.nombre = f->texto(QStringLiteral("nombre"));
    d.nombre_dni = f->texto(QStringLiteral("desc_dni"));
    d.posicion = f->texto(QStringLiteral("posicion"));
    d.latu = es_T(*f, "latu");
    d.peso = f->real(QStringLiteral("peso"));
    d.codtejido = f->entero(QStringLiteral("codtejido"));
    d.constitutivo = f->texto(QStringLiteral("constitutivo"));
    return d;
}

bool Mercaderias::existe_mercaderia(int proveedor, const QString& nombre, int codigo)
{
    // Another record, one whose code differs from codigo, with this name for the supplier.
    return m_base.hay_filas({QStringLiteral("select codigo from D0000004 where proveedor=") + n(proveedor),
                             QStringLiteral("and nombre=") + m_base.cito(nombre),
                             QStringLiteral("and codigo<>") + n(codigo)});
}

bool Mercaderias::tiene_datos_tejido(int codigo_mercaderia, int codigo_generico)
{
    // The same choice of row as leo; a commercial name of only spaces counts as no textile data.
    const auto t =
        codigo_generico > 0 ? m_tejidos.leo(0, codigo_generico) : m_tejidos.leo(codigo_mercaderia, 0);
    return t && !t->den_comercial.trimmed().isEmpty();
}

bool Mercaderias::tiene_datos_calzado(int codigo_mercaderia)
{
    const auto z = m_calzados.leo(codigo_mercaderia);
    // Any nonzero user counts, while guardo writes footwear only for a positive one.
    return z && z->usuario != 0;
}

// The statement must select nombre and codigo; each row becomes one option in the engine's order.
std::vector<data::Opcion> Mercaderias::opciones(const QStringList& lineas)
{
    std::vector<data::Opcion> o;
    m_base.recorro(lineas, [&](const data::Fila& f) {
        o.push_back({f.texto(QStringLiteral("nombre")), f.entero(QStringLiteral("codigo"))});
    });
    return o;
}

// The column is given by name or by position, as posiciones_dni does with 0.
QStringList Mercaderias::textos(const QStringList& lineas, const data::Columna& columna)
{
    QStringList l;
    m_base.recorro(lineas, [&](const data::Fila& f) { l << f.texto(columna); });
    return l;
}

std::vector<data::Opcion> Mercaderias::lista(int proveedor, const QDateTime& fecha_vigencia,
                                             const QString& posicion, bool ocultar)
{
    QStringList l{QStringLiteral("select nombre,codigo from D0000004 where proveedor=") + n(proveedor)};
    // A position containing a space, such as a blank padded one, applies no position filter.
    if (!posicion.contains(QLatin1Char(' '))) l << QStringLiteral("and posicion=") + m_base.cito(posicion);
    if (ocultar) l << QStringLiteral("and ocultar_nueva_fact=0");
    // The conditions of lineas_vigencia for the date are appended before the ordering.
    l << lineas_vigencia(fecha_vigencia) << QStringLiteral("order by nombre");
    return opciones(l);
}

QStringList Mercaderias::nombres_con_ncm(int proveedor, const QString& posicion, int unidad_com)
{
    QStringList l{QStringLiteral("select nombre,posicion from D0000004 where proveedor=") + n(proveedor)};
    if (!posicion.contains(QLatin1Char(' '))) l << QStringLiteral("and posicion=") + m_base.cito(posicion);
    // Unit 0 applies no unit filter; rows whose position contains a space are then dropped.
    if (unidad_com != 0) l << QStringLiteral("and uc=") + n(unidad_com);
    QStringList nombres;
    m_base.recorro(l, [&](const data::Fila& f) {
        if (!f.texto(QStringLiteral("posicion")).contains(QLatin1Char(' ')))
            nombres << f.texto(QStringLiteral("nombre"));
    });
    return nombres;
}

std::vector<data::Opcion> Mercaderias::filtradas(int proveedor, const QString& filtro)
{
    QString patron = filtro;
    // "*" becomes the SQL wildcard, and the pattern is wrapped so that it matches anywhere:
    // "ab*cd" searches '%ab%cd%'.
    patron.replace(QLatin1Char('*'), QLatin1Char('%'));
    return opciones(
        {QStringLiteral("select * from D0000004 where proveedor=") + n(proveedor),
         QStringLiteral("and nombre like ") + m_base.cito(QLatin1Char('%') + patron + QLatin1Char('%'))});
}

QString Mercaderias::nombre_dni_generico_unico(const QString& ncm, int proveedor)
{
    // Every DUA00135 row of the supplier and position counts, own textile rows as well as generic
    // ones.
    const auto filas = m_base.filas({QStringLiteral("select nombre from DUA00135"),
                                     QStringLiteral("where proveedor=") + n(proveedor),
                                     QStringLiteral("and posicion=") + m_base.cito(ncm)});
    if (filas.empty()) return {};
    if (filas.size() == 1) return filas.front().texto(QStringLiteral("nombre"));
    return QStringLiteral("** Multiples Genericos **");
}

int Mercaderias::doy_codigo_DNI_por_Nombre_Prov_NCM(const QString& nombre, const QString& ncm, int proveedor)
{
    QStringList l{QStringLiteral("select codigo from DUA00135"),
                  QStringLiteral("where proveedor=") + n(proveedor),
                  QStringLiteral("and nombre=") + m_base.cito(nombre), QStringLiteral("and mercaderia=0")};
    // An empty NCM applies no position filter.
    if (!ncm.isEmpty()) l << QStringLiteral("and posicion=") + m_base.cito(ncm);
    return m_base.un_entero(l, QStringLiteral("codigo"));
}

int Mercaderias::nuevo_codigo_tejido_dni()
{
    // Tries max + 1 first and then each next code. An insert rejected because another program took
    // the code moves on, until kMaxIntentosCodigo attempts, when the error is thrown again.
    int numero = m_base.un_entero({QStringLiteral("select max(codigo) from DUA00135")}) + 1;
    for (int intento = 1;; ++intento, ++numero) {
        try {
            // The reserved row has mercaderia=0, so it is a generic row from the moment its code
            // is returned.
            m_base.ejecuto({QStringLiteral("insert into DUA00135 (mercaderia,codigo) values (0,") +
                            n(numero) + QLatin1Char(')')});
            return numero;
        } catch (const data::ErrorBaseDatos&) {
            if (intento >= data::kMaxIntentosCodigo) throw;
        }
    }
}

QStringList Mercaderias::genericos_dni(int proveedor, const QString& ncm)
{
    QStringList l{QStringLiteral("select nombre from DUA00135"),
                  QStringLiteral("where proveedor=") + n(proveedor)};
    if (!ncm.isEmpty()) l << QStringLiteral("and posicion=") + m_base.cito(ncm);
    l << QStringLiteral("and mercaderia=0") << QStringLiteral("order by nombre");
    // The list starts with an empty entry, and the names follow from index 1.
    return QStringList{QString()} + textos(l, QStringLiteral("nombre"));
}

QString Mercaderias::doy_Nombre_DNI_Generico(int codigo)
{
    return m_base.un_texto(
        {QStringLiteral("select nombre from DUA00135"), QStringLiteral("where codigo=") + n(codigo)},
        QStringLiteral("nombre"));
}

QStringList Mercaderias::posiciones_dni(int proveedor, const QString& nombre)
{
    // The engines name the distinct column differently; the first column is the position.
    return textos({QStringLiteral("select distinct(posicion) from DUA00135"),
                   QStringLiteral("where proveedor=") + n(proveedor),
                   QStringLiteral("and nombre=") + m_base.cito(nombre), QStringLiteral("order by posicion")},
                  0);
}

void Mercaderias::seteo_codigo_generico_dni(int codigo_mercaderia, int codigo_generico)
{
    // Only codtejido changes; a value of 0 or below sends leo back to the record's own textile
    // row.
    m_base.ejecuto({QStringLiteral("update D0000004"), QStringLiteral("set codtejido=") + n(codigo_generico),
                    QStringLiteral("where codigo=") + n(codigo_mercaderia)});
}

std::vector<ArticuloDeProveedor> Mercaderias::articulos(int proveedor)
{
    std::vector<ArticuloDeProveedor> r;
    m_base.recorro({QStringLiteral("select codigo, codigo_merca, posicion from D0000004"),
                    QStringLiteral("where proveedor=") + n(proveedor), QStringLiteral("order by codigo")},
                   [&](const data::Fila& f) {
                       // Null codes are skipped, while an empty text code is kept.
                       if (f.nulo(QStringLiteral("codigo_merca"))) return;
                       r.push_back({f.entero(QStringLiteral("codigo")),
                                    f.texto(QStringLiteral("codigo_merca")),
                                    f.texto(QStringLiteral("posicion"))});
                   });
    return r;
}

std::vector<RegistroDni> Mercaderias::registros_dni(int proveedor)
{
    std::vector<RegistroDni> r;
    m_base.recorro({QStringLiteral("select codigo, nombre, posicion, mercaderia from DUA00135"),
                    QStringLiteral("where proveedor=") + n(proveedor)},
                   [&](const data::Fila& f) {
                       RegistroDni g;
                       g.codigo = f.entero(QStringLiteral("codigo"));
                       g.nombre = f.texto(QStringLiteral("nombre"));
                       // A null position leaves the default value of RegistroDni.
                       if (!f.nulo(QStringLiteral("posicion")))
                           g.posicion = f.texto(QStringLiteral("posicion"));
                       // "nombre=" and "mercaderia=0" match no null.
                       g.generico = !f.nulo(QStringLiteral("nombre")) &&
                                    !f.nulo(QStringLiteral("mercaderia")) &&
                                    f.entero(QStringLiteral("mercaderia")) == 0;
                       r.push_back(std::move(g));
                   });
    return r;
}

std::vector<ArticuloCatalogado> Mercaderias::catalogo()
{
    std::vector<ArticuloCatalogado> r;
    // By position: the engines name joined columns differently.
    m_base.recorro(
        {QStringLiteral("select m.proveedor,p.nombre,m.codigo_merca,m.desc_dna,m.nombre,m.posicion,m.desde"),
         QStringLiteral("from D0000004 m left join D0000007 p on p.codigo=m.proveedor")},
        [&](const data::Fila& f) {
            // Records whose supplier is missing from D0000007 are kept by the left join. A desde
            // that does not parse as yyyyMMdd after trimming gives an invalid date.
            r.push_back({f.entero(0), f.texto(1), f.texto(2), f.texto(3), f.texto(4), f.texto(5),
                         QDate::fromString(f.texto(6).trimmed(), QStringLiteral("yyyyMMdd"))});
        });
    return r;
}

} // namespace records
