/*
 * Draws each status icon with QPainter on a 32 x 32 transparent pixmap. Four of the icons share a
 * filled circle with a darker border, and the changed-position icon is an amber triangle of its
 * own. icono_estado builds all five once and hands out references to them.
 */
#include "app/iconos_estado.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace app
{

namespace
{

QPixmap base(const QColor& fill)
{
    QPixmap p(32, 32); // drawn at twice the size, shown at 16 x 16 on any screen
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(fill.darker(140), 2));
    g.setBrush(fill);
    // The circle is inset by 2 so that the 2-pixel pen, half of which falls outside the ellipse,
    // stays inside the pixmap.
    g.drawEllipse(QRectF(2, 2, 28, 28));
    return p;
}

QIcon nuevo()
{
    QPixmap p = base(QColor(0x2f, 0x7d, 0xd1));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(16, 9), QPointF(16, 23));
    g.drawLine(QPointF(9, 16), QPointF(23, 16));
    return QIcon(p);
}

QIcon conocido()
{
    QPixmap p = base(QColor(0x2e, 0x9e, 0x4f));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(9, 17);
    tick.lineTo(14, 22);
    tick.lineTo(23, 10);
    g.drawPath(tick);
    return QIcon(p);
}

QIcon error()
{
    QPixmap p = base(QColor(0xd1, 0x2f, 0x2f));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(11, 11), QPointF(21, 21));
    g.drawLine(QPointF(21, 11), QPointF(11, 21));
    return QIcon(p);
}

QIcon cambiado()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath tri;
    tri.moveTo(16, 2);
    tri.lineTo(30, 29);
    tri.lineTo(2, 29);
    tri.closeSubpath();
    g.setPen(QPen(QColor(0xa8, 0x6b, 0x00), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.setBrush(QColor(0xf2, 0xb1, 0x1d));
    g.drawPath(tri);
    g.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(16, 11), QPointF(16, 19));
    // With a round cap 4 pixels wide, the point is drawn as a dot under the bar.
    g.drawPoint(QPointF(16, 25));
    return QIcon(p);
}

// A warning: an amber circle with "!", unlike the triangle of a changed position.
QIcon advertencia()
{
    QPixmap p = base(QColor(0xf2, 0x9b, 0x1d));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(16, 8), QPointF(16, 18));
    g.drawPoint(QPointF(16, 24));
    return QIcon(p);
}

} // namespace

const QIcon& icono_estado(workbench::EstadoLinea estado)
{
    using workbench::EstadoLinea;
    // Built once, on the first call, and kept for the whole run, so the returned references stay
    // valid. The first call needs a running GUI application, because pixmaps are drawn here. The
    // order of the array must match the cases below.
    static const QIcon iconos[] = {nuevo(), conocido(), error(), cambiado(), advertencia()};
    switch (estado) {
    case EstadoLinea::Nueva:
        return iconos[0];
    case EstadoLinea::Conocida:
        return iconos[1];
    case EstadoLinea::Error:
        return iconos[2];
    case EstadoLinea::NcmDistinto:
        return iconos[3];
    case EstadoLinea::Advertencia:
        // Advertencia, and any value not listed above, falls through to the last icon.
        break;
    }
    return iconos[4];
}

} // namespace app
