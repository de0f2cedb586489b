#pragma once
// Tax rates by tax, date and taxable amount, VAT rates with their advances, and rate exceptions by
// customs regime, warehouse and transport (tables DUA00092a and DUA00205), read once at creation.
#include "data/tabla_memoria.h"

#include <QDate>
#include <memory>

namespace catalog
{

class Tasas
{
public:
    explicit Tasas(data::Conexion* db);
    ~Tasas();
    Tasas(const Tasas&) = delete;
    Tasas& operator=(const Tasas&) = delete;

    // The first non-zero result of the rows of the tax in force on fecha whose band holds imponible.
    double calculo_tasa(int tributo, double imponible, const QDate& fecha) const;
    // The rate of the first row of the tax for the regime (or "99"); tipo, maximo and minimo from that row.
    double doy_tasa(int tributo, double imponible, const QDate& fecha, const QString& regimen, QString& tipo,
                    double& maximo, double& minimo) const;
    // These three take today when fecha is empty (invalid or before 9 January 1900).
    double tasa_IVA(int tipo, const QDate& fecha) const;
    double tasa_guias_tto(const QDate& fecha) const;
    double tasa_anticipo(double tasa_iva, const QDate& fecha) const;
    double doy_tasa_excepcion(int tributo, const QDate& fecha, const QString& regimen, int cod_depo,
                              int cod_transporte) const;

private:
    std::unique_ptr<data::Base> bd;
    std::unique_ptr<data::TablaMemoria> Data;
    std::unique_ptr<data::TablaMemoria> DataExcepciones;
};

} // namespace catalog
