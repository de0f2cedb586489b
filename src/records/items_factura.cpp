/*
 * Reads and writes an invoice's lines in D0000003 and keeps their registrations in DUA00084 and
 * DUA00080 in step with them. A save deletes all of the invoice's lines and inserts them again,
 * numbered from 1 by vector position, inside one transaction. guardo_en_bloque does this with
 * multi-row inserts; guardo uses an insert plus an update per line. Both then remove registrations
 * of line numbers beyond the new count. Reads turn each row into a line through item_de and then
 * ask the registration store for each line's registrations. columnas_escritas is the one list of
 * written columns and literals, so both save paths store identical rows.
 */
#include "records/items_factura.h"

#include "data/escritura_en_bloque.h"
#include "data/esquema_base.h"
#include "data/numeros.h"
#include "data/transaccion.h"

namespace records
{

namespace
{

// Decimal text of an integer, spliced straight into the statements.
QString n(int v)
{
    return QString::number(v);
}

// A column's name and the SQL literal already formatted for it.
struct Columna {
    QString nombre;
    QString valor;
};

// The columns a save writes of a line after its key, with their literals, in its order.
std::vector<Columna> columnas_escritas(const data::Base& b, const ItemFactura& it)
{
    // Reals go through data::Base::real. The quantity is cut to 3 decimals and the value to 2
    // before formatting, as the header promises; a quantity of 1.2349 is written as 1.234.
    // tipo_trans is an int but is written as quoted text, as actualizo_transporte also does.
    auto r = [](double v) { return data::Base::real(v); };
    return {{QStringLiteral("mercaderia"), n(it.mercaderia)},
            {QStringLiteral("cantidad"), r(data::trunco_decimales(it.cantidad, 3))},
            {QStringLiteral("unitario"), r(data::trunco_decimales(it.valor, 2))},
            {QStringLiteral("a_incluir"), r(it.a_incluir)},
            {QStringLiteral("a_deducir"), r(it.a_deducir)},
            {QStringLiteral("pesoneto"), r(it.pesoneto)},
            {QStringLiteral("pesobruto"), r(it.pesobruto)},
            {QStringLiteral("estado"), n(it.estado)},
            {QStringLiteral("acuerdo"), n(it.acuerdo)},
            {QStringLiteral("ano_manif"), n(it.ano_manif)},
            {QStringLiteral("ad_carga"), n(it.ad_carga)},
            {QStringLiteral("doc_carga"), n(it.doc_carga)},
            {QStringLiteral("regim_carga"), n(it.regim_carga)},
            {QStringLiteral("origen"), n(it.origen)},
            {QStringLiteral("num_doc"), r(it.num_doc)},
            {QStringLiteral("conoc"), b.cito(it.conoc)},
            {QStringLiteral("tipo_manif"), b.cito(it.tipo_manif)},
            {QStringLiteral("nro_manif"), b.cito(it.nro_manif)},
            {QStringLiteral("fecha"), b.cito(it.fecha)},
            {QStringLiteral("nro_conoc"), b.cito(it.nro_conoc)},
            {QStringLiteral("linea"), b.cito(it.linea)},
            {QStringLiteral("depo"), b.cito(it.depo)},
            {QStringLiteral("nro_stock"), b.cito(it.nro_stock)},
            {QStringLiteral("tipo_trans"), b.cito(n(it.tipo_trans))},
            {QStringLiteral("dep_entr"), b.cito(it.dep_entr)},
            {QStringLiteral("items"), b.cito(it.items)},
            {QStringLiteral("ano_mov"), n(it.ano_mov)}};
}

// Builds a line from its row and derives the per-unit value, which is not stored. The net value is
// valor + a_incluir - a_deducir, divided by the quantity when that is positive. For example, value
// 100, additions 10, deductions 5 and quantity 5 give 105 / 5 = 21; with quantity 0 the unit value
// is the whole 105.
ItemFactura item_de(const data::Fila& f)
{
    auto s = [&](const char* c) { return f.texto(c); };
    auto i = [&](const char* c) { return f.entero(c); };
    auto r = [&](const char* c) { return f.real(c); };
    ItemFactura it;
    it.factura = i("factura");
    it.item = i("item");
    it.mercaderia = i("mercaderia");
    it.cantidad = r("cantidad");
    it.valor = r("unitario");
    it.ano_manif = i("ano_manif");
    it.estado = i("estado");
    it.ad_carga = i("ad_carga");
    it.doc_carga = i("doc_carga");
    it.regim_carga = i("regim_carga");
    it.origen = i("origen");
    it.acuerdo = i("acuerdo");
    it.pesoneto = r("pesoneto");
    it.pesobruto = r("pesobruto");
    it.num_doc = r("num_doc");
    it.conoc = s("conoc");
    it.tipo_manif = s("tipo_manif");
    it.nro_manif = s("nro_manif");
    it.fecha = s("fecha");
    it.nro_conoc = s("nro_conoc");
    it.linea = s("linea");
    it.depo = s("depo");
    it.nro_stock = s("nro_stock");
    it.tipo_trans = i("tipo_trans");
    it.dep_entr = s("dep_entr");
    it.ano_mov = i("ano_mov");
    it.a_incluir = r("a_incluir");
    it.a_deducir = r("a_deducir");
    it.items = s("items");
    const double neto = it.valor + it.a_incluir - it.a_deducir;
    it.unitario = it.cantidad > 0 ? neto / it.cantidad : neto;
    return it;
}

} // namespace

ItemsFactura::ItemsFactura(data::Conexion* db) : m_base(db), m_empadronamientos(db)
{
    const QSet<QString> columnas = data::columnas_de(m_base, QStringLiteral("D0000003"));
    data::agrego_columnas(m_base, QStringLiteral("D0000003"), columnas, {{"acuerdo", "integer"}});
    // Only pesoneto is checked: both weight columns are added together, and existing rows are set
    // to 0 so that they read 0 rather than null.
    if (!columnas.contains(QStringLiteral("pesoneto"))) {
        m_base.ejecuto_si_puedo({QStringLiteral("alter table D0000003 add pesoneto float")});
        m_base.ejecuto_si_puedo({QStringLiteral("alter table D0000003 add pesobruto float")});
        m_base.ejecuto_si_puedo({QStringLiteral("update D0000003 set pesoneto=0, pesobruto=0 where 1 = 1")});
    }
    // Registration keys are taken by inserting the next free one; only a unique key makes two
    // programs that compute the same key take different ones.
    m_base.ejecuto_si_puedo(
        {data::creacion_de_indice(m_base.motor(), QStringLiteral("DUA00084PX on DUA00084 (codigo)"), true)});
}

// Touches only the transport columns of the row keyed by it.factura and it.item; quantity, value,
// goods and the text in items stay as stored. Each piece ends in a comma except ano_mov, the last
// one before the where clause.
void ItemsFactura::actualizo_transporte(const ItemFactura& it)
{
    auto e = [](int v) { return n(v) + QLatin1Char(','); };
    auto q = [&](const QString& s) { return m_base.cito(s) + QLatin1Char(','); };
    m_base.ejecuto(
        {QStringLiteral("update D0000003 set"), QStringLiteral("ano_manif=") + e(it.ano_manif),
         QStringLiteral("ad_carga=") + e(it.ad_carga), QStringLiteral("doc_carga=") + e(it.doc_carga),
         QStringLiteral("regim_carga=") + e(it.regim_carga),
         QStringLiteral("num_doc=") + data::Base::real(it.num_doc) + QLatin1Char(','),
         QStringLiteral("conoc=") + q(it.conoc), QStringLiteral("tipo_manif=") + q(it.tipo_manif),
         QStringLiteral("nro_manif=") + q(it.nro_manif), QStringLiteral("fecha=") + q(it.fecha),
         QStringLiteral("nro_conoc=") + q(it.nro_conoc), QStringLiteral("linea=") + q(it.linea),
         QStringLiteral("depo=") + q(it.depo), QStringLiteral("dep_entr=") + q(it.dep_entr),
         QStringLiteral("tipo_trans=") + q(n(it.tipo_trans)), QStringLiteral("nro_stock=") + q(it.nro_stock),
         QStringLiteral("ano_mov=") + n(it.ano_mov),
         QStringLiteral("where factura=") + n(it.factura) + QStringLiteral(" and "),
         QStringLiteral("item=") + n(it.item)});
}

void ItemsFactura::guardo(int cod, std::vector<ItemFactura>& items, const Avance& avance)
{
    // Every step below, the deletion included, is confirmed only at the end; an exception thrown
    // by any statement leaves confirmo unreached.
    data::Transaccion transaccion(m_base.conexion());
    if (avance) avance(0);
    // All old rows go first, so a line removed from the vector leaves no row behind; line numbers
    // come only from positions.
    m_base.ejecuto({QStringLiteral("delete from D0000003 where factura=") + n(cod)});
    const int total = int(items.size());
    for (int k = 0; k < total; ++k) {
        ItemFactura& it = items[size_t(k)];
        const int nro = k + 1;
        m_base.ejecuto({QStringLiteral("insert into D0000003 (factura,item) values("),
                        n(cod) + QLatin1Char(','), n(nro) + QLatin1Char(')')});
        // Cut in the caller's vector too, so the line kept in memory matches what the row holds.
        it.items = it.items.left(40);
        const std::vector<Columna> cols = columnas_escritas(m_base, it);
        QStringList l{QStringLiteral("update D0000003 set")};
        // A comma follows every column except the last, which meets the where clause.
        for (size_t c = 0; c < cols.size(); ++c)
            l << cols[c].nombre + QLatin1Char('=') + cols[c].valor +
                     (c + 1 < cols.size() ? QStringLiteral(",") : QString());
        l << QStringLiteral("where factura=") + n(cod) << QStringLiteral("and item=") + n(nro);
        m_base.ejecuto(l);
        // Saved for every line, even one with no registrations, so the registrations of line nro
        // are replaced rather than added to.
        m_empadronamientos.guardo(cod, nro, it.empadronamientos);
        // Progress by lines saved: the 3rd of 4 lines reports 75.
        if (avance) avance(int(double(nro) / total * 100));
    }
    // Line numbers 1..total were each handled by their own registration save above; only the
    // numbers above total still need clearing.
    borro_empadronamientos_sobrantes(cod, total);
    transaccion.confirmo();
}

void ItemsFactura::borro_empadronamientos_sobrantes(int cod, int total)
{
    // Registrations of lines the invoice no longer has would be picked up by a later line of
    // that number.
    m_base.ejecuto(
        {QStringLiteral("delete from DUA00080 where empad in (select codigo from DUA00084 where factura=") +
         n(cod) + QStringLiteral(" and item>") + n(total) + QLatin1Char(')')});
    // Runs after the DUA00080 delete, because that delete finds its rows through these DUA00084
    // codes and would find none once they are gone.
    m_base.ejecuto({QStringLiteral("delete from DUA00084 where factura=") + n(cod) +
                    QStringLiteral(" and item>") + n(total)});
}

bool ItemsFactura::guardo_en_bloque(int cod, std::vector<ItemFactura>& items, const Avance& avance,
                                    int por_sentencia)
{
    // Checked before the transaction starts, so a false result leaves the invoice exactly as it
    // was, for guardo to write.
    for (const ItemFactura& it : items)
        if (!it.empadronamientos.empty()) return false;
    data::Transaccion transaccion(m_base.conexion());
    if (avance) avance(0);
    m_base.ejecuto({QStringLiteral("delete from D0000003 where factura=") + n(cod)});
    const int total = int(items.size());
    QStringList columnas{QStringLiteral("factura"), QStringLiteral("item")};
    QVector<QStringList> filas;
    filas.reserve(total);
    for (int k = 0; k < total; ++k) {
        ItemFactura& it = items[size_t(k)];
        it.items = it.items.left(40);
        QStringList f{n(cod), n(k + 1)};
        for (const Columna& col : columnas_escritas(m_base, it)) {
            // Column names are taken from the first line only. Every line yields the same fixed
            // list, so each row's values line up with them.
            if (k == 0) columnas << col.nombre;
            f << col.valor;
        }
        filas << f;
    }
    // At most por_sentencia rows to a statement: 250 lines at 100 each go as 100, 100 and 50.
    data::inserto_filas(m_base, QStringLiteral("D0000003"), columnas, filas, por_sentencia);
    // What each line's empty registration list deletes one line at a time.
    if (total > 0)
        m_base.ejecuto({QStringLiteral("delete from DUA00084 where factura=") + n(cod) +
                        QStringLiteral(" and item>=1 and item<=") + n(total)});
    borro_empadronamientos_sobrantes(cod, total);
    // Only 0 and 100 are reported, since the rows go in a few statements.
    if (avance) avance(100);
    transaccion.confirmo();
    return true;
}

std::vector<ItemFactura> ItemsFactura::leo(int f, const Avance& avance)
{
    // The count costs a statement, so it is run only when progress is reported.
    int total = 0;
    if (avance) {
        total = m_base.un_entero({QStringLiteral("select count(*) from D0000003 where factura=") + n(f)});
        avance(0);
    }
    std::vector<ItemFactura> items;
    m_base.recorro(
        {QStringLiteral("select * from D0000003 where factura=") + n(f) + QStringLiteral(" order by item")},
        [&](const data::Fila& fila) {
            items.push_back(item_de(fila));
            // Guarded so that a count of 0 is never divided by; 2 rows of 8 read report 25.
            if (avance && total > 0) avance(int(double(items.size()) / total * 100));
        });
    // Registrations are read after the lines, as their store runs its own statements.
    for (ItemFactura& it : items)
        it.empadronamientos = m_empadronamientos.leo(f, it.item, true);
    return items;
}

std::optional<ItemFactura> ItemsFactura::leo(int f, int i, bool con_valores)
{
    const auto fila = m_base.fila(
        {QStringLiteral("select * from D0000003 where factura=") + n(f), QStringLiteral("and item=") + n(i)});
    // No such line gives nullopt, and its registrations are not read.
    if (!fila) return std::nullopt;
    ItemFactura it = item_de(*fila);
    it.empadronamientos = m_empadronamientos.leo(f, i, con_valores);
    return it;
}

// Dispatched quantities in D0000005 are keyed by the invoice and by the line number in the orden
// column.
double ItemsFactura::doy_cant_desp(int f, int i)
{
    return m_base.un_real({QStringLiteral("select sum(cantidad) from D0000005 where factura=") + n(f) +
                           QStringLiteral(" and orden=") + n(i)});
}

// Remaining quantity is the line's quantity less what was dispatched, and its value is the stored
// line value in the same proportion. For example, quantity 10, value 500 and 4 dispatched give 6
// and 500 × 6 / 10 = 300. With a zero quantity the value is 0.
SaldoItem ItemsFactura::doy_saldos_del_item(int factura, int it)
{
    const auto f = m_base.fila({QStringLiteral("select * from D0000003 where factura=") + n(factura) +
                                QStringLiteral(" and item=") + n(it)});
    if (!f) return {};
    const double cantidad = f->real(QStringLiteral("cantidad"));
    const double valor = f->real(QStringLiteral("unitario"));
    SaldoItem s;
    s.cantidad = cantidad - doy_cant_desp(factura, it);
    s.valor = cantidad > 0 ? valor * s.cantidad / cantidad : 0;
    return s;
}

} // namespace records
