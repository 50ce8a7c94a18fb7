// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/dpi/marked_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace zt {

namespace {

// Paints a horizontal slider by hand and turns pointer positions into slider values. The mappings
// xOf and valueAt are inverses and both take their geometry from trackRect, so painting and
// pointer input agree. The mouse handlers pass valueAt's result to QSlider between
// setSliderDown(true) and setSliderDown(false), and paintEvent draws from the resulting slider
// position.
constexpr qreal HandleDiameter = MarkedSlider::TRACK_HEIGHT;
constexpr qreal MarkDot = 6;
constexpr qreal LabelGap = 6;

} // namespace

MarkedSlider::MarkedSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("dpiSlider"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void MarkedSlider::setMarks(const QList<int> &marks)
{
    m_marks = marks;
    update();
}

void MarkedSlider::setFillColor(const QColor &color)
{
    m_fill = color;
    update();
}

QColor MarkedSlider::effectiveFillColor() const
{
    return m_fill.isValid() ? m_fill : m_fallback;
}

// The limit is inclusive: at value 800 a mark at 850 gets 1.0, one at 851 gets 0.8.
qreal MarkedSlider::markOpacity(int mark, int value)
{
    return std::abs(mark - value) <= NearMark ? 1.0 : 0.8;
}

void MarkedSlider::setTrackColor(const QColor &color)
{
    m_track = color;
    update();
}
void MarkedSlider::setHandleColor(const QColor &color)
{
    m_handle = color;
    update();
}
void MarkedSlider::setMarkColor(const QColor &color)
{
    m_mark = color;
    update();
}
void MarkedSlider::setFallbackColor(const QColor &color)
{
    m_fallback = color;
    update();
}

QSize MarkedSlider::sizeHint() const
{
    const int labels = QFontMetrics(font()).height();
    return {600, int(labels + LabelGap + TRACK_HEIGHT + 2)};
}

QRectF MarkedSlider::trackRect() const
{
    return {0.0, height() - TRACK_HEIGHT - 1.0, qreal(width()), qreal(TRACK_HEIGHT)};
}

// Gives the x of the handle's centre. With a range of 0 to 1000 and a width of 624, 500 lands at
// 12 + 0.5 * 600 = 312. An empty range yields the left end instead of a division by zero.
qreal MarkedSlider::xOf(int value) const
{
    const QRectF track = trackRect();
    const qreal span = maximum() - minimum();
    const qreal share = span > 0 ? (value - minimum()) / span : 0.0;
    // The handle stays inside the track's round ends.
    const qreal radius = HandleDiameter / 2;
    return track.left() + radius + share * (track.width() - HandleDiameter);
}

// Rounds to multiples of the single step counted from 0, not from the minimum. With a range of 0
// to 1000, width 624 and step 50, x = 320 gives 308 / 600, about 513, and so 500. The last clamp
// catches rounding past a bound that is no multiple of the step.
int MarkedSlider::valueAt(qreal x) const
{
    const QRectF track = trackRect();
    const qreal usable = track.width() - HandleDiameter;
    const qreal share = usable > 0 ? (x - track.left() - HandleDiameter / 2) / usable : 0.0;
    const qreal raw = minimum() + std::clamp(share, 0.0, 1.0) * (maximum() - minimum());
    const int step = singleStep() > 0 ? singleStep() : 1;
    return std::clamp(int(std::lround(raw / step)) * step, minimum(), maximum());
}

void MarkedSlider::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    const qreal radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_track);
    painter.drawRoundedRect(track, radius, radius);

    const QColor fill = effectiveFillColor();
    // The slider position follows a drag even with tracking off, when value() changes only on
    // release.
    const qreal handleX = xOf(sliderPosition());
    painter.setBrush(fill);
    // The fill reaches the handle's right edge, so at the minimum it is still a full circle hidden
    // under the handle.
    painter.drawRoundedRect(
        QRectF(track.left(), track.top(), handleX - track.left() + radius, track.height()), radius,
        radius);
    paintMarks(painter, track);

    const QRectF handle(handleX - HandleDiameter / 2, track.top(), HandleDiameter, HandleDiameter);
    painter.setBrush(m_handle);
    painter.setPen(QPen(fill, hasFocus() ? 3.0 : 2.0));
    painter.drawEllipse(handle.adjusted(1, 1, -1, -1));
}

void MarkedSlider::paintMarks(QPainter &painter, const QRectF &track) const
{
    if (m_marks.isEmpty() || maximum() <= minimum())
        return;
    const QFontMetricsF metrics(font());
    painter.setFont(font());
    for (const int mark : m_marks) {
        if (mark < minimum() || mark > maximum())
            continue;
        const qreal x = xOf(mark);
        painter.setOpacity(markOpacity(mark, sliderPosition()));
        const QString label = QString::number(mark);
        const qreal labelWidth = metrics.horizontalAdvance(label);
        // Labels near an end shift inwards to stay whole: at width 624 a 40 pixel label centred on
        // 612 starts at 584, not 592.
        const qreal left = std::clamp(x - labelWidth / 2, 0.0, width() - labelWidth);
        painter.setPen(m_mark);
        painter.drawText(QPointF(left, track.top() - LabelGap - metrics.descent()), label);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_mark);
        painter.drawEllipse(QPointF(x, track.center().y()), MarkDot / 2, MarkDot / 2);
    }
    // The caller draws the handle next with this painter, which must not inherit the last mark's
    // opacity.
    painter.setOpacity(1.0);
}

void MarkedSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Down comes first, as QSlider emits sliderMoved only while it is down; the press itself then
    // already reports its jump.
    setSliderDown(true);
    setSliderPosition(valueAt(event->position().x()));
    event->accept();
}

void MarkedSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    setSliderPosition(valueAt(event->position().x()));
    event->accept();
}

void MarkedSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (!isSliderDown() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The final position is set before the slider goes up, so that sliderReleased finds it in
    // place.
    setSliderPosition(valueAt(event->position().x()));
    setSliderDown(false);
    event->accept();
}

} // namespace zt
