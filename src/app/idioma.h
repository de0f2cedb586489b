#pragma once
// The program speaks Spanish: Qt's own texts (the buttons of its dialogs, the file dialog, the
// context menus of the text fields) are loaded in Spanish too.
#include <QCoreApplication>

namespace app
{

// Installs Qt's Spanish translations on the application; false when the system has none (the
// dialogs then stay in English; Debian ships them in qt6-translations-l10n).
bool instalo_traducciones_qt(QCoreApplication& aplicacion);

} // namespace app
