/*
 * Shrinks a window to its screen's available area, keeps its layout's minimum where that fits, and
 * centres it; with no screen at all it is left as it is.
 */
#include "app/pantalla.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace app
{

void ajusto_a_pantalla(QWidget* ventana)
{
    const QScreen* s = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect disponible = s->availableGeometry();
    // Room for the title bar and borders a window manager adds.
    const QSize maximo = (disponible.size() - QSize(8, 32)).expandedTo(QSize(200, 150));
    // Example: a 1024×600 area caps at 1016×568, so a window wished 1100×700 with minimum hint
    // 900×500 becomes 1016×568.
    ventana->resize(
        ventana->size().boundedTo(maximo).expandedTo(ventana->minimumSizeHint().boundedTo(maximo)));
    ventana->move(disponible.topLeft() +
                  QPoint((disponible.width() - ventana->width()) / 2,
                         std::max(0, (disponible.height() - ventana->height() - 24) / 2)));
}

} // namespace app
