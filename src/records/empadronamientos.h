#pragma once
// Registrations of one invoice item (table DUA00084), each with its field values: a registration as
// a value, and the store that reads and writes an item's registrations.
#include "data/base.h"
#include "records/valores_empadronamiento.h"

#include <optional>
#include <vector>

namespace records
{

struct Empadronamiento {
    int codigo = 0; // 0: a key is allocated on the next save
    QString certif; // column certificado
    QString nombre;
    std::vector<ValorEmpadronamiento> valores;
    bool operator==(const Empadronamiento&) const = default;
};

class Empadronamientos
{
public:
    explicit Empadronamientos(data::Conexion* db);

    // Rewrites the registrations of item it of invoice f, keeping their codes; a new one (code 0)
    // gets its code.
    void guardo(int f, int it, std::vector<Empadronamiento>& empadronamientos);
    // The item's registrations by name, with their values when asked.
    std::vector<Empadronamiento> leo(int f, int it, bool con_valores);
    // A registration by its code, with its values.
    std::optional<Empadronamiento> leo(int cod);

    // The last registration with that name, or nullptr.
    static const Empadronamiento* de_nombre(const std::vector<Empadronamiento>& empadronamientos,
                                            const QString& nombre);
    // Empty when there is none.
    QString doy_codigodna(int cod);
    QString doy_nombre(int cod);
    // The customs operation that used the registration.
    QString oper_empad_afectado(int cod);

private:
    data::Base m_base;
    ValoresEmpadronamiento m_valores;
};

} // namespace records
