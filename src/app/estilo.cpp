#include "app/estilo.h"

namespace app
{

QString estilo_lista()
{
    return QStringLiteral(
        "QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"
        "QTreeView::item:selected, QTreeView::item:selected:!active {"
        " background-color: palette(highlight); color: palette(highlighted-text); }");
}

} // namespace app
