/*
 * Keeps invoices: the header lives in D0000002, the items in D0000003 through m_items, and the
 * certificates in DUA00189 through m_certificados; dispatched quantities are read from D0000005.
 * The constructor adds missing header columns and creates DUA00189 when it is absent. guardo and
 * guardo_en_bloque write the header, the items and the certificates in one transaction, and
 * escribo_cabezal inserts and identifies a header whose code has no row. Other methods read single
 * columns, totals and balances, and recompute the saldo flag from the quantities invoiced and
 * dispatched.
 */
#include "records/factura.h"

#include "data/esquema_base.h"
#include "data/fechas.h"
#include "data/transaccion.h"

namespace records
{

using data::ErrorBaseDatos;

namespace
{

QString n(int v)
{
    return QString::number(v);
}

// The header's columns into the value.
void leo_cabezal_de(const data::Fila& f, Factura& fac)
{
    auto s = [&](const char* c) { return f.texto(c); };
    auto i = [&](const char* c) { return f.entero(c); };
    auto r = [&](const char* c) { return f.real(c); };
    // A flag column reads true only when it is "T" after trimming and upper-casing, so " t" is
    // true, while "F", empty text or any other text is false.
    auto t = [&](const char* c) { return s(c).trimmed().toUpper() == QLatin1String("T"); };
    fac.codigo = i("codigo");
    fac.proveedor = i("proveedor");
    fac.numero = s("numero");
    // The tipoval column is loaded into metval, and escribo_cabezal writes it back to tipoval.
    fac.metval = i("tipoval");
    fac.plaz_credi = i("plaz_credi");
    fac.porc_credi = r("porc_credi");
    fac.proforma = t("proforma");
    fac.moneda = i("moneda");
    fac.condicion = s("condicion");
    // Read as well, so that a header loaded and saved again keeps it.
    fac.condicion_dna = s("condicion_dna");
    fac.fecha = f.fecha("fecha");
    fac.lugar = s("lugar");
    fac.pago = i("pago");
    fac.saldo = t("saldo");
    fac.gastos = r("gastos");
    fac.seguro = r("seguro");
    fac.flete = r("flete");
    fac.monto_d = r("monto_d");
    fac.imagenrade = s("imagenrade");
    fac.hashrade = s("hashrade");
    fac.MSDOCGRLID = i("MSDOCGRLID");
    fac.financia = i("financia");
    fac.vcomisi = r("vcomisi");
    fac.vcorret = r("vcorret");
    fac.venv_embal = r("venv_embal");
    fac.incorpo = r("incorpo");
    fac.herram = r("herram");
    fac.consum = r("consum");
    fac.pres_biser = r("pres_biser");
    fac.pago_indir = r("pago_indir");
    fac.vder_licen = r("vder_licen");
    fac.prod_reven = r("prod_reven");
    fac.vgas_carde = r("vgas_carde");
    fac.vgas_eposi = r("vgas_eposi");
    fac.vint_deven = r("vint_deven");
    fac.votr_gasto = r("votr_gasto");
    fac.vasi_tecni = r("vasi_tecni");
    fac.vder_aduan = r("vder_aduan");
    fac.destinotto = s("destinotto");
    fac.tipo_dna = s("tipo_dna");
    fac.ordinal = i("ordinal");
}

} // namespace

Facturas::Facturas(data::Conexion* db) : m_base(db), m_items(db), m_certificados(db)
{
    // The columns of each table read once: a probe per column costs a round trip each at start-up.
    const QSet<QString> columnas = data::columnas_de(m_base, QStringLiteral("D0000002"));
    data::agrego_columnas(m_base, QStringLiteral("D0000002"), columnas,
                          {{"monto_d", "float"},
                           {"tipo_dna", "varchar(4)"},
                           {"destinotto", "varchar(200)"},
                           {"ordinal", "integer"}});
    // The schema is read again on each call, so the check after a failed CREATE can see a table
    // that another program has just made.
    const auto hay_certificados = [&] {
        return data::columnas_de(m_base, QStringLiteral("DUA00189")).contains(QStringLiteral("factura"));
    };
    if (!hay_certificados()) {
        try {
            // The real columns take m_base.tipo_real(), so their type matches the engine in use.
            m_base.ejecuto({QStringLiteral("CREATE TABLE DUA00189 ("), QStringLiteral("factura integer,"),
                            QStringLiteral("orden integer,"), QStringLiteral("CERT VARCHAR(4),"),
                            QStringLiteral("VENC VARCHAR(10),"), QStringLiteral("NUMERO VARCHAR(25),"),
                            QStringLiteral("IMAGEN VARCHAR(50),"), QStringLiteral("SERIE INTEGER,"),
                            QStringLiteral("CANTIDAD ") + m_base.tipo_real() + QLatin1Char(','),
                            QStringLiteral("PESO ") + m_base.tipo_real() + QLatin1Char(','),
                            QStringLiteral("VALOR ") + m_base.tipo_real() + QLatin1Char(','),
                            QStringLiteral("TIPOREG VARCHAR(1))")});
        } catch (const ErrorBaseDatos&) {
            // Another program starting at the same time may have created it first.
            if (!hay_certificados()) throw;
        }
    }
}

int Facturas::doy_codigo(int prov, const QString& num, int cod_a_validar)
{
    QStringList l{QStringLiteral("select codigo from D0000002 where proveedor=") + n(prov),
                  QStringLiteral("and numero=") + m_base.cito(num)};
    // When a code is given, the invoice is not matched against itself. With prov 7, number "A1"
    // and code 12, only another invoice of supplier 7 numbered "A1" is found.
    if (cod_a_validar > 0) l << QStringLiteral("and codigo<>") + n(cod_a_validar);
    return m_base.un_entero(l, QStringLiteral("codigo"));
}

void Facturas::escribo_cabezal(Factura& f, bool completo)
{
    // A header with no row under its codigo is new, whether codigo is 0 or a code whose row is
    // gone. Only this branch inserts.
    if (!m_base.hay_filas({QStringLiteral("select numero from D0000002 where codigo=") + n(f.codigo)})) {
        // A duplicate is refused before anything is inserted, and the message names the code of
        // the invoice that already exists.
        const int otra = doy_codigo(f.proveedor, f.numero, 0);
        if (otra > 0)
            throw ErrorBaseDatos(
                QStringLiteral("La factura %1 del proveedor %2 ya esta ingresada (codigo %3)")
                    .arg(f.numero, QString::number(f.proveedor), QString::number(otra)));
        m_base.ejecuto({QStringLiteral("insert into D0000002 (numero,proveedor) values ("),
                        m_base.cito(f.numero) + QLatin1Char(','), n(f.proveedor) + QLatin1Char(')')});
        // A new invoice always starts with metval 1. A header-only save, which is not completo,
        // also starts credit and the valuation amounts at zero, whatever the caller set.
        f.metval = 1;
        if (!completo) {
            f.plaz_credi = 0;
            f.porc_credi = 0;
            for (double* v : {&f.vcomisi, &f.vcorret, &f.venv_embal, &f.incorpo, &f.herram, &f.consum,
                              &f.pres_biser, &f.pago_indir, &f.vder_licen, &f.prod_reven, &f.vgas_carde,
                              &f.vgas_eposi, &f.vint_deven, &f.votr_gasto, &f.vasi_tecni, &f.vder_aduan})
                *v = 0;
        }
        // Read back by number and supplier: a second row means another program entered the same
        // invoice meanwhile, and the first row may be that one.
        const std::vector<data::Fila> halladas =
            m_base.filas({QStringLiteral("select codigo from D0000002 where numero=") +
                              m_base.cito(f.numero) + QStringLiteral(" and "),
                          QStringLiteral("proveedor=") + n(f.proveedor)});
        // front() is used only when rows exist, so an empty result yields 0, which the check below
        // rejects.
        const int hallado = halladas.empty() ? 0 : halladas.front().entero(QStringLiteral("codigo"));
        // Only exactly one row with a non-zero code is accepted. When there are no rows or more
        // than one, the method throws and f.codigo keeps its previous value.
        if (halladas.size() != 1 || hallado == 0)
            throw ErrorBaseDatos(
                QStringLiteral("La factura %1 del proveedor %2 no se pudo identificar despues de ingresarla")
                    .arg(f.numero, QString::number(f.proveedor)));
        f.codigo = hallado;
    }
    // Each helper appends the comma that separates assignments; tf writes the flag as a quoted 'T'
    // or 'F', the text that leo_cabezal_de reads back as a flag.
    auto q = [&](const QString& s) { return m_base.cito(s) + QLatin1Char(','); };
    auto r = [](double v) { return data::Base::real(v) + QLatin1Char(','); };
    auto e = [](int v) { return n(v) + QLatin1Char(','); };
    auto tf = [](bool b) { return QLatin1String(b ? "'T'," : "'F',"); };
    QStringList l{QStringLiteral("update D0000002 set numero=") + q(f.numero),
                  QStringLiteral("proveedor=") + e(f.proveedor),
                  QStringLiteral("fecha=") + m_base.fecha(f.fecha) + QLatin1Char(','),
                  QStringLiteral("condicion=") + q(f.condicion),
                  QStringLiteral("condicion_dna=") + q(f.condicion_dna),
                  QStringLiteral("saldo=") + tf(f.saldo),
                  QStringLiteral("pago=") + e(f.pago),
                  QStringLiteral("lugar=") + q(f.lugar),
                  QStringLiteral("gastos=") + r(f.gastos),
                  QStringLiteral("flete=") + r(f.flete)};
    // Both branches write monto_d and seguro; they differ only in the order of the two
    // assignments.
    if (completo)
        l << QStringLiteral("monto_d=") + r(f.monto_d) << QStringLiteral("seguro=") + r(f.seguro);
    else
        l << QStringLiteral("seguro=") + r(f.seguro) << QStringLiteral("monto_d=") + r(f.monto_d);
    l << QStringLiteral("tipoval=") + e(f.metval) << QStringLiteral("plaz_credi=") + e(f.plaz_credi)
      << QStringLiteral("porc_credi=") + r(f.porc_credi) << QStringLiteral("proforma=") + tf(f.proforma)
      << QStringLiteral("financia=") + e(f.financia);
    // The sixteen valuation amounts are listed as pairs so that a single loop writes
    // "column=value," for each.
    const std::pair<const char*, double> valoracion[] = {
        {"vcomisi", f.vcomisi},       {"vcorret", f.vcorret},       {"venv_embal", f.venv_embal},
        {"incorpo", f.incorpo},       {"herram", f.herram},         {"consum", f.consum},
        {"pres_biser", f.pres_biser}, {"pago_indir", f.pago_indir}, {"vder_licen", f.vder_licen},
        {"prod_reven", f.prod_reven}, {"vgas_carde", f.vgas_carde}, {"vgas_eposi", f.vgas_eposi},
        {"vint_deven", f.vint_deven}, {"votr_gasto", f.votr_gasto}, {"vasi_tecni", f.vasi_tecni},
        {"vder_aduan", f.vder_aduan}};
    for (const auto& [columna, valor] : valoracion)
        l << QLatin1String(columna) + QLatin1Char('=') + r(valor);
    l << QStringLiteral("imagenrade=") + q(f.imagenrade) << QStringLiteral("destinotto=") + q(f.destinotto)
      << QStringLiteral("hashrade=") + q(f.hashrade) << QStringLiteral("MSDOCGRLID=") + e(f.MSDOCGRLID);
    // ordinal is written only on a full save, so guardo_cabezal leaves the stored ordinal as it
    // is.
    if (completo) l << QStringLiteral("ordinal=") + e(f.ordinal);
    // moneda is written without a trailing comma because the where clause comes next.
    l << QStringLiteral("moneda=") + n(f.moneda);
    l << (completo ? QStringLiteral("where codigo=") : QStringLiteral(" where codigo=")) + n(f.codigo);
    m_base.ejecuto(l);
}

void Facturas::guardo(Factura& f, const Avance& avance)
{
    data::Transaccion transaccion(m_base.conexion());
    // The header comes first because a new invoice gets its code in escribo_cabezal, and the items
    // and certificates are then stored under that code.
    escribo_cabezal(f, true);
    m_items.guardo(f.codigo, f.items, avance);
    m_certificados.guardo(f.codigo, f.certificados);
    transaccion.confirmo();
}

void Facturas::guardo_en_bloque(Factura& f, const Avance& avance, int por_sentencia)
{
    data::Transaccion transaccion(m_base.conexion());
    escribo_cabezal(f, true);
    // When the bulk write reports false, the items are written one by one instead, still inside
    // the same transaction.
    if (!m_items.guardo_en_bloque(f.codigo, f.items, avance, por_sentencia))
        m_items.guardo(f.codigo, f.items, avance);
    m_certificados.guardo(f.codigo, f.certificados);
    transaccion.confirmo();
}

void Facturas::guardo_cabezal(Factura& f)
{
    data::Transaccion transaccion(m_base.conexion());
    // completo is false here, so ordinal is not written, and for a new invoice the credit and
    // valuation amounts start at zero.
    escribo_cabezal(f, false);
    transaccion.confirmo();
}

std::optional<Factura> Facturas::leo_cabezal(int cod)
{
    const auto fila = m_base.fila({QStringLiteral("select * from D0000002 where codigo=") + n(cod)});
    if (!fila) return std::nullopt;
    Factura f;
    leo_cabezal_de(*fila, f);
    return f;
}

std::optional<Factura> Facturas::leo(int cod, const Avance& avance)
{
    // Progress is reported as 0 before any read, and only when a callback is set.
    if (avance) avance(0);
    std::optional<Factura> f = leo_cabezal(cod);
    if (f) {
        // Items and certificates are read only when the header exists; otherwise the result is
        // nullopt.
        f->items = m_items.leo(cod, avance);
        f->certificados = m_certificados.leo(cod);
    }
    return f;
}

QString Facturas::columna_de_factura(const QString& campo, int cod)
{
    // campo is used both as the selected column and as the name it is read back by, so it must be
    // a plain column name.
    return m_base.un_texto(
        {QStringLiteral("select ") + campo + QStringLiteral(" from D0000002 where codigo=") + n(cod)}, campo);
}

double Facturas::doy_total_items(int cod)
{
    const auto f = m_base.fila(
        {QStringLiteral("select sum(unitario),sum(a_incluir),sum(a_deducir) from D0000003 where factura=") +
         n(cod)});
    // The engines name the sums differently: by position.
    return f ? f->real(0) + f->real(1) - f->real(2) : 0.0;
}

double Facturas::doy_total(int cod)
{
    // The header's charges are added to the item total: items at 105 plus flete 5, seguro 2 and
    // gastos 3 give 115.
    double v = doy_total_items(cod);
    if (const auto f =
            m_base.fila({QStringLiteral("select flete,seguro,gastos from D0000002 where codigo=") + n(cod)}))
        v += f->real(0) + f->real(1) + f->real(2);
    return v;
}

double Facturas::doy_total_cantidad(int cod)
{
    return m_base.un_real({QStringLiteral("select sum(cantidad) from D0000003 where factura=") + n(cod)}, 0);
}

QString Facturas::doy_numero(int cod)
{
    return columna_de_factura(QStringLiteral("numero"), cod);
}

QDateTime Facturas::doy_fecha_factura(int cod)
{
    const auto f = m_base.fila({QStringLiteral("select fecha from D0000002 where codigo=") + n(cod)});
    return f ? f->fecha(QStringLiteral("fecha")) : data::fecha_cero();
}

int Facturas::doy_codigo_proveedor(int cod)
{
    // The code is read as a real and truncated to an int; 0 is the fallback value passed to
    // un_real.
    return int(m_base.un_real({QStringLiteral("select proveedor from D0000002 where codigo=") + n(cod)}, 0));
}

QString Facturas::doy_nro_rade(int cod)
{
    return columna_de_factura(QStringLiteral("imagenrade"), cod);
}

QString Facturas::doy_condicion(int cod)
{
    return columna_de_factura(QStringLiteral("condicion"), cod);
}

int Facturas::doy_moneda(int cod)
{
    return int(m_base.un_real({QStringLiteral("select moneda from D0000002 where codigo=") + n(cod)}, 0));
}

bool Facturas::tiene_dec_valor(int cod)
{
    // The comparison is exact, with no trimming or case change, unlike the flag columns.
    return columna_de_factura(QStringLiteral("condicion_dna"), cod) == QLatin1String("VAL");
}

bool Facturas::es_proforma(int cod)
{
    const auto f = m_base.fila(
        {QStringLiteral("select proforma from D0000002"), QStringLiteral("where codigo=") + n(cod)});
    // False when the invoice has no row.
    return f && f->texto(QStringLiteral("proforma")).trimmed().toUpper() == QLatin1String("T");
}

void Facturas::bajo_factura(int cod)
{
    data::Transaccion transaccion(m_base.conexion());
    m_base.ejecuto({QStringLiteral("delete from D0000002 where codigo=") + n(cod)});
    m_base.ejecuto({QStringLiteral("delete from D0000003 where factura=") + n(cod)});
    transaccion.confirmo();
}

void Facturas::marco_saldo(int cod, bool sald)
{
    m_base.ejecuto({QStringLiteral("update D0000002 set saldo=") +
                    m_base.cito(QLatin1String(sald ? "T" : "F")) + QStringLiteral(" where codigo=") +
                    n(cod)});
}

void Facturas::seteo_tipo_dna(int cf, const QString& tipo_dna)
{
    m_base.ejecuto({QStringLiteral("update D0000002 set "),
                    QStringLiteral("tipo_Dna=") + m_base.cito(tipo_dna),
                    QStringLiteral("where codigo=") + n(cf)});
}

void Facturas::actualizar_saldo(int cf, int pos, const Avance& avance)
{
    const double facturado = m_base.un_real(
        {QStringLiteral("select sum(cantidad) from D0000003"), QStringLiteral(" where factura=") + n(cf)}, 0);
    const double despachado = m_base.un_real(
        {QStringLiteral("select sum(cantidad) from D0000005"), QStringLiteral(" where factura=") + n(cf)}, 0);
    // The flag becomes 'F' when the dispatched quantity reaches the invoiced one and 'T'
    // otherwise. With 10 invoiced, 10 dispatched gives 'F' and 4 gives 'T'; an invoice with no
    // items or dispatches gives 0 against 0, so 'F'.
    m_base.ejecuto(
        {QStringLiteral("update D0000002"),
         QStringLiteral("set saldo=") + m_base.cito(QLatin1String(despachado >= facturado ? "F" : "T")),
         QStringLiteral("where codigo=") + n(cf)});
    // The position is reported only after the update, so it counts invoices that are already done.
    if (avance) avance(pos);
}

void Facturas::actualizo_saldos(const QStringList& lineas, const Avance& avance)
{
    std::vector<int> codigos;
    // All codes are collected before any update, so no statement runs while the result is still
    // being read.
    m_base.recorro(lineas,
                   [&](const data::Fila& f) { codigos.push_back(f.entero(QStringLiteral("codigo"))); });
    for (size_t i = 0; i < codigos.size(); ++i)
        actualizar_saldo(codigos[i], int(double(i + 1) / double(codigos.size()) * 100), avance);
}

void Facturas::actualizar_todos_los_saldos(const Avance& avance)
{
    actualizo_saldos({QStringLiteral("select codigo from D0000002")}, avance);
}

void Facturas::actualizar_por_proveedor(int cp, const Avance& avance)
{
    actualizo_saldos(
        {QStringLiteral("select codigo from D0000002"), QStringLiteral("where proveedor=") + n(cp)}, avance);
}

std::vector<data::Opcion> Facturas::numeros(int prov, bool sin_afectar)
{
    QStringList l{QStringLiteral("select numero,codigo from D0000002 where proveedor=") + n(prov)};
    // sin_afectar keeps only invoices whose saldo is 'T'; the list is newest first.
    if (sin_afectar) l << QStringLiteral("and saldo='T'");
    l << QStringLiteral("order by fecha desc");
    std::vector<data::Opcion> o;
    m_base.recorro(l, [&](const data::Fila& f) {
        o.push_back({f.texto(QStringLiteral("numero")), f.entero(QStringLiteral("codigo"))});
    });
    return o;
}

double Facturas::doy_cant_total_item(int cf, int it)
{
    return m_base.un_real({QStringLiteral("select cantidad from D0000003 where factura=") + n(cf),
                           QStringLiteral(" and item=") + n(it)},
                          0);
}

int Facturas::doy_mercaderia_del_item(int cf, int it)
{
    return int(m_base.un_real({QStringLiteral("select mercaderia from D0000003 where factura=") + n(cf),
                               QStringLiteral(" and item=") + n(it)},
                              0));
}

int Facturas::doy_pais_origen(int cf, int it)
{
    return int(m_base.un_real({QStringLiteral("select origen from D0000003 where factura=") + n(cf),
                               QStringLiteral(" and item=") + n(it)},
                              0));
}

double Facturas::doy_valor_unitario_item(int cf, int it)
{
    const auto f = m_base.fila(
        {QStringLiteral("select unitario,a_incluir,a_deducir,cantidad from D0000003 where factura=") + n(cf),
         QStringLiteral(" and item=") + n(it)});
    if (!f) return 0;
    const double v = f->real(0) + f->real(1) - f->real(2);
    const double cantidad = f->real(3);
    // The unit value is (unitario + a_incluir − a_deducir) / cantidad: 100 + 10 − 5 = 105 over 5
    // units gives 21. When cantidad is 0 or less, the whole value is returned.
    return cantidad > 0 ? v / cantidad : v;
}

double Facturas::doy_cant_saldo_item(const QString& operacion, int cf, int it)
{
    // The remaining quantity of an item is its invoiced quantity minus what other operations
    // dispatched from it. The operation named in the call is excluded, so its own dispatch is not
    // counted: 10 invoiced with 6 dispatched elsewhere leaves 4.
    const double total = doy_cant_total_item(cf, it);
    return total -
           m_base.un_real({QStringLiteral("select sum(cantidad) from D0000005 where factura=") + n(cf),
                           QStringLiteral(" and orden=") + n(it),
                           QStringLiteral(" and operacion<>") + m_base.cito(operacion)},
                          0);
}

bool Facturas::tiene_facturas_afectadas(int cod_prov)
{
    return m_base.hay_filas({QStringLiteral("select * from D0000005 a, D0000002 f"),
                             QStringLiteral("where f.proveedor=") + n(cod_prov),
                             QStringLiteral("and f.codigo=a.factura")});
}

bool Facturas::factura_parcializada(int cf)
{
    const QString f = n(cf);
    // An invoice counts as split when any item has no dispatch row, when a dispatch quantity
    // differs from its item's quantity, or when more than one operation dispatched from it. The
    // checks stop at the first that holds.
    return m_base.hay_filas(
               {QStringLiteral("select i.item from D0000003 i where i.factura=") + f,
                QStringLiteral("and not exists (select a.orden from D0000005 a where a.factura=i.factura and "
                               "a.orden=i.item)")}) ||
           m_base.hay_filas(
               {QStringLiteral("select i.item from D0000003 i, D0000005 a where i.factura=") + f,
                QStringLiteral("and a.factura=i.factura and a.orden=i.item and a.cantidad<>i.cantidad")}) ||
           m_base.un_real(
               {QStringLiteral("select count(distinct operacion) from D0000005 where factura=") + f}, 0) > 1;
}

std::vector<FacturaDeProveedor> Facturas::de_proveedor(int cod, int mon, const QDateTime& desde,
                                                       const QDateTime& hasta)
{
    QStringList l{QStringLiteral("select codigo, numero, fecha, moneda from D0000002"),
                  QStringLiteral("where proveedor=") + n(cod)};
    // mon 0 takes every currency; both dates are inclusive.
    if (mon > 0) l << QStringLiteral(" and moneda=") + n(mon);
    l << QStringLiteral(" and fecha>=") + m_base.fecha(desde)
      << QStringLiteral(" and fecha<=") + m_base.fecha(hasta) << QStringLiteral("order by fecha");
    std::vector<FacturaDeProveedor> facturas;
    m_base.recorro(l, [&](const data::Fila& f) {
        // total starts at 0 and is filled in below once the list has been read.
        facturas.push_back({f.entero(QStringLiteral("codigo")), f.texto(QStringLiteral("numero")),
                            f.fecha(QStringLiteral("fecha")), f.entero(QStringLiteral("moneda")), 0});
    });
    // Each total after the list is read: the store asks one statement at a time.
    for (FacturaDeProveedor& f : facturas)
        f.total = doy_total(f.codigo);
    return facturas;
}

} // namespace records
