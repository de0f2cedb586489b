/*
 * Opens the two named connections, DUA and ADUANA, at construction and reports on them. estado
 * gives one status line, motivos gives the reasons for the closed ones, and reintento opens again
 * only those still closed.
 */
#include "workbench/conexiones.h"

#include "util/errores.h"

#include <QStringList>
#include <utility>

namespace workbench
{

Conexiones::Conexiones()
{
    data::ParametrosConexion p;
    p.Alias = QStringLiteral("DUA");
    // A failure is not thrown here: the connection stays closed, and its UltimoError is what
    // motivos reports later.
    dua.conecto(p, QString());
    p.Alias = QStringLiteral("ADUANA");
    aduana.conecto(p, QString());
}

QString Conexiones::estado() const
{
    auto estado = [](const char* alias, const data::Conexion& c) {
        return QString::fromLatin1(alias) +
               (c.conectada() ? QStringLiteral(": abierta") : QStringLiteral(": no disponible"));
    };
    return estado("DUA", dua) + QStringLiteral("   ") + estado("ADUANA", aduana);
}

QString Conexiones::motivos(bool tecnicos) const
{
    QStringList out;
    auto motivo = [&](const char* alias, const data::Conexion& c) {
        if (c.conectada()) return;
        const QString porque = c.UltimoError().trimmed();
        // There is one line per closed connection and nothing when both are open; tecnicos chooses
        // the engine's text over its plain wording.
        out << QStringLiteral("La base de datos %1 no está disponible").arg(QLatin1String(alias)) +
                   (porque.isEmpty()
                        ? QString()
                        : QStringLiteral(": ") + (tecnicos ? porque : util::motivo_llano(porque)));
    };
    motivo("DUA", dua);
    motivo("ADUANA", aduana);
    return out.join(QLatin1Char('\n'));
}

bool Conexiones::reintento()
{
    bool abrio = false;
    for (auto [alias, c] : {std::pair{"DUA", &dua}, std::pair{"ADUANA", &aduana}}) {
        if (c->conectada()) continue;
        data::ParametrosConexion p;
        p.Alias = QLatin1String(alias);
        // conecto comes first so that it still runs after an earlier connection opened; the result
        // is true when at least one opened.
        abrio = c->conecto(p, QString()) || abrio;
    }
    return abrio;
}

} // namespace workbench
