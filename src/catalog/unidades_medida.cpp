/*
 * Reads the units-of-measure reference table DUA00025 twice when it is built, through the shared
 * reference-table registry and over a data::Base it owns. One copy, whose names carry codes when
 * Cod is set, serves lookups by code and by name and the option lists. The other is always read
 * without codes and serves the printed name. The static doy_equivalencia needs neither copy: it is
 * a fixed table of conversion rules keyed by the tariff unit and the invoice unit.
 */
#include "catalog/unidades_medida.h"

namespace catalog
{

UnidadesMedida::UnidadesMedida(data::Conexion* db, bool Cod) : bd(std::make_unique<data::Base>(db))
{
    data::TablasReferencia& ds = data::tablas_referencia();
    // Both copies are built with bd.get(), so bd must outlive Data and DataImp; it is declared
    // first, so it is destroyed last.
    Data = ds.CreateDataSet(QStringLiteral("DUA00025"), bd.get(), QString(), Cod, 2, QString(), QString());
    DataImp =
        ds.CreateDataSet(QStringLiteral("DUA00025"), bd.get(), QString(), false, 0, QString(), QString());
}

UnidadesMedida::~UnidadesMedida() = default;

QString UnidadesMedida::doy_nombre(int cod)
{
    return data::tablas_referencia().doy_nombre(cod, *Data);
}

QString UnidadesMedida::doy_nombreImpr(int cod)
{
    return data::tablas_referencia().doy_nombre(cod, *DataImp);
}

int UnidadesMedida::doy_codigo(const QString& nom)
{
    return data::tablas_referencia().doy_codigo(nom, *Data);
}

data::Opciones UnidadesMedida::opciones()
{
    return data::tablas_referencia().opciones_por_nombre(*Data);
}

data::Opciones UnidadesMedida::opciones_con_blanco()
{
    // The blank entry has an empty name and a null QVariant code, so a caller can tell it from a
    // real unit.
    data::Opciones o{{QString(), QVariant()}};
    for (data::Opcion& u : opciones())
        o.push_back(std::move(u));
    return o;
}

double UnidadesMedida::doy_equivalencia(int cod, int uc, double unidades, double neto, double /*bruto*/)
{
    // Traced: cod 11, uc 14, unidades 3 gives 432; cod 12, uc 7, unidades 1000 gives 2; cod 13, uc
    // 15, unidades 4 gives 24. A cod or uc not listed breaks out to the final 0.0.
    switch (cod) {
    // The net figure is returned whatever uc and unidades are.
    case 10:
        return neto;
    case 11:
        switch (uc) {
        case 2:
            return unidades;
        case 7:
            return unidades * 2;
        case 14:
            return unidades * 144;
        case 15:
            return unidades * 12;
        case 25:
            return unidades * 1000;
        case 44:
            return unidades * 24;
        }
        break;
    case 12:
        switch (uc) {
        case 2:
            return unidades / 1000;
        case 7:
            return unidades / 500;
        case 14:
            // Dividing first keeps the order shown: unidades 500 gives 500 / 1000 * 144 = 72.
            return unidades / 1000 * 144;
        case 15:
            return unidades / 1000 * 12;
        }
        break;
    case 13:
        switch (uc) {
        case 2:
            return unidades / 2;
        case 7:
            return unidades;
        case 14:
            return unidades * 144 / 2;
        case 15:
            return unidades * 12 / 2;
        }
        break;
    case 14:
        if (uc == 23 || uc == 91) return unidades;
        break;
    case 15:
        if (uc == 21 || uc == 82) return unidades;
        break;
    case 16:
        if (uc == 3) return unidades;
        break;
    case 17:
        if (uc == 5) return unidades;
        break;
    case 18:
        if (uc == 4) return unidades / 1000;
        break;
    case 19:
        if (uc == 53) return unidades;
        break;
    }
    return 0.0;
}

} // namespace catalog
