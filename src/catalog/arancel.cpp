/*
 * Answers tariff look-ups against DUA00050, its rate exceptions in DUA00187 and the substitute
 * agreements in DUA00213, each query limited to rows in force on the given date. cargo reads one
 * position's row and sets the public duty fields. It calls consulares for the two consular rates
 * and desglose for the surcharge split. consulares gives what excepcion_de_tasa, with
 * Acuerdo_sustituto, answers for each zone, but in two queries. It falls back to those calls
 * whenever the rows it read could be picked differently by the single-row look-ups.
 */
#include "catalog/arancel.h"

#include "data/fechas.h"
#include "data/numeros.h"

#include <QHash>
#include <QVector>

namespace catalog
{

Arancel::Arancel(data::Conexion* db) : bd(db) {}

bool Arancel::esta_posicion(const QString& posicion, const QDate& fecha)
{
    if (posicion.contains(QLatin1Char(' '))) return true;
    return bd.hay_filas(
        QStringList{QStringLiteral("select cnan from DUA00050 where cnan=") + bd.cito(posicion)}
        << data::lineas_vigencia(fecha));
}

// There is no date condition here: the first row in descending desde order is the latest. A date
// text that does not parse as yyyyMMdd yields an invalid QDate, and the result is still true.
bool Arancel::ultima_vigencia(const QString& posicion, QDate& desde, QDate& hasta)
{
    const auto f =
        bd.fila({QStringLiteral("select desde, hasta from DUA00050 where cnan=") + bd.cito(posicion),
                 QStringLiteral("order by desde desc")});
    if (!f) return false;
    desde = QDate::fromString(f->texto("desde").trimmed(), QStringLiteral("yyyyMMdd"));
    hasta = QDate::fromString(f->texto("hasta").trimmed(), QStringLiteral("yyyyMMdd"));
    return true;
}

bool Arancel::cargo(const QString& posicion, const QString& apertura, const QDate& fecha)
{
    QStringList sql{QStringLiteral("select * from DUA00050 where cnan=") + bd.cito(posicion)};
    if (!apertura.isEmpty()) sql << QStringLiteral("and tnan=") + bd.cito(apertura);
    sql << data::lineas_vigencia(fecha) << QStringLiteral("order by desde desc");
    const auto f = bd.fila(sql);
    if (!f) return false;
    // Everything is read before any field changes, so that a failing exception look-up leaves
    // the last loaded position whole.
    const double ez = f->real("vtga_ez");
    const double iz = f->real("vtga_iz");
    const double vaec = f->real("vaec");
    const QString tbki = f->texto("tbki");
    const double consular = f->real("consular");
    const int unidad = f->entero("uvf");
    // Both zones start from the row's own consular rate, and consulares replaces each with the
    // exception it finds.
    double c_iz = consular, c_ez = consular;
    consulares(consular, posicion, apertura, fecha, c_iz, c_ez);

    extra_zona = ez;
    intra_zona = iz;
    aec = vaec;
    bki = tbki;
    consularIZ = c_iz;
    consularEZ = c_ez;
    uvf = unidad;
    // The split uses the extra-zone rate just stored, so recargo_minimo, recargo_adicional and
    // imad follow extra_zona after every successful cargo.
    desglose(extra_zona, recargo_minimo, recargo_adicional, imad);
    return true;
}

double Arancel::excepcion_de_tasa(int tributo, double Tasa, const QString& posicion, const QString& tnan,
                                  const QDate& fecha, int cod_reg, int cod_exo)
{
    // The agreement is first swapped for its substitute in DUA00213 for this exemption code, when
    // one is in force.
    const int acuerdo = Acuerdo_sustituto(cod_reg, cod_exo, fecha);
    auto busco = [&](const QString& pos, const QString* apertura, double& tasa) {
        QStringList sql{QStringLiteral("select tasa from DUA00187"),
                        QStringLiteral("where tributo=") + data::n(tributo),
                        QStringLiteral("and posicion=") + bd.cito(pos)};
        if (apertura) sql << QStringLiteral("and apertura=") + bd.cito(*apertura);
        sql << QStringLiteral("and codi_lib=") + data::n(acuerdo) << data::lineas_vigencia(fecha);
        const auto f = bd.fila(sql);
        if (f) tasa = f->real("tasa");
        return f.has_value();
    };
    double tasa = Tasa;
    // The exact position and opening are tried first, then the row for every position with no
    // opening condition. With neither, Tasa comes back unchanged, because busco writes tasa only
    // on a hit.
    if (!busco(posicion, &tnan, tasa)) busco(kTodasLasPosiciones, nullptr, tasa);
    return tasa;
}

void Arancel::consulares(double consular, const QString& posicion, const QString& apertura,
                         const QDate& fecha, double& iz, double& ez)
{
    // Index 0 is the intra-zone agreement and index 1 the extra-zone one throughout; the exemption
    // code is 0 in every query and call here.
    const int regs[2] = {kAcuerdoIntraZona, kAcuerdoExtraZona};
    auto uno_a_uno = [&] {
        iz = excepcion_de_tasa(kTributoConsular, consular, posicion, apertura, fecha, regs[0], 0);
        ez = excepcion_de_tasa(kTributoConsular, consular, posicion, apertura, fecha, regs[1], 0);
    };
    // The substitute agreements of both.
    QHash<int, QVector<int>> sustitutos;
    for (const data::Fila& f :
         bd.filas(QStringList{QStringLiteral("select cod_acu,cod_ref from DUA00213"),
                              QStringLiteral("where cod_acu in (%1,%2)").arg(regs[0]).arg(regs[1]),
                              QStringLiteral("and cod_exo=0")}
                  << data::lineas_vigencia(fecha)))
        sustitutos[f.entero("cod_acu")] << f.entero("cod_ref");
    int acuerdo[2];
    for (int k = 0; k < 2; ++k) {
        const QVector<int> s = sustitutos.value(regs[k]);
        if (s.size() > 1) return uno_a_uno(); // one by one, the engine's first row answers
        // With no substitute the agreement itself is kept, as Acuerdo_sustituto does.
        acuerdo[k] = s.isEmpty() ? regs[k] : s[0];
    }
    // The exceptions of both, for the position and opening and for every position.
    const auto filas = bd.filas(
        QStringList{QStringLiteral("select posicion,apertura,codi_lib,tasa from DUA00187"),
                    QStringLiteral("where tributo=") + data::n(kTributoConsular),
                    QStringLiteral("and codi_lib in (%1,%2)").arg(acuerdo[0]).arg(acuerdo[1]),
                    QStringLiteral("and (posicion=") + bd.cito(posicion) + QStringLiteral(" and apertura=") +
                        bd.cito(apertura) + QStringLiteral(" or posicion=") + bd.cito(kTodasLasPosiciones) +
                        QLatin1Char(')')}
        << data::lineas_vigencia(fecha));
    QVector<double> exactas[2], todas[2];
    for (const data::Fila& f : filas) {
        const QString pos = f.texto("posicion");
        const QString ap = f.texto("apertura");
        const int lib = f.entero("codi_lib");
        const double tasa = f.real("tasa");
        const bool exacta = pos == posicion && ap == apertura, comodin = pos == kTodasLasPosiciones;
        // A row the engine matched otherwise than exactly: only one by one is sure to answer alike.
        if (!exacta && !comodin) return uno_a_uno();
        for (int k = 0; k < 2; ++k) {
            // When both zones resolve to the same agreement, one row feeds both lists.
            if (lib != acuerdo[k]) continue;
            if (exacta) exactas[k] << tasa;
            if (comodin) todas[k] << tasa;
        }
    }
    double tasa[2];
    for (int k = 0; k < 2; ++k) {
        // Exact rows win over rows for every position, just as excepcion_de_tasa tries the exact
        // look-up first.
        const QVector<double>& v = exactas[k].isEmpty() ? todas[k] : exactas[k];
        // With two candidates, the answer would depend on which row the single-row query returns,
        // which this code cannot predict, so the per-zone calls decide.
        if (v.size() > 1) return uno_a_uno();
        // With no exception at all, the row's consular rate is kept.
        tasa[k] = v.isEmpty() ? consular : v[0];
    }
    iz = tasa[0];
    ez = tasa[1];
}

// The cod_ref of the first row in force for this agreement and exemption code, or cod_reg itself
// when there is none.
int Arancel::Acuerdo_sustituto(int cod_reg, int cod_exo, const QDate& fecha)
{
    const auto f = bd.fila(QStringList{QStringLiteral("select cod_ref from DUA00213"),
                                       QStringLiteral("where cod_acu=") + data::n(cod_reg),
                                       QStringLiteral("and cod_exo=") + data::n(cod_exo)}
                           << data::lineas_vigencia(fecha));
    return f ? f->entero("cod_ref") : cod_reg;
}

// True when the position's rows in force carry more than one distinct intra-zone rate.
bool Arancel::tiene_distintas_VTGA_IZ(const QString& pos, const QDate& fecha)
{
    return bd.filas(QStringList{QStringLiteral("select distinct(vtga_iz) from DUA00050 where cnan=") +
                                bd.cito(pos)}
                    << data::lineas_vigencia(fecha))
               .size() > 1;
}

void Arancel::desglose(double tasa, double& rmin, double& radic, double& imaduni)
{
    // The rate first keeps two decimals through data::trunco_decimales. Then 5 gives 5, 0, 0; 8
    // gives 6, 2, 0; and 13.5 gives 6, 4, 3.5.
    const double t = data::trunco_decimales(tasa, 2);
    if (t <= 6) {
        rmin = t;
        radic = 0;
        imaduni = 0;
    } else if (t <= 10) {
        rmin = 6;
        radic = t - 6;
        imaduni = 0;
    } else {
        rmin = 6;
        radic = 4;
        imaduni = t - 10;
    }
}

QString Arancel::digito(const QString& pos)
{
    // Each of the ten digit places is weighted, and the sum is taken modulo 11, with a remainder
    // of 10 giving 0. For "0101.21.00.00" the digits 0,1,0,1,2,1,0,0,0,0 weigh 0+5+0+3+10+7 = 25,
    // and 25 mod 11 gives "3". Characters other than digits in those places add nothing.
    static const int lugares[10] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12};
    static const int pesos[10] = {2, 5, 1, 3, 5, 7, 3, 8, 4, 3};
    if (pos.size() != 13 || pos[4] != QLatin1Char('.') || pos[7] != QLatin1Char('.') ||
        pos[10] != QLatin1Char('.'))
        return {};
    int suma = 0;
    for (int i = 0; i < 10; ++i) {
        const QChar c = pos[lugares[i]];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) suma += (c.unicode() - '0') * pesos[i];
    }
    const int resto = suma % 11;
    return QString::number(resto == 10 ? 0 : resto);
}

} // namespace catalog
