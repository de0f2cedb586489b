#pragma once
// The field values of one registration (table DUA00080): a value, and the store that reads and
// writes a registration's values.
#include "data/base.h"

#include <vector>

namespace records
{

struct ValorEmpadronamiento {
    QString codigo; // field code, column campo
    QString valor;  // at most 50 characters are written
    bool operator==(const ValorEmpadronamiento&) const = default;
};

class ValoresEmpadronamiento
{
public:
    explicit ValoresEmpadronamiento(data::Conexion* db);

    // Writes every value under registration cod (the caller deleted the old ones).
    void guardo(int cod, const std::vector<ValorEmpadronamiento>& valores);
    // The values by field code; a repeated code keeps the last value read.
    std::vector<ValorEmpadronamiento> leo(int cod);

    // The last value with that field code, or a new one with it at the end.
    static ValorEmpadronamiento& campo(std::vector<ValorEmpadronamiento>& valores, const QString& codigo);
    // The field codes that identify one piece of goods (chassis, engine, serial number, VIN).
    static bool codigo_a_eliminar(const QString& cod);

private:
    data::Base m_base;
};

} // namespace records
