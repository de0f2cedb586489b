/*
 * Reads a tariff position's openings and loads one opening's domestic tax fields from DUA00050,
 * using only rows in force on a date. cargo fills the public fields in place, so callers read them
 * after it returns. anticipo only forwards to a rates catalogue.
 */
#include "catalog/aperturas.h"

#include "catalog/tasas.h"

#include "data/fechas.h"
#include "data/numeros.h"

#include <cmath>

namespace catalog
{

Aperturas::Aperturas(data::Conexion* db) : bd(db) {}

// One option per tnan value among the position's rows whose validity window holds fecha.
data::Opciones Aperturas::aperturas(const QString& pos, const QDate& fecha)
{
    return bd.opciones(QStringList{QStringLiteral("select tnan from DUA00050 where cnan=") + bd.cito(pos)}
                           << data::lineas_vigencia(fecha),
                       "tnan");
}

bool Aperturas::cargo(const QString& pos, const QString& aper, const QDate& fecha)
{
    const auto fila = bd.fila(QStringList{QStringLiteral("select * from DUA00050 where cnan=") + bd.cito(pos),
                                          QStringLiteral("and tnan=") + bd.cito(aper)}
                              << data::lineas_vigencia(fecha));
    // With no row in force, the fields go back to the no-opening defaults: iva to kIvaBasico and
    // the two flags to "N". The false result tells the caller that no opening was found.
    if (!fila) {
        alicuota = 0;
        factor = 0;
        iva = kIvaBasico;
        TASA_IMESI = 0;
        TAS_IME_AD = 0;
        TAS_IME_SO = 0;
        observacion.clear();
        aper_imesi = 0;
        cofis = 0;
        ant_cofis = 0;
        ficto = 0;
        ficto_ant_iva = 0;
        APLANTIVA = QStringLiteral("N");
        VALANTIVA = 0;
        timesicon = QStringLiteral("N");
        tasa_irae = 0;
        return false;
    }
    auto real = [&](const char* campo) { return fila->real(campo); };
    // Most numeric fields keep four decimals through data::trunco_decimales. The code field
    // aper_imesi is instead cut to its whole part.
    auto cuatro = [&](const char* campo) { return data::trunco_decimales(real(campo), 4); };
    auto texto = [&](const char* campo) { return fila->texto(campo); };

    // Read whole before assigning, so that a value that does not convert changes nothing.
    const double imesi = real("TASA_IMESI"), imesi_ad = real("TAS_IME_AD"), imesi_so = real("TAS_IME_SO");
    const double v_factor = cuatro("factor_ime"), v_iva = cuatro("viva");
    const QString v_obs = texto("dobs");
    const int v_aper = int(std::trunc(real("aper_imesi")));
    const double v_cofis = cuatro("cofis"), v_ant_cofis = cuatro("ant_cofis");
    const double v_ficto = cuatro("ficto_imesi"), v_ficto_iva = cuatro("ficto_iva");
    const int v_unid = fila->entero("uvf_ficto");
    const QString v_apl = texto("APLANTIVA");
    const double v_val = cuatro("VALANTIVA");
    const QString v_base = texto("baselegal"), v_timesicon = texto("timesicon");
    const double v_irae = cuatro("antic_irae");

    // The three IMESI rates are summed untruncated and turned into a fraction: 10, 2 and 0.5 give
    // 0.125.
    alicuota = (imesi + imesi_ad + imesi_so) / 100;
    factor = v_factor;
    iva = v_iva;
    TASA_IMESI = data::trunco_decimales(imesi, 4);
    TAS_IME_AD = data::trunco_decimales(imesi_ad, 4);
    TAS_IME_SO = data::trunco_decimales(imesi_so, 4);
    observacion = v_obs;
    aper_imesi = v_aper;
    cofis = v_cofis;
    ant_cofis = v_ant_cofis;
    ficto = v_ficto;
    ficto_ant_iva = v_ficto_iva;
    unid_ficto = v_unid;
    APLANTIVA = v_apl;
    VALANTIVA = v_val;
    base = v_base;
    timesicon = v_timesicon;
    tasa_irae = v_irae;
    return true;
}

// Without a catalogue the advance is 0; otherwise the catalogue alone decides, and this object's
// fields are not used.
double Aperturas::anticipo(double i, const QDate& fecha, const Tasas* tasas) const
{
    return tasas ? tasas->tasa_anticipo(i, fecha) : 0;
}

} // namespace catalog
