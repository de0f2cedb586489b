#pragma once
// Registrations of one invoice item (table DUA00084), each with its field values.
#include "data/qorquery.h"
#include "records/ob_empad_valores.h"

#include <memory>
#include <vector>

namespace records {

class empadronamiento {
public:
    explicit empadronamiento(data::DBConn* db) : valores(std::make_unique<empad_valores>(db)) {}
    int codigo = 0; // 0: a key is allocated on the next save
    QString certif; // column certificado
    QString nombre;
    std::unique_ptr<empad_valores> valores;
};

class empadronamientos {
public:
    explicit empadronamientos(data::DBConn* Db);
    ~empadronamientos();

    empadronamiento* add();
    empadronamiento* getitem(int i) const { return m_items.at(size_t(i)).get(); }
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }

    // Rewrites the registrations of item it of invoice f, keeping their codes.
    void salvo(int f, int it);
    void cargo(int f, int it, bool cargar_valores_empad);
    // The last registration with that name, or nullptr.
    empadronamiento* get_empad(const QString& nombre) const;
    QString doy_codigodna(int cod);
    QString doy_nombre(int cod);
    QString oper_empad_afectado(int cod);
    // A new registration loaded by code with its values, or nullptr.
    std::unique_ptr<empadronamiento> cargo_por_codigo(int cod);

    data::DBConn* Database;

private:
    QString un_texto(const QStringList& lineas, const QString& campo);
    std::unique_ptr<data::TQorQuery> cons;
    std::unique_ptr<data::TQorQuery> cons1;
    std::vector<std::unique_ptr<empadronamiento>> m_items;
};

} // namespace records
