#pragma once
// The field values of one registration (table DUA00080).
#include "data/qorquery.h"

#include <memory>
#include <vector>

namespace records {

class empad_valor {
public:
    QString codigo; // field code, column campo
    QString valor;  // at most 50 characters are written
};

class empad_valores {
public:
    explicit empad_valores(data::DBConn* db);
    ~empad_valores();

    empad_valor* add();
    empad_valor* getitem(int i) const { return m_items.at(size_t(i)).get(); }
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }

    // Writes every value under registration cod (the caller deleted the old ones).
    void salvo(int cod);
    // Empties the collection and loads the values by field code; a repeated code is overwritten.
    void cargo(int cod);
    // The last value with that field code, or a new one with it.
    empad_valor* addCampo(const QString& Campo);
    static bool codigo_a_eliminar(const QString& cod);

private:
    std::unique_ptr<data::TQorQuery> cons;
    std::vector<std::unique_ptr<empad_valor>> m_items;
};

} // namespace records
