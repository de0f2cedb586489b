#pragma once
// Registrations of one invoice item (table DUA00084), each with its field values.
#include "data/consulta.h"
#include "records/valores_empadronamiento.h"

#include <memory>
#include <vector>

namespace records
{

class Empadronamiento
{
public:
    explicit Empadronamiento(data::Conexion* db) : valores(std::make_unique<ValoresEmpadronamiento>(db)) {}
    int codigo = 0; // 0: a key is allocated on the next save
    QString certif; // column certificado
    QString nombre;
    std::unique_ptr<ValoresEmpadronamiento> valores;
};

class Empadronamientos
{
public:
    explicit Empadronamientos(data::Conexion* Db);
    ~Empadronamientos();

    Empadronamiento* add();
    Empadronamiento* getitem(int i) const { return m_items.at(size_t(i)).get(); }
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }

    // Rewrites the registrations of item it of invoice f, keeping their codes.
    void salvo(int f, int it);
    void cargo(int f, int it, bool cargar_valores_empad);
    // The last registration with that name, or nullptr.
    Empadronamiento* get_empad(const QString& nombre) const;
    QString doy_codigodna(int cod);
    QString doy_nombre(int cod);
    QString oper_empad_afectado(int cod);
    // A new registration loaded by code with its values, or nullptr.
    std::unique_ptr<Empadronamiento> cargo_por_codigo(int cod);

    data::Conexion* Database;

private:
    std::unique_ptr<data::Consulta> cons;
    std::unique_ptr<data::Consulta> cons1;
    std::vector<std::unique_ptr<Empadronamiento>> m_items;
};

} // namespace records
