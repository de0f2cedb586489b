#pragma once
// An entry of a selection list as a layer below the windows returns it: the text shown and the code
// it stands for.
#include <QString>
#include <QVariant>

namespace data
{

struct Opcion {
    QString texto;
    QVariant codigo;
    bool operator==(const Opcion&) const = default;
};

} // namespace data
