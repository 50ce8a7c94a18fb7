// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/macros/macro_backdrop.h"

#include "ui/theme.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QWidget>

namespace zt {

namespace {

// Grabs a widget, shrinks it to a quarter, blurs it in a temporary graphics scene and returns the
// small picture for the caller to stretch; without a page, or with an empty one, the picture is
// null.
constexpr int REDUCTION = 4;

} // namespace

QPixmap blurredBackdrop(QWidget *page, qreal radius)
{
    if (!page || page->size().isEmpty())
        return {};
    // A side of 1 pixel would round to 0.
    const QSize small = (page->size() / REDUCTION).expandedTo(QSize(1, 1));
    QPixmap picture = page->grab();
    // On a scaled display the grab carries the screen's ratio, which would make the scene draw it
    // too small.
    picture.setDevicePixelRatio(1);
    picture = picture.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QGraphicsScene scene;
    auto *item = scene.addPixmap(picture);
    auto *blur = new QGraphicsBlurEffect; // owned by the item
    // A radius of 32 becomes 8 here.
    blur->setBlurRadius(radius / REDUCTION);
    blur->setBlurHints(QGraphicsBlurEffect::PerformanceHint);
    item->setGraphicsEffect(blur);
    QPixmap blurred(small);
    blurred.fill(Theme::PAGE_COLOR); // the blur's edges fade into the page's colour
    {
        QPainter painter(&blurred);
        scene.render(&painter, QRectF(QPointF(), QSizeF(small)), QRectF(QPointF(), QSizeF(small)));
    }
    return blurred;
}

} // namespace zt
