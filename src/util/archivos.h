#pragma once
// Files the program writes for the clerk (prints, exports, data packets): whole or not at all, and
// never through a symbolic link found at the final name.
#include <QByteArray>
#include <QString>

namespace util
{

// Writes datos as ruta: first into a new file beside it, then renamed over ruta. A reader never
// sees half a file, and a link left at ruta is replaced, not followed (a link planted there must
// not choose which file is overwritten). Returns the reason when it cannot be written (ruta is
// then left as it was); empty on success.
QString escribo_archivo_entero(const QString& ruta, const QByteArray& datos);

} // namespace util
