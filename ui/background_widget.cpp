#include "ui/background_widget.h"

#include "ui/theme.h"

#include <QFutureWatcher>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>

namespace zt {

BackgroundWidget::BackgroundWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

BackgroundWidget::~BackgroundWidget() = default;

void BackgroundWidget::setPicture(const QPixmap &picture)
{
    delete m_pending;
    m_pending = nullptr;
    m_picture = picture;
    m_scaled = {};
    update();
}

void BackgroundWidget::setPicture(const QFuture<QImage> &picture)
{
    setPicture(QPixmap());
    m_pending = new QFutureWatcher<QImage>(this);
    connect(m_pending, &QFutureWatcherBase::finished, this, [this] {
        const QFuture<QImage> done = m_pending->future();
        m_pending->deleteLater();
        m_pending = nullptr;
        m_picture = done.resultCount() > 0 ? QPixmap::fromImage(done.result()) : QPixmap();
        m_scaled = {};
        update();
        emit pictureArrived();
    });
    m_pending->setFuture(picture);
}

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

void BackgroundWidget::resizeEvent(QResizeEvent *event)
{
    m_scaled = {};
    QWidget::resizeEvent(event);
}

void BackgroundWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_pending && m_pictureVisible) {
        paintPictureBase(painter, event->rect());
        return;
    }
    painter.fillRect(event->rect(), Theme::PAGE_COLOR);
    if (!m_pictureVisible || size().isEmpty())
        return;
    if (m_picture.isNull())
        return;
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = size() * dpr;
    if (m_scaled.size() != pixels) {
        const QRectF source = coverSource(m_picture.size(), QSizeF(pixels));
        m_scaled = m_picture.copy(source.toAlignedRect())
                       .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaled.setDevicePixelRatio(dpr);
    }
    painter.drawPixmap(
        event->rect(), m_scaled,
        QRectF(QPointF(event->rect().topLeft()) * dpr, QSizeF(event->rect().size()) * dpr));
}

void BackgroundWidget::paintPictureBase(QPainter &painter, const QRect &area)
{
    // Top to bottom, as the picture darkens: a vertical gradient fills each line in one
    // colour, as fast as a plain fill, where a slanting one is worked out pixel by pixel.
    QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
    gradient.setColorAt(0, PICTURE_BASE[0]);
    gradient.setColorAt(0.55, PICTURE_BASE[1]);
    gradient.setColorAt(1, PICTURE_BASE[2]);
    painter.fillRect(area, gradient);
}

} // namespace zt
