/*
 * Reads, writes and lists the suppliers kept in D0000007 through one data::Base built on the
 * connection. The constructor brings the table's columns up to date before any statement runs, so
 * leo, guardo and the lists can name desde, hasta and rut. Every list is built as SQL lines,
 * narrowed by lineas_vigencia where it takes a date, and handed to opciones or nombres, which walk
 * the rows with recorro. guardo and baja run their statements inside one Transaccion and reach
 * confirmo only after the last statement has run.
 */
#include "records/proveedores.h"

#include "data/esquema_base.h"
#include "data/transaccion.h"
#include "records/vigencia.h"

namespace records
{

namespace
{

// Codes and numbers are spliced into statements as plain decimal text.
QString n(int v)
{
    return QString::number(v);
}

// Each row must carry nombre and codigo columns, read by name, so the select's column order does
// not matter; entries keep the order the statement gives. It is a free function so the static
// extranjeros can use it on any Base.
std::vector<data::Opcion> opciones_de(data::Base& b, const QStringList& lineas)
{
    std::vector<data::Opcion> o;
    b.recorro(lineas, [&](const data::Fila& f) {
        o.push_back({f.texto(QStringLiteral("nombre")), f.entero(QStringLiteral("codigo"))});
    });
    return o;
}

} // namespace

Proveedores::Proveedores(data::Conexion* db) : m_base(db)
{
    // Only desde is checked, so a table that already has desde is left as it is even if it lacks
    // hasta; the set is read before the validity step runs.
    const QSet<QString> columnas = data::columnas_de(m_base, QStringLiteral("D0000007"));
    if (!columnas.contains(QStringLiteral("desde")))
        agrego_columnas_vigencia(m_base, QStringLiteral("D0000007"),
                                 QStringLiteral("D0000007XDA on D0000007 (desde,hasta)"));
    // rut is requested as varchar(12), with the set read above passed as the table's current
    // columns.
    data::agrego_columnas(m_base, QStringLiteral("D0000007"), columnas, {{"rut", "varchar(12)"}});
}

std::optional<Proveedor> Proveedores::leo(int codigo)
{
    // A supplier that does not exist gives std::nullopt rather than a default Proveedor.
    const auto f = m_base.fila({QStringLiteral("select * from D0000007 where codigo=") + n(codigo)});
    if (!f) return std::nullopt;
    auto t = [&](const char* c) { return f->texto(c); };
    auto e = [&](const char* c) { return f->entero(c); };
    Proveedor p;
    p.codigo = e("codigo");
    p.nombre = t("nombre");
    p.direccion = t("direccion");
    p.telefono = t("telefono");
    p.pais = e("pais");
    p.nivel = e("nivel");
    p.nro_doc = t("numero");
    p.tipo_doc = e("tipo_doc");
    p.ciudad = t("ciudad");
    p.cod_postal = t("cod_postal");
    p.fax = t("fax");
    p.email = t("email");
    p.rut = t("rut");
    // desde and hasta are stored as yyyymmdd text and turned back into QDateTime here.
    p.desde = data::fecha_de_yyyymmdd(t("desde"));
    p.hasta = data::fecha_de_yyyymmdd(t("hasta"));
    // Only a stored value of exactly 1 gives true; any other value gives false.
    p.excel = e("exceldua") == 1;
    return p;
}

void Proveedores::guardo(Proveedor& p)
{
    // If any statement below raises, confirmo is never reached.
    data::Transaccion transaccion(m_base.conexion());
    // A new supplier is inserted with its name alone and its code read back by that name, so the
    // code found is one stored under the name; existe tells beforehand whether another supplier
    // already holds it. If no row is found, p.codigo stays 0.
    if (p.codigo == 0) {
        m_base.ejecuto({QStringLiteral("insert into D0000007 (nombre) values (") + m_base.cito(p.nombre) +
                        QLatin1Char(')')});
        if (const auto f = m_base.fila(
                {QStringLiteral("select codigo from D0000007 where nombre=") + m_base.cito(p.nombre)}))
            p.codigo = f->entero(QStringLiteral("codigo"));
    }
    // q quotes a value and appends the comma between assignments; tipo_doc, the last one, takes no
    // comma because " where" follows it.
    auto q = [&](const QString& s) { return m_base.cito(s) + QLatin1Char(','); };
    // One update writes every column except exceldua, desde and hasta included as yyyymmdd text.
    m_base.ejecuto(
        {QStringLiteral("update D0000007 set nombre=") + q(p.nombre),
         QStringLiteral("direccion=") + q(p.direccion), QStringLiteral("telefono=") + q(p.telefono),
         QStringLiteral("pais=") + n(p.pais) + QLatin1Char(','),
         QStringLiteral("nivel=") + n(p.nivel) + QLatin1Char(','), QStringLiteral("numero=") + q(p.nro_doc),
         QStringLiteral("ciudad=") + q(p.ciudad), QStringLiteral("cod_postal=") + q(p.cod_postal),
         QStringLiteral("fax=") + q(p.fax), QStringLiteral("email=") + q(p.email),
         QStringLiteral("rut=") + q(p.rut), QStringLiteral("desde=") + q(data::fecha_yyyymmdd(p.desde)),
         QStringLiteral("hasta=") + q(data::fecha_yyyymmdd(p.hasta)),
         QStringLiteral("tipo_doc=") + n(p.tipo_doc), QStringLiteral(" where codigo=") + n(p.codigo)});
    transaccion.confirmo();
}

void Proveedores::baja(int codigo)
{
    // Invoice items go first: their subquery finds the supplier's invoices in D0000002, so those
    // rows must still exist when it runs. Then the invoices, the supplier and its goods in
    // D0000004 are deleted.
    data::Transaccion transaccion(m_base.conexion());
    m_base.ejecuto({QStringLiteral("delete from D0000003"),
                    QStringLiteral("where factura in (select codigo from D0000002 where proveedor=") +
                        n(codigo) + QLatin1Char(')')});
    m_base.ejecuto({QStringLiteral("delete from D0000002 where proveedor=") + n(codigo)});
    m_base.ejecuto({QStringLiteral("delete from D0000007 where codigo=") + n(codigo)});
    m_base.ejecuto({QStringLiteral("delete from D0000004 where proveedor=") + n(codigo)});
    transaccion.confirmo();
}

void Proveedores::cambio_estado_excel(int codigo, int estado)
{
    // Runs outside any transaction; estado is written exactly as given.
    m_base.ejecuto({QStringLiteral("update D0000007 set exceldua=") + n(estado),
                    QStringLiteral("where codigo=") + n(codigo)});
}

int Proveedores::doy_codigo(const QString& nombre)
{
    return m_base.un_entero(
        {QStringLiteral("select codigo from D0000007 where nombre=") + m_base.cito(nombre)},
        QStringLiteral("codigo"));
}

QString Proveedores::doy_nombre(int codigo)
{
    return m_base.un_texto({QStringLiteral("select nombre from D0000007 where codigo=") + n(codigo)},
                           QStringLiteral("nombre"));
}

int Proveedores::doy_codigo_por_rut(const QString& rut)
{
    return m_base.un_entero({QStringLiteral("select codigo from D0000007 where rut=") + m_base.cito(rut)},
                            QStringLiteral("codigo"));
}

bool Proveedores::es_nacional(int codigo)
{
    // Compares the stored pais with 858, the national code noted on Proveedor::pais.
    return m_base.un_entero({QStringLiteral("select pais from D0000007 where codigo=") + n(codigo)},
                            QStringLiteral("pais")) == 858;
}

bool Proveedores::es_nacional_nombre(const QString& nombre)
{
    return m_base.un_entero({QStringLiteral("select pais from D0000007 where nombre=") + m_base.cito(nombre)},
                            QStringLiteral("pais")) == 858;
}

// codigo<> keeps a supplier being edited from matching its own name; for a new supplier, pass 0.
bool Proveedores::existe(const QString& nombre, int codigo)
{
    return m_base.hay_filas({QStringLiteral("select * from D0000007"),
                             QStringLiteral("where codigo<>") + n(codigo),
                             QStringLiteral("and nombre=") + m_base.cito(nombre)});
}

std::vector<data::Opcion> Proveedores::opciones(const QStringList& lineas)
{
    return opciones_de(m_base, lineas);
}

QStringList Proveedores::nombres(const QStringList& lineas, const data::Columna& columna)
{
    QStringList l;
    m_base.recorro(lineas, [&](const data::Fila& f) { l << f.texto(columna); });
    return l;
}

std::vector<data::Opcion> Proveedores::extranjeros(const QDateTime& fecha_vigencia, const QString& where)
{
    return extranjeros(m_base, fecha_vigencia, where);
}

// Lines built for where "nivel=2": "select ... where pais<>858", "and nivel=2", any validity
// lines, "order by nombre". where is appended exactly as given.
std::vector<data::Opcion> Proveedores::extranjeros(data::Base& b, const QDateTime& fecha_vigencia,
                                                   const QString& where)
{
    QStringList l{QStringLiteral("select codigo, nombre from D0000007 where pais<>858")};
    if (!where.isEmpty()) l << QStringLiteral("and ") + where;
    l << lineas_vigencia(fecha_vigencia) << QStringLiteral("order by nombre");
    return opciones_de(b, l);
}

// codigo>0 leaves out any row stored with code 0.
std::vector<data::Opcion> Proveedores::todos(const QDateTime& fecha_vigencia)
{
    return opciones(
        QStringList{QStringLiteral("select codigo, nombre from D0000007"), QStringLiteral("where codigo>0")}
        << lineas_vigencia(fecha_vigencia) << QStringLiteral("order by nombre"));
}

std::vector<data::Opcion> Proveedores::con_libros(const QDateTime& fecha_vigencia)
{
    return opciones(
        QStringList{QStringLiteral("select codigo, nombre from D0000007"), QStringLiteral("where exceldua=1")}
        << lineas_vigencia(fecha_vigencia) << QStringLiteral("order by nombre"));
}

std::vector<data::Opcion> Proveedores::de_zona_franca(const QDateTime& fecha_vigencia)
{
    // The empty entry (code 0) is placed before the query's rows, so it heads the list even when
    // no supplier matches.
    std::vector<data::Opcion> o{{QString(), 0}};
    for (auto& p : opciones(QStringList{QStringLiteral("select codigo, nombre from D0000007"),
                                        QStringLiteral("where codigo>0"), QStringLiteral("and pais>=900")}
                            << lineas_vigencia(fecha_vigencia) << QStringLiteral("order by nombre")))
        o.push_back(std::move(p));
    return o;
}

std::vector<data::Opcion> Proveedores::con_facturas_con_saldo(const QDateTime& fecha_vigencia)
{
    // The join yields one row per invoice whose saldo is 'T'; group by collapses a supplier with
    // several such invoices into one entry. The validity lines take the "p." prefix because both
    // tables share the from clause.
    return opciones(QStringList{QStringLiteral("select p.codigo, p.nombre from D0000007 p, D0000002 f"),
                                QStringLiteral("where p.codigo>0"),
                                QStringLiteral("and p.codigo=f.proveedor"), QStringLiteral("and f.saldo='T'")}
                    << lineas_vigencia(fecha_vigencia, QStringLiteral("p."))
                    << QStringLiteral("group by p.codigo,p.nombre") << QStringLiteral("order by p.nombre"));
}

std::vector<data::Opcion> Proveedores::por_origen(int nacionales)
{
    // No validity lines here. nacionales 0, or any value other than 1 and 2, adds no where clause
    // and lists every supplier.
    QStringList l{QStringLiteral("select nombre,codigo from D0000007")};
    if (nacionales == 1)
        l << QStringLiteral("where pais<>858");
    else if (nacionales == 2)
        l << QStringLiteral("where pais=858");
    l << QStringLiteral("order by nombre");
    return opciones(l);
}

std::vector<data::Opcion> Proveedores::buscados(const QString& nombre)
{
    // The % signs are added before cito, so the wildcards sit inside the quoted literal and the
    // text may match anywhere in the name; an empty nombre gives '%%' and lists all.
    return opciones(
        {QStringLiteral("select codigo, nombre "), QStringLiteral("from D0000007"),
         QStringLiteral("where nombre like ") + m_base.cito(QLatin1Char('%') + nombre + QLatin1Char('%')),
         QStringLiteral("order by nombre")});
}

QStringList Proveedores::nombres_por_ncm(const QString& posicion)
{
    QStringList l;
    // A blank anywhere in posicion selects every supplier name without looking at goods; otherwise
    // the join keeps suppliers with goods at exactly that position, and group by removes repeated
    // names.
    if (!posicion.contains(QLatin1Char(' ')))
        l << QStringLiteral("select p.nombre from D0000007 p,D0000004 m")
          << QStringLiteral("where p.codigo=m.proveedor and ")
          << QStringLiteral("m.posicion=") + m_base.cito(posicion) << QStringLiteral("group by p.nombre");
    else
        l << QStringLiteral("select p.nombre from D0000007 p");
    l << QStringLiteral("order by p.nombre");
    return nombres(l, QStringLiteral("nombre"));
}

QStringList Proveedores::nombres_con_ncm(const QString& posicion, int unidad_com)
{
    // m.posicion >'!' leaves out goods whose position is empty or null.
    QStringList l{QStringLiteral("select distinct (p.nombre) from D0000007 p ,D0000004 m"),
                  QStringLiteral("where m.proveedor=p.codigo"), QStringLiteral("and m.posicion >'!'")};
    if (!posicion.contains(QLatin1Char(' '))) l << QStringLiteral("and m.posicion=") + m_base.cito(posicion);
    if (unidad_com != 0) l << QStringLiteral("and m.uc=") + n(unidad_com);
    // The engines name the distinct column differently; the first column is the name.
    return nombres(l, 0);
}

QStringList Proveedores::nombres_nacionales()
{
    return nombres(
        {QStringLiteral("select nombre from D0000007 where pais=858"), QStringLiteral("order by nombre")},
        QStringLiteral("nombre"));
}

std::vector<MercaderiaDeProveedor> Proveedores::mercaderias(int codigo, const QString& ncm,
                                                            const QString& desc)
{
    // One quoted pattern is reused for the three description columns, so desc may match any of
    // them; ncm is matched anywhere within posicion. Each row's columns are read by name into the
    // returned entries, in position order.
    QStringList l{QStringLiteral("select * from D0000004"), QStringLiteral("where proveedor = ") + n(codigo)};
    if (!desc.isEmpty()) {
        const QString q = m_base.cito(QLatin1Char('%') + desc + QLatin1Char('%'));
        l << QStringLiteral("and ((nombre like ") + q + QStringLiteral(") or (desc_dna like ") + q +
                 QStringLiteral(") or (desc_dni like ") + q + QStringLiteral("))");
    }
    if (!ncm.isEmpty())
        l << QStringLiteral("and posicion like ") + m_base.cito(QLatin1Char('%') + ncm + QLatin1Char('%'));
    l << QStringLiteral("order by posicion ");
    std::vector<MercaderiaDeProveedor> m;
    m_base.recorro(l, [&](const data::Fila& f) {
        m.push_back({f.texto(QStringLiteral("posicion")), f.texto(QStringLiteral("nombre")),
                     f.texto(QStringLiteral("desc_dna")), f.texto(QStringLiteral("desc_dni"))});
    });
    return m;
}

} // namespace records
