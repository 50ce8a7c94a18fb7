// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/others/striped_progress_bar.h"

#include "ui/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace zt {

// Paints a rounded progress bar by hand and animates its stripes with a timer. While the bar is
// shown, m_motion ticks every 40 ms, advances m_phase and asks for a repaint; paintEvent combines
// that phase with the inherited value and range. The show and hide events start and stop the
// timer, so a hidden bar costs no wakeups.
StripedProgressBar::StripedProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setObjectName(QStringLiteral("updateProgressBar"));
    setRange(0, 100);
    setValue(0);
    setTextVisible(false); // the dialog shows the "N%" text above the bar
    setFixedHeight(HEIGHT);
    m_motion.setInterval(40);
    connect(&m_motion, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % STRIPE;
        update();
    });
}

QSize StripedProgressBar::sizeHint() const
{
    return {360, HEIGHT};
}

void StripedProgressBar::showEvent(QShowEvent *event)
{
    m_motion.start();
    QProgressBar::showEvent(event);
}

void StripedProgressBar::hideEvent(QHideEvent *event)
{
    m_motion.stop();
    QProgressBar::hideEvent(event);
}

void StripedProgressBar::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel comes off each side: a height of 20 gives a 19 px track and a radius of 9.5.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::PAGE_COLOR);
    painter.drawRoundedRect(track, radius, radius);

    // A span of at least 1 avoids a division by zero on an empty range. The clamp covers a value
    // below the minimum, as after reset(), and then only the track is drawn.
    const int span = std::max(1, maximum() - minimum());
    const qreal share = std::clamp(qreal(value() - minimum()) / span, 0.0, 1.0);
    if (share <= 0)
        return;
    QRectF bar = track;
    // Never narrower than it is high, so the ends stay round: on a 359 px track, 1% would be 3.59
    // px and is drawn 19 px wide.
    bar.setWidth(std::max(track.height(), track.width() * share));
    QPainterPath shape;
    shape.addRoundedRect(bar, radius, radius);
    painter.setClipPath(shape);
    painter.fillRect(bar, Theme::ACCENT_COLOR);

    // Stripes at 45 degrees, lighter than the bar, moving to the right while shown.
    painter.setBrush(Theme::ACCENT_HOVER_COLOR);
    const qreal h = bar.height();
    // Starts far enough left that the slanted stripes leave no gap there at any phase; the clip
    // path cuts off what sticks out.
    for (qreal x = bar.left() - h - STRIPE * 2 + m_phase; x < bar.right(); x += STRIPE * 2) {
        const QPointF stripe[] = {{x, bar.bottom()},
                                  {x + STRIPE, bar.bottom()},
                                  {x + STRIPE + h, bar.top()},
                                  {x + h, bar.top()}};
        painter.drawPolygon(stripe, 4);
    }
}

} // namespace zt
