#include "catalog/arancel.h"

#include "catalog/consultas_arancel.h"
#include "data/numeros.h"

namespace catalog {

Arancel::Arancel(data::Conexion* db) : cons(db, true), cons1(db, true) {}

bool Arancel::esta_posicion(const QString& posicion, const QDate& fecha)
{
    if (posicion.contains(QLatin1Char(' ')))
        return true;
    cons.Close();
    cons.SQL().clear();
    cons.SQL() << QStringLiteral("select cnan from DUA00050 where cnan=") + cons.StrQuoted(posicion, true, true);
    agrego_vigencia(cons.SQL(), fecha);
    return hay_filas(cons);
}

bool Arancel::cargo(const QString& posicion, const QString& apertura, const QDate& fecha)
{
    cons.Close();
    cons.SQL().clear();
    cons.SQL() << QStringLiteral("select * from DUA00050 where cnan=") + cons.StrQuoted(posicion, true, true);
    if (!apertura.isEmpty())
        cons.SQL() << QStringLiteral("and tnan=") + cons.StrQuoted(apertura, true, true);
    agrego_vigencia(cons.SQL(), fecha);
    cons.SQL() << QStringLiteral("order by desde desc");
    cons.Open();
    if (cons.Eof()) {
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
        cons1.Close();
        cons1.SQL().clear();
        cons1.SQL() << QStringLiteral("select tasa from DUA00187")
                    << QStringLiteral("where tributo=") + QString::number(tributo)
                    << QStringLiteral("and posicion=") + cons1.StrQuoted(pos, true, true);
        if (apertura)
            cons1.SQL() << QStringLiteral("and apertura=") + cons1.StrQuoted(*apertura, true, true);
        cons1.SQL() << QStringLiteral("and codi_lib=") + QString::number(acuerdo);
        agrego_vigencia(cons1.SQL(), fecha);
        cons1.Open();
        const bool hay = !cons1.Eof();
        if (hay)
            tasa = cons1.FieldByName(QStringLiteral("tasa")).AsFloat();
        cons1.Close();
        return hay;
    };
    double tasa = Tasa;
    if (!busco(posicion, &tnan, tasa))
        busco(kTodasLasPosiciones, nullptr, tasa);
    return tasa;
}

int Arancel::Acuerdo_sustituto(int cod_reg, int cod_exo, const QDate& fecha)
{
    cons1.Close();
    cons1.SQL().clear();
    cons1.SQL() << QStringLiteral("select cod_ref from DUA00213")
                << QStringLiteral("where cod_acu=") + QString::number(cod_reg)
                << QStringLiteral("and cod_exo=") + QString::number(cod_exo);
    agrego_vigencia(cons1.SQL(), fecha);
    cons1.Open();
    const int acuerdo = cons1.Eof() ? cod_reg : cons1.FieldByName(QStringLiteral("cod_ref")).AsInteger();
    cons1.Close();
    return acuerdo;
}

bool Arancel::tiene_distintas_VTGA_IZ(const QString& pos, const QDate& fecha)
{
    cons.Close();
    cons.SQL().clear();
    cons.SQL() << QStringLiteral("select distinct(vtga_iz) from DUA00050 where cnan=") + cons.StrQuoted(pos, true, true);
    agrego_vigencia(cons.SQL(), fecha);
    cons.Open();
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
    if (pos.size() != 13 || pos[4] != QLatin1Char('.') || pos[7] != QLatin1Char('.') || pos[10] != QLatin1Char('.'))
        return {};
    int suma = 0;
    for (int i = 0; i < 10; ++i) {
        const QChar c = pos[lugares[i]];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            suma += (c.unicode() - '0') * pesos[i];
    }
    const int resto = suma % 11;
    return QString::number(resto == 10 ? 0 : resto);
}

} // namespace catalog
