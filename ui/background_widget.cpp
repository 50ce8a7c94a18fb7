// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/background_widget.h"

#include "ui/theme.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>

namespace zt {

namespace {

/// A soft glow: an ellipse filled with a radial gradient from `color` at `opacity` to nothing.
struct Glow
{
    QPointF centre;
    QSizeF radii;
    QColor color;
    qreal opacity;
};

/// A faint curve across the scene, from `from` through two control points to `to`.
struct Sweep
{
    QPointF from, control1, control2, to;
};

// The scene's shapes, in its own 1920 x 1080 coordinates.
constexpr std::array GLOWS{
    Glow{{260, 120}, {900, 620}, QColor(0x3C, 0x5A, 0x8C), 0.22},
    Glow{{1700, 980}, {980, 640}, QColor(0xFF, 0x50, 0x19), 0.10},
};
constexpr std::array FADING_SWEEPS{
    Sweep{{-100, 760}, {400, 560}, {900, 900}, {2020, 420}},
    Sweep{{-100, 800}, {420, 600}, {920, 940}, {2020, 460}},
    Sweep{{-100, 840}, {440, 640}, {940, 980}, {2020, 500}},
    Sweep{{-100, 880}, {460, 680}, {960, 1020}, {2020, 540}},
};
constexpr Sweep ACCENT_SWEEP{{-100, 300}, {500, 120}, {1100, 420}, {2020, 160}};
constexpr qreal DOT_STEP = 80;
constexpr qreal DOT_FIRST = 40;
constexpr qreal DOT_RADIUS = 1.5;

/// The stretch of the curve between t0 and t1 (0 to 1), itself a cubic curve.
Sweep piece(const Sweep &s, qreal t0, qreal t1)
{
    const auto at = [&](qreal t) {
        const qreal u = 1 - t;
        return u * u * u * s.from + 3 * u * u * t * s.control1 + 3 * u * t * t * s.control2 +
               t * t * t * s.to;
    };
    const auto tangent = [&](qreal t) {
        const qreal u = 1 - t;
        return 3 * u * u * (s.control1 - s.from) + 6 * u * t * (s.control2 - s.control1) +
               3 * t * t * (s.to - s.control2);
    };
    const qreal h = (t1 - t0) / 3;
    return {at(t0), at(t0) + h * tangent(t0), at(t1) - h * tangent(t1), at(t1)};
}

void paintGlow(QPainter &painter, const Glow &glow, const QRectF &visible)
{
    // The gradient is round in the ellipse's own box (a circle in a unit square stretched over
    // the box) and clear at its edge: filling what is visible of the box gives the ellipse,
    // without working out its outline.
    QRadialGradient gradient(0.5, 0.5, 0.5);
    QColor inner = glow.color;
    inner.setAlphaF(float(glow.opacity));
    QColor outer = glow.color;
    outer.setAlpha(0);
    gradient.setColorAt(0, inner);
    gradient.setColorAt(1, outer);
    const QRectF box(glow.centre - QPointF(glow.radii.width(), glow.radii.height()),
                     2 * glow.radii);
    QBrush brush(gradient);
    brush.setTransform(
        QTransform::fromTranslate(box.left(), box.top()).scale(box.width(), box.height()));
    painter.fillRect(box.intersected(visible), brush);
}

/// The pen of a line `width` scene pixels wide in `color`. A line at most THIN pixels wide on
/// the screen is drawn one pixel wide, its light gathered into it: the rasteriser draws such a
/// line directly, several times faster than a wider outline.
QPen sweepPen(const QPainter &painter, qreal width, QColor color)
{
    constexpr qreal THIN = 1.6;
    const qreal onScreen = width * painter.transform().m11();
    const bool thin = onScreen <= THIN;
    if (thin)
        color.setAlphaF(std::min(1.0f, float(color.alphaF() * std::max(onScreen, 1.0))));
    QPen pen(color, thin ? 1 : width, Qt::SolidLine, Qt::FlatCap);
    pen.setCosmetic(thin);
    return pen;
}

/// Strokes the pieces of the curve that reach into `visible`: the rasteriser works through
/// the whole box of a path, which for a curve across the scene is most of the window. A fading
/// line grows from clear at the scene's sides to `color` in its middle, one plain colour per
/// piece (steps of less than 1 % of white, which no eye sees, where a gradient pen costs a
/// lookup for every pixel).
void strokeSweep(QPainter &painter, const Sweep &sweep, const QRectF &visible, qreal width,
                 const QColor &color, bool fading)
{
    constexpr int PIECES = 16;
    const qreal margin = width;
    for (int i = 0; i < PIECES; ++i) {
        const Sweep segment = piece(sweep, qreal(i) / PIECES, qreal(i + 1) / PIECES);
        QPainterPath path(segment.from);
        path.cubicTo(segment.control1, segment.control2, segment.to);
        if (!path.controlPointRect().adjusted(-margin, -margin, margin, margin).intersects(visible))
            continue;
        QColor light = color;
        if (fading) {
            const qreal middle = (segment.from.x() + segment.to.x()) / 2;
            const qreal half = (sweep.to.x() - sweep.from.x()) / 2;
            const qreal centre = sweep.from.x() + half;
            light.setAlphaF(
                float(color.alphaF() * std::max(0.0, 1 - std::abs(middle - centre) / half)));
        }
        painter.setPen(sweepPen(painter, width, light));
        painter.drawPath(path);
    }
}

void paintSweeps(QPainter &painter, const QRectF &visible)
{
    painter.setBrush(Qt::NoBrush);
    for (const Sweep &sweep : FADING_SWEEPS)
        strokeSweep(painter, sweep, visible, 1.5, QColor(255, 255, 255, 13), true); // 5 %
    QColor accent = Theme::ACCENT_COLOR;
    accent.setAlpha(15); // 6 %
    strokeSweep(painter, ACCENT_SWEEP, visible, 2, accent, false);
}

void paintDots(QPainter &painter, const QRectF &visible)
{
    // Only the dots of the repainted area: a card's hover repaints a small area.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 9)); // 3.5 %
    const auto index = [](qreal at) {
        return (at - DOT_FIRST) / DOT_STEP;
    };
    const int firstColumn = std::max(0, int(std::floor(index(visible.left() - DOT_RADIUS))));
    const int lastColumn = std::min(23, int(std::ceil(index(visible.right() + DOT_RADIUS))));
    const int firstRow = std::max(0, int(std::floor(index(visible.top() - DOT_RADIUS))));
    const int lastRow = std::min(12, int(std::ceil(index(visible.bottom() + DOT_RADIUS))));
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            painter.drawEllipse(QPointF(DOT_FIRST + column * DOT_STEP, DOT_FIRST + row * DOT_STEP),
                                DOT_RADIUS, DOT_RADIUS);
}

} // namespace

BackgroundWidget::BackgroundWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

BackgroundWidget::~BackgroundWidget() = default;

void BackgroundWidget::setPictureVisible(bool visible)
{
    if (m_pictureVisible == visible)
        return;
    m_pictureVisible = visible;
    update();
}

QRectF BackgroundWidget::coverSource(const QSizeF &pictureSize, const QSizeF &target)
{
    if (pictureSize.isEmpty() || target.isEmpty())
        return {};
    const qreal scale =
        std::max(target.width() / pictureSize.width(), target.height() / pictureSize.height());
    const QSizeF visible(target.width() / scale, target.height() / scale);
    return {QPointF((pictureSize.width() - visible.width()) / 2,
                    (pictureSize.height() - visible.height()) / 2),
            visible};
}

void BackgroundWidget::paintScene(QPainter &painter, const QRectF &target)
{
    const QRectF source = coverSource(SCENE_SIZE, target.size());
    if (source.isEmpty())
        return;
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    painter.scale(target.width() / source.width(), target.height() / source.height());
    painter.translate(-source.topLeft());
    const QRectF scene(QPointF(0, 0), SCENE_SIZE);
    const QRectF visible = painter.clipBoundingRect().intersected(scene);

    // The base darkens from the top left corner to the bottom right one, its lines of equal
    // colour running along the other diagonal.
    QLinearGradient base(0, 0, 1, 1);
    base.setColorAt(0, SCENE_BASE[0]);
    base.setColorAt(0.55, SCENE_BASE[1]);
    base.setColorAt(1, SCENE_BASE[2]);
    painter.save();
    painter.scale(SCENE_SIZE.width(), SCENE_SIZE.height());
    painter.fillRect(QRectF(0, 0, 1, 1), base);
    painter.restore();

    painter.setRenderHint(QPainter::Antialiasing);
    for (const Glow &glow : GLOWS)
        paintGlow(painter, glow, visible);
    paintSweeps(painter, visible);
    paintDots(painter, visible);
    painter.restore();
}

void BackgroundWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (!m_pictureVisible || size().isEmpty()) {
        painter.fillRect(event->rect(), Theme::PAGE_COLOR);
        return;
    }
    paintScene(painter, rect());
}

} // namespace zt
