#include "catalog/arancel.h"

#include "data/numeros.h"
#include "data/sentencias.h"

#include <QHash>
#include <QVector>

namespace catalog
{

Arancel::Arancel(data::Conexion* db) : cons(db, true), cons1(db, true) {}

bool Arancel::esta_posicion(const QString& posicion, const QDate& fecha)
{
    if (posicion.contains(QLatin1Char(' '))) return true;
    return data::hay_filas(cons, QStringList{QStringLiteral("select cnan from DUA00050 where cnan=") +
                                             cons.StrQuoted(posicion, true, true)}
                                     << data::lineas_vigencia(fecha));
}

bool Arancel::ultima_vigencia(const QString& posicion, QDate& desde, QDate& hasta)
{
    if (!data::abro(cons, {QStringLiteral("select desde, hasta from DUA00050 where cnan=") +
                               cons.StrQuoted(posicion, true, true),
                           QStringLiteral("order by desde desc")})) {
        cons.Close();
        return false;
    }
    const QString d = cons.FieldByName(QStringLiteral("desde")).AsString();
    const QString h = cons.FieldByName(QStringLiteral("hasta")).AsString();
    cons.Close();
    desde = QDate::fromString(d.trimmed(), QStringLiteral("yyyyMMdd"));
    hasta = QDate::fromString(h.trimmed(), QStringLiteral("yyyyMMdd"));
    return true;
}

bool Arancel::cargo(const QString& posicion, const QString& apertura, const QDate& fecha)
{
    QStringList sql{QStringLiteral("select * from DUA00050 where cnan=") +
                    cons.StrQuoted(posicion, true, true)};
    if (!apertura.isEmpty()) sql << QStringLiteral("and tnan=") + cons.StrQuoted(apertura, true, true);
    sql << data::lineas_vigencia(fecha) << QStringLiteral("order by desde desc");
    if (!data::abro(cons, sql)) {
        cons.Close();
        return false;
    }
    // Everything is read before any field changes, so that a failing exception look-up leaves
    // the last loaded position whole.
    const double ez = cons.FieldByName(QStringLiteral("vtga_ez")).AsFloat();
    const double iz = cons.FieldByName(QStringLiteral("vtga_iz")).AsFloat();
    const double vaec = cons.FieldByName(QStringLiteral("vaec")).AsFloat();
    const QString tbki = cons.FieldByName(QStringLiteral("tbki")).AsString();
    const double consular = cons.FieldByName(QStringLiteral("consular")).AsFloat();
    const int unidad = cons.FieldByName(QStringLiteral("uvf")).AsInteger();
    double c_iz = consular, c_ez = consular;
    consulares(consular, posicion, apertura, fecha, c_iz, c_ez);
    cons.Close();

    extra_zona = ez;
    intra_zona = iz;
    aec = vaec;
    bki = tbki;
    consularIZ = c_iz;
    consularEZ = c_ez;
    uvf = unidad;
    desglose(extra_zona, recargo_minimo, recargo_adicional, imad);
    return true;
}

double Arancel::excepcion_de_tasa(int tributo, double Tasa, const QString& posicion, const QString& tnan,
                                  const QDate& fecha, int cod_reg, int cod_exo)
{
    const int acuerdo = Acuerdo_sustituto(cod_reg, cod_exo, fecha);
    auto busco = [&](const QString& pos, const QString* apertura, double& tasa) {
        QStringList sql{QStringLiteral("select tasa from DUA00187"),
                        QStringLiteral("where tributo=") + data::n(tributo),
                        QStringLiteral("and posicion=") + cons1.StrQuoted(pos, true, true)};
        if (apertura) sql << QStringLiteral("and apertura=") + cons1.StrQuoted(*apertura, true, true);
        sql << QStringLiteral("and codi_lib=") + data::n(acuerdo) << data::lineas_vigencia(fecha);
        const bool hay = data::abro(cons1, sql);
        if (hay) tasa = cons1.FieldByName(QStringLiteral("tasa")).AsFloat();
        cons1.Close();
        return hay;
    };
    double tasa = Tasa;
    if (!busco(posicion, &tnan, tasa)) busco(kTodasLasPosiciones, nullptr, tasa);
    return tasa;
}

void Arancel::consulares(double consular, const QString& posicion, const QString& apertura,
                         const QDate& fecha, double& iz, double& ez)
{
    const int regs[2] = {kAcuerdoIntraZona, kAcuerdoExtraZona};
    auto uno_a_uno = [&] {
        cons1.Close();
        iz = excepcion_de_tasa(kTributoConsular, consular, posicion, apertura, fecha, regs[0], 0);
        ez = excepcion_de_tasa(kTributoConsular, consular, posicion, apertura, fecha, regs[1], 0);
    };
    // The substitute agreements of both.
    QHash<int, QVector<int>> sustitutos;
    data::abro(cons1, QStringList{QStringLiteral("select cod_acu,cod_ref from DUA00213"),
                                  QStringLiteral("where cod_acu in (%1,%2)").arg(regs[0]).arg(regs[1]),
                                  QStringLiteral("and cod_exo=0")}
                          << data::lineas_vigencia(fecha));
    for (; !cons1.Eof(); cons1.Next())
        sustitutos[cons1.FieldByName(QStringLiteral("cod_acu")).AsInteger()]
            << cons1.FieldByName(QStringLiteral("cod_ref")).AsInteger();
    cons1.Close();
    int acuerdo[2];
    for (int k = 0; k < 2; ++k) {
        const QVector<int> s = sustitutos.value(regs[k]);
        if (s.size() > 1) return uno_a_uno(); // one by one, the engine's first row answers
        acuerdo[k] = s.isEmpty() ? regs[k] : s[0];
    }
    // The exceptions of both, for the position and opening and for every position.
    data::abro(cons1,
               QStringList{QStringLiteral("select posicion,apertura,codi_lib,tasa from DUA00187"),
                           QStringLiteral("where tributo=") + data::n(kTributoConsular),
                           QStringLiteral("and codi_lib in (%1,%2)").arg(acuerdo[0]).arg(acuerdo[1]),
                           QStringLiteral("and (posicion=") + cons1.StrQuoted(posicion, true, true) +
                               QStringLiteral(" and apertura=") + cons1.StrQuoted(apertura, true, true) +
                               QStringLiteral(" or posicion=") +
                               cons1.StrQuoted(kTodasLasPosiciones, true, true) + QLatin1Char(')')}
                   << data::lineas_vigencia(fecha));
    QVector<double> exactas[2], todas[2];
    for (; !cons1.Eof(); cons1.Next()) {
        const QString pos = cons1.FieldByName(QStringLiteral("posicion")).AsString();
        const QString ap = cons1.FieldByName(QStringLiteral("apertura")).AsString();
        const int lib = cons1.FieldByName(QStringLiteral("codi_lib")).AsInteger();
        const double tasa = cons1.FieldByName(QStringLiteral("tasa")).AsFloat();
        const bool exacta = pos == posicion && ap == apertura, comodin = pos == kTodasLasPosiciones;
        // A row the engine matched otherwise than exactly: only one by one is sure to answer alike.
        if (!exacta && !comodin) return uno_a_uno();
        for (int k = 0; k < 2; ++k) {
            if (lib != acuerdo[k]) continue;
            if (exacta) exactas[k] << tasa;
            if (comodin) todas[k] << tasa;
        }
    }
    cons1.Close();
    double tasa[2];
    for (int k = 0; k < 2; ++k) {
        const QVector<double>& v = exactas[k].isEmpty() ? todas[k] : exactas[k];
        if (v.size() > 1) return uno_a_uno();
        tasa[k] = v.isEmpty() ? consular : v[0];
    }
    iz = tasa[0];
    ez = tasa[1];
}

int Arancel::Acuerdo_sustituto(int cod_reg, int cod_exo, const QDate& fecha)
{
    const QStringList sql = QStringList{QStringLiteral("select cod_ref from DUA00213"),
                                        QStringLiteral("where cod_acu=") + data::n(cod_reg),
                                        QStringLiteral("and cod_exo=") + data::n(cod_exo)}
                            << data::lineas_vigencia(fecha);
    const int acuerdo =
        data::abro(cons1, sql) ? cons1.FieldByName(QStringLiteral("cod_ref")).AsInteger() : cod_reg;
    cons1.Close();
    return acuerdo;
}

bool Arancel::tiene_distintas_VTGA_IZ(const QString& pos, const QDate& fecha)
{
    data::abro(cons, QStringList{QStringLiteral("select distinct(vtga_iz) from DUA00050 where cnan=") +
                                 cons.StrQuoted(pos, true, true)}
                         << data::lineas_vigencia(fecha));
    int filas = 0;
    while (!cons.Eof() && filas < 2) {
        ++filas;
        cons.Next();
    }
    cons.Close();
    return filas > 1;
}

void Arancel::desglose(double tasa, double& rmin, double& radic, double& imaduni)
{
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
