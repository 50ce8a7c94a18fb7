// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/macros/macro_icons.h"

#include "buttons/macro.h"
#include "ui/theme.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>

namespace zt {

namespace {

// Every icon is drawn in a box of 24 x 24 units, scaled to the rectangle asked for.
constexpr qreal UNITS = 24;
// In box units, so lines grow with the icon: at 48 pixels the pen is 1.8 * 48 / 24 = 3.6 pixels
// wide.
constexpr qreal STROKE = 1.8;

using Drawing = std::function<void(QPainter &)>;

// Makes an icon out of a stored drawing function. The colour, position and scale are set at each
// paint, so a drawing only places shapes in the unit box with the pen it is given.
class DrawnIconEngine : public QIconEngine
{
public:
    explicit DrawnIconEngine(Drawing draw) : m_draw(std::move(draw)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Disabled is tested first and wins over a checked state; an unchecked icon still takes
        // the accent colour while Active, as under the pointer.
        const QColor colour = mode == QIcon::Disabled                       ? Theme::SEPARATOR_COLOR
                              : state == QIcon::On || mode == QIcon::Active ? Theme::ACCENT_COLOR
                                                                            : Theme::TEXT_COLOR;
        // The shorter side sets the scale and the box is centred: in a 40 x 20 rectangle the side
        // is 20, the origin moves to (10, 0) and a unit is 20 / 24 of a pixel.
        const qreal side = std::min(rect.width(), rect.height());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(QRectF(rect).center() - QPointF(side / 2, side / 2));
        painter->scale(side / UNITS, side / UNITS);
        painter->setPen(QPen(colour, STROKE, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        m_draw(*painter);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap has undefined contents, so it is cleared before the strokes go on.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QIconEngine *clone() const override { return new DrawnIconEngine(m_draw); }

private:
    Drawing m_draw;
};

QIcon drawn(Drawing draw)
{
    // QIcon takes ownership of the engine.
    return QIcon(new DrawnIconEngine(std::move(draw)));
}

/// A loop arrow around the centre, open at the top, with its head at the end.
void drawLoop(QPainter &p)
{
    const QRectF circle(3.5, 3.5, 17, 17);
    // The arc ends at 110 + 300 = 410, that is 50 degrees, which leaves a gap of 60 degrees around
    // the top.
    constexpr qreal START = 110; // degrees, counter-clockwise from three o'clock
    constexpr qreal SWEEP = 300;
    QPainterPath arc;
    arc.arcMoveTo(circle, START);
    arc.arcTo(circle, START, SWEEP);
    p.drawPath(arc);
    const qreal end = qDegreesToRadians(START + SWEEP);
    const QPointF tip = arc.currentPosition();
    // Screen y points down, hence the negated cosine: at 50 degrees this is about (-0.77, -0.64),
    // up and to the left.
    const QPointF along(-std::sin(end), -std::cos(end)); // the arc's direction at its end
    const QPointF out(std::cos(end), -std::sin(end));
    QPainterPath head;
    // The point lies 2.6 units beyond the arc's end and the base 0.8 behind it, 5.2 units wide, so
    // the head covers the end of the line.
    head.moveTo(tip + along * 2.6);
    head.lineTo(tip - along * 0.8 + out * 2.6);
    head.lineTo(tip - along * 0.8 - out * 2.6);
    head.closeSubpath();
    // The fill is limited to the head; the caller gets its painter back without a brush.
    p.save();
    p.setBrush(p.pen().color());
    p.drawPath(head);
    p.restore();
}

// The mode is not checked: a value without a case of its own gets the play sign.
void drawLoopMode(QPainter &p, int mode)
{
    switch (mode) {
    case MacroLoopMode::WhileHolding: // held down: an arrow pressing inside the loop
        drawLoop(p);
        p.drawLine(QPointF(12, 8), QPointF(12, 15.5));
        p.drawPolyline(QPolygonF{{9, 12.8}, {12, 15.8}, {15, 12.8}});
        break;
    case MacroLoopMode::UntilSameKey: // until the same key: "="
        drawLoop(p);
        p.drawLine(QPointF(8.8, 10.5), QPointF(15.2, 10.5));
        p.drawLine(QPointF(8.8, 13.9), QPointF(15.2, 13.9));
        break;
    case MacroLoopMode::UntilOtherKey: // until another key: "=" struck through
        drawLoop(p);
        p.drawLine(QPointF(8.8, 10.5), QPointF(15.2, 10.5));
        p.drawLine(QPointF(8.8, 13.9), QPointF(15.2, 13.9));
        p.drawLine(QPointF(13.6, 7.6), QPointF(10.4, 16.8));
        break;
    default: { // once per press: play, then stop
        QPainterPath play;
        play.moveTo(6, 5.5);
        play.lineTo(16, 12);
        play.lineTo(6, 18.5);
        play.closeSubpath();
        p.save();
        p.setBrush(p.pen().color());
        p.drawPath(play);
        p.restore();
        p.drawLine(QPointF(19, 5.5), QPointF(19, 18.5));
        break;
    }
    }
}

} // namespace

QIcon MacroIcons::loopMode(int mode)
{
    // The mode is captured by value, since the drawing runs at later paints, after this call has
    // returned.
    return drawn([mode](QPainter &p) { drawLoopMode(p, mode); });
}

QIcon MacroIcons::wasteBin()
{
    return drawn([](QPainter &p) {
        p.drawLine(QPointF(4.5, 6.5), QPointF(19.5, 6.5));
        p.drawPolyline(QPolygonF{{9.5, 6.5}, {9.5, 4}, {14.5, 4}, {14.5, 6.5}});
        p.drawPolyline(QPolygonF{{6.5, 6.5}, {7.5, 20}, {16.5, 20}, {17.5, 6.5}});
        p.drawLine(QPointF(10.3, 10), QPointF(10.5, 16.5));
        p.drawLine(QPointF(13.7, 10), QPointF(13.5, 16.5));
    });
}

QIcon MacroIcons::pencil()
{
    return drawn([](QPainter &p) {
        p.drawPolygon(QPolygonF{{15.5, 4.5}, {19.5, 8.5}, {9, 19}, {4.5, 19.5}, {5, 15}});
        // Runs parallel to the short upper edge and marks off the pencil's end.
        p.drawLine(QPointF(13, 7), QPointF(17, 11));
    });
}

} // namespace zt
