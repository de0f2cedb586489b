#include "records/items_factura.h"

#include "data/numeros.h"
#include "data/sentencias.h"
#include "data/transaccion.h"

namespace records
{

using data::abro;
using data::Consulta;
using data::ejecuto;
using data::ejecuto_si_puedo;
using data::n;

void ItemFactura::actualizo()
{
    Consulta c(m_db, true);
    auto e = [](int v) { return n(v) + QLatin1Char(','); };
    auto q = [&](const QString& s) { return c.StrQuoted(s) + QLatin1Char(','); };
    ejecuto(c, {QStringLiteral("update D0000003 set"), QStringLiteral("ano_manif=") + e(ano_manif),
                QStringLiteral("ad_carga=") + e(ad_carga), QStringLiteral("doc_carga=") + e(doc_carga),
                QStringLiteral("regim_carga=") + e(regim_carga),
                QStringLiteral("num_doc=") + Consulta::FloatToStr(num_doc) + QLatin1Char(','),
                QStringLiteral("conoc=") + q(conoc), QStringLiteral("tipo_manif=") + q(tipo_manif),
                QStringLiteral("nro_manif=") + q(nro_manif), QStringLiteral("fecha=") + q(fecha),
                QStringLiteral("nro_conoc=") + q(nro_conoc), QStringLiteral("linea=") + q(linea),
                QStringLiteral("depo=") + q(depo), QStringLiteral("dep_entr=") + q(dep_entr),
                QStringLiteral("tipo_trans=") + q(n(tipo_trans)), QStringLiteral("nro_stock=") + q(nro_stock),
                QStringLiteral("ano_mov=") + n(ano_mov),
                QStringLiteral("where factura=") + n(factura) + QStringLiteral(" and "),
                QStringLiteral("item=") + n(item_)});
}

ItemsFactura::ItemsFactura(data::Conexion* db)
    : m_db(db), cons(std::make_unique<Consulta>(db, true)), cons1(std::make_unique<Consulta>(db, true))
{
    Consulta& c = *cons;
    const QSet<QString> columnas = data::columnas_de(c, QStringLiteral("D0000003"));
    data::agrego_columnas(c, QStringLiteral("D0000003"), columnas, {{"acuerdo", "integer"}});
    if (!columnas.contains(QStringLiteral("pesoneto"))) {
        ejecuto_si_puedo(c, {QStringLiteral("alter table D0000003 add pesoneto float")});
        ejecuto_si_puedo(c, {QStringLiteral("alter table D0000003 add pesobruto float")});
        ejecuto_si_puedo(c, {QStringLiteral("update D0000003 set pesoneto=0, pesobruto=0 where 1 = 1")});
    }
    // Registration keys are taken by inserting the next free one; only a unique key makes two
    // programs that compute the same key take different ones.
    ejecuto_si_puedo(
        c, {data::creacion_de_indice(c.motor(), QStringLiteral("DUA00084PX on DUA00084 (codigo)"), true)});
    c.Close();
}

ItemsFactura::~ItemsFactura() = default;

ItemFactura* ItemsFactura::add()
{
    m_items.push_back(std::make_unique<ItemFactura>(m_db));
    return m_items.back().get();
}

ItemFactura* ItemsFactura::insert(int i)
{
    i = qBound(0, i, Count());
    auto it = m_items.insert(m_items.begin() + i, std::make_unique<ItemFactura>(m_db));
    return it->get();
}

void ItemsFactura::salvo(int cod, const Avance& avance)
{
    data::Transaccion transaccion(m_db);
    Consulta& c = *cons;
    if (avance) avance(0);
    ejecuto(c, {QStringLiteral("delete from D0000003 where factura=") + n(cod)});
    const int total = Count();
    for (int k = 0; k < total; ++k) {
        ItemFactura& it = *m_items[size_t(k)];
        const int nro = k + 1;
        ejecuto(c, {QStringLiteral("insert into D0000003 (factura,item) values("), n(cod) + QLatin1Char(','),
                    n(nro) + QLatin1Char(')')});
        it.items = it.items.left(40);
        const QVector<data::ColumnaSql> cols = columnas_sql(it, c);
        QStringList l{QStringLiteral("update D0000003 set")};
        for (qsizetype k = 0; k < cols.size(); ++k)
            l << cols[k].columna + QLatin1Char('=') + cols[k].valor +
                     (k + 1 < cols.size() ? QStringLiteral(",") : QString());
        l << QStringLiteral("where factura=") + n(cod) << QStringLiteral("and item=") + n(nro);
        ejecuto(c, l);
        it.lista_empad->salvo(cod, nro);
        if (avance) avance(int(double(nro) / total * 100));
    }
    borro_empadronamientos_sobrantes(cod, total);
    transaccion.confirmo();
}

void ItemsFactura::borro_empadronamientos_sobrantes(int cod, int total)
{
    Consulta& c = *cons;
    // Registrations of lines the invoice no longer has would be picked up by a later line of
    // that number.
    ejecuto(c, {QStringLiteral(
                    "delete from DUA00080 where empad in (select codigo from DUA00084 where factura=") +
                n(cod) + QStringLiteral(" and item>") + n(total) + QLatin1Char(')')});
    ejecuto(c, {QStringLiteral("delete from DUA00084 where factura=") + n(cod) +
                QStringLiteral(" and item>") + n(total)});
    c.Close();
}

QVector<data::ColumnaSql> ItemsFactura::columnas_sql(const ItemFactura& it, const Consulta& c)
{
    auto r = [](double v) { return Consulta::FloatToStr(v); };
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
            {QStringLiteral("conoc"), c.StrQuoted(it.conoc)},
            {QStringLiteral("tipo_manif"), c.StrQuoted(it.tipo_manif)},
            {QStringLiteral("nro_manif"), c.StrQuoted(it.nro_manif)},
            {QStringLiteral("fecha"), c.StrQuoted(it.fecha)},
            {QStringLiteral("nro_conoc"), c.StrQuoted(it.nro_conoc)},
            {QStringLiteral("linea"), c.StrQuoted(it.linea)},
            {QStringLiteral("depo"), c.StrQuoted(it.depo)},
            {QStringLiteral("nro_stock"), c.StrQuoted(it.nro_stock)},
            {QStringLiteral("tipo_trans"), c.StrQuoted(n(it.tipo_trans))},
            {QStringLiteral("dep_entr"), c.StrQuoted(it.dep_entr)},
            {QStringLiteral("items"), c.StrQuoted(it.items)},
            {QStringLiteral("ano_mov"), n(it.ano_mov)}};
}

