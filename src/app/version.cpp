/*
 * Builds the three-line version text from the program's build macro, the running Qt library and
 * the SQLite engine, or "no disponible" without one.
 */
#include "app/version.h"

#include "data/version_motor.h"

#include <QtGlobal>

namespace app
{

QString texto_version()
{
    const QString sqlite = data::version_sqlite();
    return QStringLiteral("VelmoraFact %1\nQt %2\nSQLite %3")
        .arg(QStringLiteral(VELMORA_VERSION), QString::fromLatin1(qVersion()),
             sqlite.isEmpty() ? QStringLiteral("no disponible") : sqlite);
}

} // namespace app
