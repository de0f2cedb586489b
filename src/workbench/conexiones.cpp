#include "workbench/conexiones.h"

namespace workbench
{

Conexiones::Conexiones()
{
    data::ParametrosConexion p;
    p.Alias = QStringLiteral("DUA");
    dua.Connect(p, QString());
    p.Alias = QStringLiteral("ADUANA");
    aduana.Connect(p, QString());
}

QString Conexiones::estado() const
{
    auto estado = [](const char* alias, const data::Conexion& c) {
        return QString::fromLatin1(alias) +
               (c.IsConnected() ? QStringLiteral(": abierta") : QStringLiteral(": no disponible"));
    };
    return estado("DUA", dua) + QStringLiteral("   ") + estado("ADUANA", aduana);
}

} // namespace workbench
