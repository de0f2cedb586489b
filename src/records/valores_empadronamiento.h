#pragma once
// The field values of one registration (table DUA00080).
#include "data/consulta.h"

#include <memory>
#include <vector>

namespace records
{

class ValorEmpadronamiento
{
public:
    QString codigo; // field code, column campo
    QString valor;  // at most 50 characters are written
};

class ValoresEmpadronamiento
{
public:
    explicit ValoresEmpadronamiento(data::Conexion* db);
    ~ValoresEmpadronamiento();

    ValorEmpadronamiento* add();
    ValorEmpadronamiento* getitem(int i) const { return m_items.at(size_t(i)).get(); }
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }

    // Writes every value under registration cod (the caller deleted the old ones).
    void salvo(int cod);
    // Empties the collection and loads the values by field code; a repeated code is overwritten.
    void cargo(int cod);
    // The last value with that field code, or a new one with it.
    ValorEmpadronamiento* addCampo(const QString& Campo);
    static bool codigo_a_eliminar(const QString& cod);

private:
    std::unique_ptr<data::Consulta> cons;
    std::vector<std::unique_ptr<ValorEmpadronamiento>> m_items;
};

} // namespace records
