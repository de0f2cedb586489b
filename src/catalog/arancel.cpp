#include "catalog/arancel.h"

#include "data/numeros.h"
#include "data/sentencias.h"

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
    const double c_iz =
        excepcion_de_tasa(kTributoConsular, consular, posicion, apertura, fecha, kAcuerdoIntraZona, 0);
    const double c_ez =
        excepcion_de_tasa(kTributoConsular, consular, posicion, apertura, fecha, kAcuerdoExtraZona, 0);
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
