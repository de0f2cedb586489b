#pragma once
// An entry of a selection list as a layer below the windows returns it: the text shown and the code
// it stands for. Catalogues and record stores return their lists as vectors of these; the windows
// fill their controls from them.
#include <QString>
#include <QVariant>
#include <vector>

namespace data
{

struct Opcion {
    QString texto;
    QVariant codigo; // an integer code, a text code, or nothing
    bool operator==(const Opcion&) const = default;
};

using Opciones = std::vector<Opcion>;

// How a list shows the texts it reads.
enum class Letras { como_estan, mayusculas };

// The integer code of an option; 0 when it carries none.
inline int codigo_entero(const Opcion& o)
{
    bool ok = false;
    const int codigo = o.codigo.toInt(&ok);
    return ok ? codigo : 0;
}

} // namespace data
