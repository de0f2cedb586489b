#pragma once
// The line status icons of the invoice lists (entries 1 to 4; entry 0 is not used).
#include <QIcon>
#include <QVector>

namespace app
{

// iconos_estado_linea: five 16 x 16 images; 1 new goods, 2 known goods, 3 blocking error, 4 changed position.
const QVector<QIcon>& iconos_estado_linea();

} // namespace app
