// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/profiles/link_glyph.h"

#include <QPainter>
#include <QPainterPath>

namespace zt {

namespace {

/// A transparent pixmap of `side` × `side` device-independent pixels, and a painter on it in
/// those pixels.
QPixmap canvas(int side, qreal ratio)
{
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap chainGlyph(int side, const QColor &color, qreal ratio)
{
    QPixmap pixmap = canvas(side, ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = side;
    painter.setPen(QPen(color, s * 0.12, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Two rounded links on the diagonal, overlapping in the middle.
    painter.translate(s / 2, s / 2);
    painter.rotate(-45);
    const QRectF link(-s * 0.42, -s * 0.17, s * 0.5, s * 0.34);
    painter.drawRoundedRect(link, s * 0.17, s * 0.17);
    painter.drawRoundedRect(link.translated(s * 0.34, 0), s * 0.17, s * 0.17);
    return pixmap;
}

QPixmap windowGlyph(int side, const QColor &color, qreal ratio)
{
    QPixmap pixmap = canvas(side, ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = side;
    const qreal pen = s * 0.08;
    const QRectF frame(s * 0.1, s * 0.16, s * 0.8, s * 0.68);
    painter.setPen(QPen(color, pen));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, s * 0.08, s * 0.08);
    // The title bar.
    QPainterPath bar;
    bar.addRoundedRect(QRectF(frame.left(), frame.top(), frame.width(), s * 0.18), s * 0.08,
                       s * 0.08);
    painter.fillPath(bar, color);
    return pixmap;
}

} // namespace zt
