/*
 * Loads Qt's Spanish qtbase catalogue from Qt's translation folder. The translator is owned by the
 * application, or deleted at once when no catalogue loads.
 */
#include "app/idioma.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app
{

bool instalo_traducciones_qt(QCoreApplication& aplicacion)
{
    auto* qt = new QTranslator(&aplicacion);
    if (!qt->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
}

} // namespace app
