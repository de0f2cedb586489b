#pragma once
// What a list offers, as the tests compare it.
#include "data/opcion.h"

#include <QStringList>

namespace testsupport
{

inline QStringList textos(const data::Opciones& opciones)
{
    QStringList t;
    for (const data::Opcion& o : opciones)
        t << o.texto;
    return t;
}

inline QStringList codigos_texto(const data::Opciones& opciones)
{
    QStringList t;
    for (const data::Opcion& o : opciones)
        t << o.codigo.toString();
    return t;
}

} // namespace testsupport
