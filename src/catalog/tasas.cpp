/*
 * Answers rate queries from two in-memory tables loaded once in the constructor: DUA00092a for
 * rates by tax, and DUA00205 for exceptions. Every query scans the rows in table order and keeps
 * the first row that matches. A match needs the tax code, validity on the date (vigente on the
 * text from fecha_yyyymmdd) and, where the query asks, the taxable band and the regime. Row order
 * therefore decides between rows that overlap. ColTasas resolves the DUA00092a column positions by
 * name on each call, so the loops can work by position.
 */
#include "catalog/tasas.h"

#include "catalog/vigencia.h"

namespace catalog
{

namespace
{

// Column positions of DUA00092a in the lookup table.
struct ColTasas {
    explicit ColTasas(const data::TablaMemoria& d)
        : tributo(d.columna_de(QStringLiteral("tributo"))), fdesde(d.columna_de(QStringLiteral("fdesde"))),
          fhasta(d.columna_de(QStringLiteral("fhasta"))), desde(d.columna_de(QStringLiteral("desde"))),
          hasta(d.columna_de(QStringLiteral("hasta"))), tipo(d.columna_de(QStringLiteral("tipo"))),
          importe(d.columna_de(QStringLiteral("importe"))), minimo(d.columna_de(QStringLiteral("minimo"))),
          maximo(d.columna_de(QStringLiteral("maximo"))), reg(d.columna_de(QStringLiteral("reg"))),
          id(d.columna_de(QStringLiteral("id"))), anticipo(d.columna_de(QStringLiteral("anticipo")))
    {
    }
    int tributo, fdesde, fhasta, desde, hasta, tipo, importe, minimo, maximo, reg, id, anticipo;
};

bool de_tributo_vigente(const data::TablaMemoria& d, const ColTasas& c, int f, int tributo,
                        const QString& fecha)
{
    bool ok = false;
    // The ok flag must also be true, so a row whose tributo cell doesn't read as an integer is
    // skipped, whatever value entero returns for it.
    return d.entero(f, c.tributo, &ok) == tributo && ok &&
           vigente(d.texto(f, c.fdesde), d.texto(f, c.fhasta), fecha);
}

bool en_banda(const data::TablaMemoria& d, const ColTasas& c, int f, double imponible)
{
    // Both bounds are inclusive: with desde 0 and hasta 1000, an imponible of 1000 falls in the
    // band, and where two bands share a bound the earlier row wins.
    return d.real(f, c.desde) <= imponible && imponible <= d.real(f, c.hasta);
}

bool es_o_todos(const QString& valor, const QString& buscado, const QString& todos)
{
    return valor == buscado || valor == todos;
}

// The tributo codes scanned by tasa_IVA and tasa_anticipo (kIVA) and by tasa_guias_tto
// (kGuiasTto).
constexpr int kIVA = 24;
constexpr int kGuiasTto = 27;

} // namespace

Tasas::Tasas(data::Conexion* db) : bd(std::make_unique<data::Base>(db))
{
    data::TablasReferencia& ds = data::tablas_referencia();
    Data = ds.CreateDataSet(QStringLiteral("DUA00092a"), bd.get(), QString(), false, 0, QString(), QString());
    DataExcepciones =
        ds.CreateDataSet(QStringLiteral("DUA00205"), bd.get(), QString(), false, 0, QString(), QString());
}

Tasas::~Tasas() = default;

double Tasas::calculo_tasa(int tributo, double imponible, const QDate& fecha) const
{
    const data::TablaMemoria& d = *Data;
    const ColTasas c(d);
    const QString f8 = fecha_yyyymmdd(fecha);
    for (int f = 0; f < d.cuantas_filas(); ++f) {
        if (!de_tributo_vigente(d, c, f, tributo, f8) || !en_banda(d, c, f, imponible)) continue;
        const QString tipo = d.texto(f, c.tipo).trimmed();
        const double importe = d.real(f, c.importe);
        double r = 0.0;
        // F gives a fixed amount. P gives a percentage bounded by the row's minimo and maximo,
        // where 0 means no bound: importe 2 on imponible 50000 gives 1000, and a minimo of 1500
        // raises it to 1500. Any other tipo leaves r at 0.
        if (tipo == QLatin1String("F")) {
            r = importe;
        } else if (tipo == QLatin1String("P")) {
            r = imponible * importe / 100.0;
            const double minimo = d.real(f, c.minimo);
            const double maximo = d.real(f, c.maximo);
            if (minimo > 0 && r < minimo) r = minimo;
            if (maximo > 0 && r > maximo) r = maximo;
        }
        // A zero result does not end the search; the next matching row is tried. It can come from
        // a fixed amount of 0 or an unknown tipo.
        if (r != 0.0) return r;
    }
    return 0.0;
}

double Tasas::doy_tasa(int tributo, double imponible, const QDate& fecha, const QString& regimen,
                       QString& tipo, double& maximo, double& minimo) const
{
    // When no row matches, tipo stays "P", maximo and minimo keep the caller's values, and the
    // result is 0.
    tipo = QStringLiteral("P");
    const data::TablaMemoria& d = *Data;
    const ColTasas c(d);
    const QString f8 = fecha_yyyymmdd(fecha);
    for (int f = 0; f < d.cuantas_filas(); ++f) {
        // A row with regime "99" applies to every regime. Unlike calculo_tasa, this returns the
        // raw importe of the first match, even when it is 0, without applying it to imponible.
        if (!de_tributo_vigente(d, c, f, tributo, f8) || !en_banda(d, c, f, imponible) ||
            !es_o_todos(d.texto(f, c.reg).trimmed(), regimen, QStringLiteral("99")))
            continue;
        tipo = d.texto(f, c.tipo).trimmed();
        maximo = d.real(f, c.maximo);
        minimo = d.real(f, c.minimo);
        return d.real(f, c.importe);
    }
    return 0.0;
}

namespace
{

// The first row of the tax in force on the date (today when empty) that passes; -1 when none.
template <typename Pasa>
int primera_vigente(const data::TablaMemoria& d, int tributo, const QDate& fecha, Pasa pasa)
{
    const ColTasas c(d);
    const QString f8 = fecha_yyyymmdd(fecha_o_hoy(fecha));
    for (int f = 0; f < d.cuantas_filas(); ++f)
        if (de_tributo_vigente(d, c, f, tributo, f8) && pasa(c, f)) return f;
    return -1;
}

} // namespace

double Tasas::tasa_IVA(int tipo, const QDate& fecha) const
{
    const data::TablaMemoria& d = *Data;
    const int f = primera_vigente(d, kIVA, fecha, [&](const ColTasas& c, int f) {
        bool ok = false;
        // For VAT rows the id column holds the VAT type being asked for.
        return d.entero(f, c.id, &ok) == tipo && ok;
    });
    return d.real(f, ColTasas(d).importe);
}

double Tasas::tasa_guias_tto(const QDate& fecha) const
{
    const data::TablaMemoria& d = *Data;
    const int f = primera_vigente(d, kGuiasTto, fecha, [](const ColTasas&, int) { return true; });
    return d.real(f, ColTasas(d).importe);
}

double Tasas::tasa_anticipo(double tasa_iva, const QDate& fecha) const
{
    const data::TablaMemoria& d = *Data;
    const int f = primera_vigente(d, kIVA, fecha,
                                  [&](const ColTasas& c, int f) { return d.real(f, c.importe) == tasa_iva; });
    return d.real(f, ColTasas(d).anticipo);
}

double Tasas::doy_tasa_excepcion(int tributo, const QDate& fecha, const QString& regimen, int cod_depo,
                                 int cod_transporte) const
{
    const data::TablaMemoria& d = *DataExcepciones;
    const int ct = d.columna_de(QStringLiteral("cod_tributo"));
    const int cd = d.columna_de(QStringLiteral("desde"));
    const int ch = d.columna_de(QStringLiteral("hasta"));
    const int cr = d.columna_de(QStringLiteral("regimen"));
    const int cdep = d.columna_de(QStringLiteral("deposito"));
    const int ctr = d.columna_de(QStringLiteral("transporte"));
    const int cv = d.columna_de(QStringLiteral("valor"));
    const QString f8 = fecha_yyyymmdd(fecha);
    // A value of 9999 in deposito or transporte matches any code; a cell that isn't an integer
    // matches none.
    auto es_o_9999 = [&](int f, int col, int buscado) {
        bool ok = false;
        const int v = d.entero(f, col, &ok);
        return ok && (v == buscado || v == 9999);
    };
    for (int f = 0; f < d.cuantas_filas(); ++f) {
        bool ok = false;
        // Every condition must hold. For example, a row with regime "99", deposito 9999 and
        // transporte 3 applies to any regime and warehouse, but only to transport 3.
        if (d.entero(f, ct, &ok) != tributo || !ok || !vigente(d.texto(f, cd), d.texto(f, ch), f8) ||
            !es_o_todos(d.texto(f, cr).trimmed(), regimen, QStringLiteral("99")) ||
            !es_o_9999(f, cdep, cod_depo) || !es_o_9999(f, ctr, cod_transporte))
            continue;
        return d.real(f, cv);
    }
    return 0.0;
}

} // namespace catalog
