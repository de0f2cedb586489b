/*
 * Forwards reading and adding columns on a data::Base to the Consulta forms in data/sentencias.h,
 * through b.consulta().
 */
#include "data/esquema_base.h"

#include "data/consulta.h"
#include "data/sentencias.h"

namespace data
{

QSet<QString> columnas_de(Base& b, const QString& tabla)
{
    return columnas_de(b.consulta(), tabla);
}

void agrego_columnas(Base& b, const QString& tabla, const QSet<QString>& hay,
                     std::initializer_list<std::pair<const char*, const char*>> columnas)
{
    agrego_columnas(b.consulta(), tabla, hay, columnas);
}

} // namespace data
