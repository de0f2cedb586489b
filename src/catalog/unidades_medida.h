#pragma once
// The units of measure (DUA00025), read once at creation, and the conversion of an invoice quantity
// into the quantity in the tariff's unit.
#include "data/tabla_memoria.h"

#include <memory>

namespace catalog
{

class UnidadesMedida
{
public:
    // With Cod, the names of the lists read "05 - KILOGRAMO".
    UnidadesMedida(data::Conexion* db, bool Cod);
    ~UnidadesMedida();
    UnidadesMedida(const UnidadesMedida&) = delete;
    UnidadesMedida& operator=(const UnidadesMedida&) = delete;

    QString doy_nombre(int cod);
    // Always the plain name.
    QString doy_nombreImpr(int cod);
    int doy_codigo(const QString& nom);
    // The units by name, with their codes; the same with a blank entry first.
    data::Opciones opciones();
    data::Opciones opciones_con_blanco();
    // The quantity in tariff unit cod of a line in invoice unit uc; 0 for a pair without a rule.
    static double doy_equivalencia(int cod, int uc, double unidades, double neto, double bruto);

private:
    std::unique_ptr<data::Base> bd;
    std::unique_ptr<data::TablaMemoria> Data;
    std::unique_ptr<data::TablaMemoria> DataImp;
};

} // namespace catalog
