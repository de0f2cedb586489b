#pragma once
// The units of measure (DUA00025), read once at creation, and the conversion of an invoice quantity
// into the quantity in the tariff's unit.
#include "data/obj_dataset.h"

#include <memory>

namespace catalog {

class TUvf {
public:
    // With Cod, the names of the lists read "05 - KILOGRAMO".
    TUvf(data::DBConn* db, bool Cod);
    ~TUvf();
    TUvf(const TUvf&) = delete;
    TUvf& operator=(const TUvf&) = delete;

    QString doy_nombre(int cod);
    // Always the plain name.
    QString doy_nombreImpr(int cod);
    int doy_codigo(const QString& nom);
    void cargo_combo(data::TLista& combo);
    void cargo_combo_mas_blanco(data::TLista& combo);
    // The quantity in tariff unit cod of a line in invoice unit uc; 0 for a pair without a rule.
    static double doy_equivalencia(int cod, int uc, double unidades, double neto, double bruto);

private:
    std::unique_ptr<data::TQorQuery> cons;
    std::unique_ptr<data::TQorClientDataset> Data;
    std::unique_ptr<data::TQorClientDataset> DataImp;
};

} // namespace catalog
