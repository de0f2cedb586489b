#include "records/factura.h"

#include "data/sentencias.h"
#include "data/transaccion.h"

#include <vector>

namespace records
{

using data::abro;
using data::Consulta;
using data::ejecuto;
using data::ejecuto_si_puedo;
using data::ErrorBaseDatos;
using data::hay_filas;
using data::lleno_lista;
using data::n;
using data::un_entero;
using data::un_real;
using data::un_texto;

Factura::Factura(data::Conexion* db)
    : cons1(std::make_unique<Consulta>(db, true)), cons(std::make_unique<Consulta>(db, true)),
      items(std::make_unique<records::ItemsFactura>(db)),
      certificados(std::make_unique<CertificadosFactura>(db))
{
    Consulta& c = *cons;
    // The columns of each table read once: a probe per column costs a round trip each at start-up.
    const QSet<QString> columnas = data::columnas_de(c, QStringLiteral("D0000002"));
    data::agrego_columnas(c, QStringLiteral("D0000002"), columnas,
                          {{"monto_d", "float"},
                           {"tipo_dna", "varchar(4)"},
                           {"destinotto", "varchar(200)"},
                           {"ordinal", "integer"}});
    const auto hay_certificados = [&] {
        return data::columnas_de(c, QStringLiteral("DUA00189")).contains(QStringLiteral("factura"));
    };
    if (!hay_certificados()) {
        try {
            ejecuto(c, {QStringLiteral("CREATE TABLE DUA00189 ("), QStringLiteral("factura integer,"),
                        QStringLiteral("orden integer,"), QStringLiteral("CERT VARCHAR(4),"),
                        QStringLiteral("VENC VARCHAR(10),"), QStringLiteral("NUMERO VARCHAR(25),"),
                        QStringLiteral("IMAGEN VARCHAR(50),"), QStringLiteral("SERIE INTEGER,"),
                        QStringLiteral("CANTIDAD ") + c.DoubleDef() + QLatin1Char(','),
                        QStringLiteral("PESO ") + c.DoubleDef() + QLatin1Char(','),
                        QStringLiteral("VALOR ") + c.DoubleDef() + QLatin1Char(','),
                        QStringLiteral("TIPOREG VARCHAR(1))")});
        } catch (const ErrorBaseDatos&) {
            // Another program starting at the same time may have created it first.
            if (!hay_certificados()) throw;
        }
    }
    c.Close();
    inicializo();
}

Factura::~Factura() = default;

void Factura::inicializo()
{
    codigo = proveedor = plaz_credi = moneda = pago = financia = MSDOCGRLID = Ordinal = 0;
    porc_credi = gastos = seguro = flete = monto_d = 0;
    for (double* v :
         {&vcomisi, &vcorret, &venv_embal, &incorpo, &herram, &consum, &pres_biser, &pago_indir, &vder_licen,
          &prod_reven, &vgas_carde, &vgas_eposi, &vint_deven, &votr_gasto, &vasi_tecni, &vder_aduan})
        *v = 0;
    for (QString* s : {&numero, &condicion, &condicion_dna, &lugar, &imagenrade, &hashrade, &destinotto})
        s->clear();
    metval = 1;
    proforma = false;
    saldo = true;
    fecha = QDateTime(QDate::currentDate(), QTime(0, 0));
    items->Clear();
    certificados->Clear();
}

int Factura::doy_codigo(int prov, const QString& num, int cod_a_validar)
{
    QStringList l{QStringLiteral("select codigo from D0000002 where proveedor=") + n(prov),
                  QStringLiteral("and numero=") + cons->StrQuoted(num)};
    if (cod_a_validar > 0) l << QStringLiteral("and codigo<>") + n(cod_a_validar);
    return un_entero(*cons, l, QStringLiteral("codigo"));
}

void Factura::escribo_cabezal(bool completo)
{
    Consulta& c = *cons;
    if (!abro(c, {QStringLiteral("select numero from D0000002 where codigo=") + n(codigo)})) {
        const int otra = doy_codigo(proveedor, numero, 0);
        if (otra > 0)
            throw ErrorBaseDatos(
                QStringLiteral("La factura %1 del proveedor %2 ya esta ingresada (codigo %3)")
                    .arg(numero, QString::number(proveedor), QString::number(otra)));
        ejecuto(c, {QStringLiteral("insert into D0000002 (numero,proveedor) values ("),
                    c.StrQuoted(numero) + QLatin1Char(','), n(proveedor) + QLatin1Char(')')});
        metval = 1;
        if (!completo) {
            plaz_credi = 0;
            porc_credi = 0;
            for (double* v : {&vcomisi, &vcorret, &venv_embal, &incorpo, &herram, &consum, &pres_biser,
                              &pago_indir, &vder_licen, &prod_reven, &vgas_carde, &vgas_eposi, &vint_deven,
                              &votr_gasto, &vasi_tecni, &vder_aduan})
                *v = 0;
        }
        // Read back by number and supplier: a second row means another program entered the same
        // invoice meanwhile, and the first row may be that one.
        int hallado = 0;
        bool unico = false;
        if (abro(c, {QStringLiteral("select codigo from D0000002 where numero=") + c.StrQuoted(numero) +
                         QStringLiteral(" and "),
                     QStringLiteral("proveedor=") + n(proveedor)})) {
            hallado = c.FieldByName(QStringLiteral("codigo")).AsInteger();
            c.Next();
            unico = c.Eof();
        }
        c.Close();
        if (!unico || hallado == 0)
            throw ErrorBaseDatos(
                QStringLiteral("La factura %1 del proveedor %2 no se pudo identificar despues de ingresarla")
                    .arg(numero, QString::number(proveedor)));
        codigo = hallado;
    }
    auto q = [&](const QString& s) { return c.StrQuoted(s) + QLatin1Char(','); };
    auto r = [](double v) { return Consulta::FloatToStr(v) + QLatin1Char(','); };
    auto e = [](int v) { return n(v) + QLatin1Char(','); };
    auto tf = [](bool b) { return QLatin1String(b ? "'T'," : "'F',"); };
    QStringList l{QStringLiteral("update D0000002 set numero=") + q(numero),
                  QStringLiteral("proveedor=") + e(proveedor),
                  QStringLiteral("fecha=") + c.fecha_sql(fecha) + QLatin1Char(','),
                  QStringLiteral("condicion=") + q(condicion),
                  QStringLiteral("condicion_dna=") + q(condicion_dna),
                  QStringLiteral("saldo=") + tf(saldo),
                  QStringLiteral("pago=") + e(pago),
                  QStringLiteral("lugar=") + q(lugar),
                  QStringLiteral("gastos=") + r(gastos),
                  QStringLiteral("flete=") + r(flete)};
    if (completo)
        l << QStringLiteral("monto_d=") + r(monto_d) << QStringLiteral("seguro=") + r(seguro);
    else
        l << QStringLiteral("seguro=") + r(seguro) << QStringLiteral("monto_d=") + r(monto_d);
    l << QStringLiteral("tipoval=") + e(metval) << QStringLiteral("plaz_credi=") + e(plaz_credi)
      << QStringLiteral("porc_credi=") + r(porc_credi) << QStringLiteral("proforma=") + tf(proforma)
      << QStringLiteral("financia=") + e(financia);
    const std::pair<const char*, double> valoracion[] = {
        {"vcomisi", vcomisi},       {"vcorret", vcorret},       {"venv_embal", venv_embal},
        {"incorpo", incorpo},       {"herram", herram},         {"consum", consum},
        {"pres_biser", pres_biser}, {"pago_indir", pago_indir}, {"vder_licen", vder_licen},
        {"prod_reven", prod_reven}, {"vgas_carde", vgas_carde}, {"vgas_eposi", vgas_eposi},
        {"vint_deven", vint_deven}, {"votr_gasto", votr_gasto}, {"vasi_tecni", vasi_tecni},
        {"vder_aduan", vder_aduan}};
    for (const auto& [columna, valor] : valoracion)
        l << QLatin1String(columna) + QLatin1Char('=') + r(valor);
    l << QStringLiteral("imagenrade=") + q(imagenrade) << QStringLiteral("destinotto=") + q(destinotto)
      << QStringLiteral("hashrade=") + q(hashrade) << QStringLiteral("MSDOCGRLID=") + e(MSDOCGRLID);
    if (completo) l << QStringLiteral("ordinal=") + e(Ordinal);
    l << QStringLiteral("moneda=") + n(moneda);
    l << (completo ? QStringLiteral("where codigo=") : QStringLiteral(" where codigo=")) + n(codigo);
    ejecuto(c, l);
}

void Factura::salvo(const Avance& avance)
{
    data::Transaccion transaccion(cons->Database());
    escribo_cabezal(true);
    items->salvo(codigo, avance);
    certificados->Salvo(codigo);
    transaccion.confirmo();
}

void Factura::salvo_en_bloque(const Avance& avance, int por_sentencia)
{
    data::Transaccion transaccion(cons->Database());
    escribo_cabezal(true);
    if (!items->salvo_en_bloque(codigo, avance, por_sentencia)) items->salvo(codigo, avance);
    certificados->Salvo(codigo);
    transaccion.confirmo();
}

void Factura::salvo_cabezal()
{
    data::Transaccion transaccion(cons->Database());
    escribo_cabezal(false);
    transaccion.confirmo();
}

void Factura::leo_cabezal()
{
    const Consulta& c = *cons;
    auto s = [&](const char* f) { return c.FieldByName(QLatin1String(f)).AsString(); };
    auto i = [&](const char* f) { return c.FieldByName(QLatin1String(f)).AsInteger(); };
    auto r = [&](const char* f) { return c.FieldByName(QLatin1String(f)).AsFloat(); };
    auto t = [&](const char* f) { return s(f).trimmed().toUpper() == QLatin1String("T"); };
    codigo = i("codigo");
    proveedor = i("proveedor");
    numero = s("numero");
    metval = i("tipoval");
    plaz_credi = i("plaz_credi");
    porc_credi = r("porc_credi");
    proforma = t("proforma");
    moneda = i("moneda");
    condicion = s("condicion");
    // Read as well, so that a header loaded and saved again keeps it.
    condicion_dna = s("condicion_dna");
    fecha = c.FieldByName(QStringLiteral("fecha")).AsDateTime();
    lugar = s("lugar");
    pago = i("pago");
    saldo = t("saldo");
    gastos = r("gastos");
    seguro = r("seguro");
    flete = r("flete");
    monto_d = r("monto_d");
    imagenrade = s("imagenrade");
    hashrade = s("hashrade");
    MSDOCGRLID = i("MSDOCGRLID");
    financia = i("financia");
    vcomisi = r("vcomisi");
    vcorret = r("vcorret");
    venv_embal = r("venv_embal");
    incorpo = r("incorpo");
    herram = r("herram");
    consum = r("consum");
    pres_biser = r("pres_biser");
    pago_indir = r("pago_indir");
    vder_licen = r("vder_licen");
    prod_reven = r("prod_reven");
    vgas_carde = r("vgas_carde");
    vgas_eposi = r("vgas_eposi");
    vint_deven = r("vint_deven");
    votr_gasto = r("votr_gasto");
    vasi_tecni = r("vasi_tecni");
    vder_aduan = r("vder_aduan");
    destinotto = s("destinotto");
    Tipo_Dna = s("tipo_dna");
    Ordinal = i("ordinal");
}

bool Factura::cargo_cabezal(int cod)
{
    inicializo();
    const bool hay = abro(*cons, {QStringLiteral("select * from D0000002 where codigo=") + n(cod)});
    if (hay) leo_cabezal();
    cons->Close();
    return hay;
}

bool Factura::cargo(int cod, bool /*consulta: the lines always come with their registration values*/,
                    const Avance& avance)
{
    if (avance) avance(0);
    const bool hay = cargo_cabezal(cod);
    if (hay) {
        items->cargo(cod, avance, true);
        certificados->cargo(cod);
    }
    return hay;
}

QString Factura::columna_de_factura(const QString& campo, int cod)
{
    return un_texto(
        *cons, {QStringLiteral("select ") + campo + QStringLiteral(" from D0000002 where codigo=") + n(cod)},
        campo);
}

double Factura::doy_total_items(int cod)
{
    abro(*cons,
         {QStringLiteral("select sum(unitario),sum(a_incluir),sum(a_deducir) from D0000003 where factura=") +
          n(cod)});
    const double v = cons->Fields(0).AsFloat() + cons->Fields(1).AsFloat() - cons->Fields(2).AsFloat();
    cons->Close();
    return v;
}

double Factura::doy_total(int cod)
{
    double v = doy_total_items(cod);
    if (abro(*cons, {QStringLiteral("select flete,seguro,gastos from D0000002 where codigo=") + n(cod)}))
        v += cons->Fields(0).AsFloat() + cons->Fields(1).AsFloat() + cons->Fields(2).AsFloat();
    cons->Close();
    return v;
}

double Factura::doy_total_cantidad(int cod)
{
    return un_real(*cons, {QStringLiteral("select sum(cantidad) from D0000003 where factura=") + n(cod)}, 0);
}

QString Factura::doy_numero(int cod)
{
    return columna_de_factura(QStringLiteral("numero"), cod);
}

QDateTime Factura::doy_fecha_factura(int cod)
{
    const QDateTime v = abro(*cons, {QStringLiteral("select fecha from D0000002 where codigo=") + n(cod)})
                            ? cons->FieldByName(QStringLiteral("fecha")).AsDateTime()
                            : data::fecha_cero();
    cons->Close();
    return v;
}

int Factura::doy_codigo_proveedor(int cod)
{
    return int(un_real(*cons, {QStringLiteral("select proveedor from D0000002 where codigo=") + n(cod)}, 0));
}

QString Factura::doy_NroRade(int cod)
{
    return columna_de_factura(QStringLiteral("imagenrade"), cod);
}

QString Factura::doy_condicion(int cod)
{
    return columna_de_factura(QStringLiteral("condicion"), cod);
}

int Factura::doy_moneda(int cod)
{
    return int(un_real(*cons, {QStringLiteral("select moneda from D0000002 where codigo=") + n(cod)}, 0));
}

bool Factura::tiene_dec_valor(int cod)
{
    return columna_de_factura(QStringLiteral("condicion_dna"), cod) == QLatin1String("VAL");
}

bool Factura::es_proforma(int cod)
{
    const bool v =
        abro(*cons,
             {QStringLiteral("select proforma from D0000002"), QStringLiteral("where codigo=") + n(cod)}) &&
        cons->FieldByName(QStringLiteral("proforma")).AsString().trimmed().toUpper() == QLatin1String("T");
    cons->Close();
    return v;
}

void Factura::bajo_factura(int cod)
{
    data::Transaccion transaccion(cons->Database());
    ejecuto(*cons, {QStringLiteral("delete from D0000002 where codigo=") + n(cod)});
    ejecuto(*cons, {QStringLiteral("delete from D0000003 where factura=") + n(cod)});
    transaccion.confirmo();
}

void Factura::bajo_items()
{
    items->Clear();
}

void Factura::marco_saldo(int cod, bool sald)
{
    ejecuto(*cons,
            {QStringLiteral("update D0000002 set saldo=") + cons->StrQuoted(QLatin1String(sald ? "T" : "F")) +
             QStringLiteral(" where codigo=") + n(cod)});
}

void Factura::seteo_tipo_dna(int cf, const QString& tipoDna)
{
    ejecuto(*cons,
            {QStringLiteral("update D0000002 set "), QStringLiteral("tipo_Dna=") + cons->StrQuoted(tipoDna),
             QStringLiteral("where codigo=") + n(cf)});
}

void Factura::actualizar_saldo(int cf, int pos, const Avance& avance)
{
    const double facturado = un_real(
        *cons,
        {QStringLiteral("select sum(cantidad) from D0000003"), QStringLiteral(" where factura=") + n(cf)}, 0);
    const double despachado = un_real(
        *cons,
        {QStringLiteral("select sum(cantidad) from D0000005"), QStringLiteral(" where factura=") + n(cf)}, 0);
    ejecuto(*cons, {QStringLiteral("update D0000002"),
                    QStringLiteral("set saldo=") +
                        cons->StrQuoted(QLatin1String(despachado >= facturado ? "F" : "T")),
                    QStringLiteral("where codigo=") + n(cf)});
    cons->Close();
    if (avance) avance(pos);
}

void Factura::actualizo_saldos(const QStringList& lineas, const Avance& avance)
{
    std::vector<int> codigos;
    abro(*cons1, lineas);
    while (!cons1->Eof()) {
        codigos.push_back(cons1->FieldByName(QStringLiteral("codigo")).AsInteger());
        cons1->Next();
    }
    cons1->Close();
    for (size_t i = 0; i < codigos.size(); ++i)
        actualizar_saldo(codigos[i], int(double(i + 1) / double(codigos.size()) * 100), avance);
}

void Factura::actualizar_todos_los_saldos(const Avance& avance)
{
    actualizo_saldos({QStringLiteral("select codigo from D0000002")}, avance);
}

void Factura::actualizar_por_proveedor(int cp, const Avance& avance)
{
    actualizo_saldos(
        {QStringLiteral("select codigo from D0000002"), QStringLiteral("where proveedor=") + n(cp)}, avance);
}

void Factura::cargo_combo(data::Lista& combo, int prov, bool sin_afectar)
{
    combo.Clear();
    QStringList l{QStringLiteral("select numero,codigo from D0000002 where proveedor=") + n(prov)};
    if (sin_afectar) l << QStringLiteral("and saldo='T'");
    l << QStringLiteral("order by fecha desc");
    lleno_lista(*cons, l, combo, QStringLiteral("numero"), data::Columna(QStringLiteral("codigo")));
}

double Factura::doy_cant_total_item(int cf, int it)
{
    return un_real(*cons,
                   {QStringLiteral("select cantidad from D0000003 where factura=") + n(cf),
                    QStringLiteral(" and item=") + n(it)},
                   0);
}

int Factura::doy_Mercaderia_del_item(int cf, int it)
{
    return int(un_real(*cons,
                       {QStringLiteral("select mercaderia from D0000003 where factura=") + n(cf),
                        QStringLiteral(" and item=") + n(it)},
                       0));
}

int Factura::doy_pais_origen(int cf, int it)
{
    return int(un_real(*cons,
                       {QStringLiteral("select origen from D0000003 where factura=") + n(cf),
                        QStringLiteral(" and item=") + n(it)},
                       0));
}

double Factura::doy_valor_unitario_item(int cf, int it)
{
    double v = 0;
    if (abro(*cons,
             {QStringLiteral("select unitario,a_incluir,a_deducir,cantidad from D0000003 where factura=") +
                  n(cf),
              QStringLiteral(" and item=") + n(it)})) {
        const Consulta& c = *cons;
        v = c.Fields(0).AsFloat() + c.Fields(1).AsFloat() - c.Fields(2).AsFloat();
        const double cantidad = c.Fields(3).AsFloat();
        if (cantidad > 0) v /= cantidad;
    }
    cons->Close();
    return v;
}

double Factura::doy_cant_saldo_item(const QString& operacion, int cf, int it)
{
    const double total = doy_cant_total_item(cf, it);
    return total - un_real(*cons,
                           {QStringLiteral("select sum(cantidad) from D0000005 where factura=") + n(cf),
                            QStringLiteral(" and orden=") + n(it),
                            QStringLiteral(" and operacion<>") + cons->StrQuoted(operacion)},
                           0);
}

bool Factura::tiene_facturas_afectadas(int cod_prov)
{
    return hay_filas(*cons, {QStringLiteral("select * from D0000005 a, D0000002 f"),
                             QStringLiteral("where f.proveedor=") + n(cod_prov),
                             QStringLiteral("and f.codigo=a.factura")});
}

bool Factura::factura_parcializada(int cf)
{
    const QString f = n(cf);
    bool v = abro(
        *cons, {QStringLiteral("select i.item from D0000003 i where i.factura=") + f,
                QStringLiteral("and not exists (select a.orden from D0000005 a where a.factura=i.factura and "
                               "a.orden=i.item)")});
    if (!v)
        v = abro(*cons,
                 {QStringLiteral("select i.item from D0000003 i, D0000005 a where i.factura=") + f,
                  QStringLiteral("and a.factura=i.factura and a.orden=i.item and a.cantidad<>i.cantidad")});
    if (!v)
        v = un_real(*cons,
                    {QStringLiteral("select count(distinct operacion) from D0000005 where factura=") + f},
                    0) > 1;
    cons->Close();
    return v;
}

void Factura::listo_facXprov(int cod, data::Filas& lista, int mon, const QDateTime& desde,
                             const QDateTime& hasta, const std::function<QString(int)>& nombre_moneda)
{
    lista.Clear();
    QStringList l{QStringLiteral("select codigo, numero, fecha, moneda from D0000002"),
                  QStringLiteral("where proveedor=") + n(cod)};
    if (mon > 0) l << QStringLiteral(" and moneda=") + n(mon);
    l << QStringLiteral(" and fecha>=") + cons->fecha_sql(desde)
      << QStringLiteral(" and fecha<=") + cons->fecha_sql(hasta) << QStringLiteral("order by fecha");
    struct Fila {
        int codigo;
        QString numero;
        QDateTime fecha;
        int moneda;
    };
    std::vector<Fila> filas;
    abro(*cons, l);
    while (!cons->Eof()) {
        filas.push_back({cons->FieldByName(QStringLiteral("codigo")).AsInteger(),
                         cons->FieldByName(QStringLiteral("numero")).AsString(),
                         cons->FieldByName(QStringLiteral("fecha")).AsDateTime(),
                         cons->FieldByName(QStringLiteral("moneda")).AsInteger()});
        cons->Next();
    }
    cons->Close();
    for (const Fila& f : filas)
        lista.Add({f.numero, f.fecha.toString(QStringLiteral("dd/MM/yyyy")),
                   nombre_moneda ? nombre_moneda(f.moneda) : n(f.moneda),
                   QString::number(doy_total(f.codigo), 'f', 2)},
                  f.codigo);
}

} // namespace records