bool ItemsFactura::salvo_en_bloque(int cod, const Avance& avance, int por_sentencia)
{
    for (const auto& it : m_items)
        if (it->lista_empad->Count() > 0) return false;
    data::Transaccion transaccion(m_db);
    Consulta& c = *cons;
    if (avance) avance(0);
    ejecuto(c, {QStringLiteral("delete from D0000003 where factura=") + n(cod)});
    const int total = Count();
    QStringList columnas{QStringLiteral("factura"), QStringLiteral("item")};
    QVector<QStringList> filas;
    filas.reserve(total);
    for (int k = 0; k < total; ++k) {
        ItemFactura& it = *m_items[size_t(k)];
        it.items = it.items.left(40);
        const QVector<data::ColumnaSql> cols = columnas_sql(it, c);
        QStringList f{n(cod), n(k + 1)};
        for (const data::ColumnaSql& col : cols) {
            if (k == 0) columnas << col.columna;
            f << col.valor;
        }
        filas << f;
    }
    data::inserto_filas(c, QStringLiteral("D0000003"), columnas, filas, por_sentencia);
    // What each line's empty registration list deletes one line at a time.
    if (total > 0)
        ejecuto(c, {QStringLiteral("delete from DUA00084 where factura=") + n(cod) +
                    QStringLiteral(" and item>=1 and item<=") + n(total)});
    borro_empadronamientos_sobrantes(cod, total);
    if (avance) avance(100);
    transaccion.confirmo();
    return true;
}

void ItemsFactura::leo_item(ItemFactura& it)
{
    const Consulta& c = *cons;
    auto s = [&](const char* f) { return c.FieldByName(QLatin1String(f)).AsString(); };
    auto i = [&](const char* f) { return c.FieldByName(QLatin1String(f)).AsInteger(); };
    auto r = [&](const char* f) { return c.FieldByName(QLatin1String(f)).AsFloat(); };
    it.factura = i("factura");
    it.item_ = i("item");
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
}

void ItemsFactura::cargo(int f, const Avance& avance, bool borrar_items)
{
    if (borrar_items) Clear();
    int total = 0;
    if (avance) {
        abro(*cons, {QStringLiteral("select count(*) from D0000003 where factura=") + n(f)});
        total = cons->Fields(0).AsInteger();
        avance(0);
    }
    // Registrations are read after the lines: their collection runs its own statements.
    std::vector<ItemFactura*> leidos;
    abro(*cons,
         {QStringLiteral("select * from D0000003 where factura=") + n(f) + QStringLiteral(" order by item")});
    while (!cons->Eof()) {
        ItemFactura* it = add();
        leo_item(*it);
        leidos.push_back(it);
        if (avance && total > 0) avance(int(double(leidos.size()) / total * 100));
        cons->Next();
    }
    cons->Close();
    for (ItemFactura* it : leidos)
        it->lista_empad->cargo(f, it->item_, true);
}

std::unique_ptr<ItemFactura> ItemsFactura::cargo_item(int f, int i, bool cargar_valores_empad)
{
    if (!abro(*cons, {QStringLiteral("select * from D0000003 where factura=") + n(f),
                      QStringLiteral("and item=") + n(i)})) {
        cons->Close();
        return nullptr;
    }
    auto it = std::make_unique<ItemFactura>(m_db);
    leo_item(*it);
    cons->Close();
    it->lista_empad->cargo(f, i, cargar_valores_empad);
    return it;
}

double ItemsFactura::doy_cant_desp(int f, int i)
{
    abro(*cons, {QStringLiteral("select sum(cantidad) from D0000005 where factura=") + n(f) +
                 QStringLiteral(" and orden=") + n(i)});
    const double v = cons->Fields(0).AsFloat();
    cons->Close();
    return v;
}

void ItemsFactura::doy_saldos_del_item(int factura, int it, double& saldo_cant, double& saldo_valor)
{
    saldo_cant = 0;
    saldo_valor = 0;
    if (!abro(*cons, {QStringLiteral("select * from D0000003 where factura=") + n(factura) +
                      QStringLiteral(" and item=") + n(it)})) {
        cons->Close();
        return;
    }
    const double cantidad = cons->FieldByName(QStringLiteral("cantidad")).AsFloat();
    const double valor = cons->FieldByName(QStringLiteral("unitario")).AsFloat();
    cons->Close();
    saldo_cant = cantidad - doy_cant_desp(factura, it);
    saldo_valor = cantidad > 0 ? valor * saldo_cant / cantidad : 0;
}

} // namespace records
