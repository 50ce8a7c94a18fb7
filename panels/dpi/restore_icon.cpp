// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/dpi/restore_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zt {

namespace {

/// One arc of three quarters and its arrowhead, turned by `turn` degrees around the centre.
void drawArrow(QPainter &painter, qreal size, qreal turn)
{
    painter.save();
    painter.translate(size / 2, size / 2);
    painter.rotate(turn);
    const qreal r = size * 0.34;
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(-r, -r, 2 * r, 2 * r), 20 * 16, 140 * 16);
    // The head sits where the arc ends (160 degrees), pointing along the turn.
    const qreal end = qDegreesToRadians(160.0);
    const QPointF tip(r * std::cos(end), -r * std::sin(end));
    const qreal head = size * 0.16;
    QPainterPath path;
    path.moveTo(tip + QPointF(-head * 0.6, -head * 0.5));
    path.lineTo(tip);
    path.lineTo(tip + QPointF(head * 0.5, -head * 0.7));
    painter.drawPath(path);
    painter.restore();
}

QPixmap drawn(const QColor &color, int size, qreal ratio)
{
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, size / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    drawArrow(painter, size, 0);
    drawArrow(painter, size, 180);
    return pixmap;
}

} // namespace

QIcon restoreIcon(const QColor &color, int size)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(drawn(color, size, ratio));
    return icon;
}

} // namespace zt
