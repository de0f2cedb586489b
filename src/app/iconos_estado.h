#pragma once
// The line status icons of the invoice lists.
#include "workbench/importacion.h"

#include <QIcon>

namespace app
{

// A 16 x 16 image for each status: new goods, known goods, blocking error, changed position, a
// figure or reading to confirm.
const QIcon& icono_estado(workbench::EstadoLinea estado);

} // namespace app
