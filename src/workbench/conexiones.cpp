#include "workbench/conexiones.h"

namespace workbench {

data::Conexion* conn_dua = nullptr;
data::Conexion* conn_aduana = nullptr;

void abro_conexiones()
{
    data::ParametrosConexion p;
    p.Alias = QStringLiteral("DUA");
    if (!conn_dua)
        conn_dua = new data::Conexion();
    conn_dua->Connect(p, QString());
    p.Alias = QStringLiteral("ADUANA");
    if (!conn_aduana)
        conn_aduana = new data::Conexion();
    conn_aduana->Connect(p, QString());
}

void cierro_conexiones()
{
    delete conn_dua;
    conn_dua = nullptr;
    delete conn_aduana;
    conn_aduana = nullptr;
}

QString estado_conexiones()
{
    auto estado = [](const char* alias, data::Conexion* c) {
        return QString::fromLatin1(alias) +
               (c && c->IsConnected() ? QStringLiteral(": abierta") : QStringLiteral(": no disponible"));
    };
    return estado("DUA", conn_dua) + QStringLiteral("   ") + estado("ADUANA", conn_aduana);
}

} // namespace workbench
