#pragma once
// The alphabetical index of the tariff: positions found by a word of their index entries.
#include "data/base.h"
#include "data/listas.h"

#include <QString>
#include <functional>

namespace catalog
{

class IndiceAlfabetico
{
public:
    explicit IndiceAlfabetico(data::Conexion* db);

    // Told the percentage of rows done after every row (the window moves and repaints its bar).
    using Progreso = std::function<void(int porcentaje)>;

    // Adds one row per index entry holding texto, by position; the list is not cleared here.
    void cargo_aperturas(const QString& texto, data::Filas& aperturas, const Progreso& barra = {});
    // The position of the entry that is exactly texto, or empty.
    QString doy_posicion(const QString& texto);

private:
    data::Base bd;
};

} // namespace catalog
