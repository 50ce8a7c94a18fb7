#include "ui/background_widget.h"

#include "ui/theme.h"

#include <QPainter>
#include <QResizeEvent>

namespace zt {

BackgroundWidget::BackgroundWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackgroundWidget::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    m_scaled = {};
    update();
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
    painter.fillRect(event->rect(), Theme::PAGE_COLOR);
    if (!m_pictureVisible || m_picture.isNull() || size().isEmpty())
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

} // namespace zt
