// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/primary_button.h"

#include "ui/theme.h"

#include <QEnterEvent>
#include <QPainter>

namespace zt {

// The closing applyColor gives m_color its first valid value, which the first fade then starts
// from.
PrimaryButton::PrimaryButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setProperty("primary", true);
    setCursor(Qt::PointingHandCursor);
    m_fade.setDuration(300);
    connect(&m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyColor(value.value<QColor>()); });
    applyColor(Theme::ACCENT_COLOR);
}

void PrimaryButton::enterEvent(QEnterEvent *event)
{
    if (isEnabled())
        fadeTo(Theme::ACCENT_HOVER_COLOR);
    QPushButton::enterEvent(event);
}

void PrimaryButton::leaveEvent(QEvent *event)
{
    // Needs no check for a disabled button: its colour is already the accent, so the fade changes
    // nothing.
    fadeTo(Theme::ACCENT_COLOR);
    QPushButton::leaveEvent(event);
}

void PrimaryButton::changeEvent(QEvent *event)
{
    // The fade is stopped before the colour is set, as its next step would otherwise overwrite the
    // accent.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_fade.stop();
        applyColor(Theme::ACCENT_COLOR);
    }
    QPushButton::changeEvent(event);
}

void PrimaryButton::fadeTo(const QColor &target)
{
    m_fade.stop();
    // Starts from the colour of this moment, so a pointer that leaves halfway through a fade
    // causes no jump.
    m_fade.setStartValue(m_color);
    m_fade.setEndValue(target);
    m_fade.start();
}

void PrimaryButton::applyColor(const QColor &color)
{
    m_color = color;
    update();
}

void PrimaryButton::paintEvent(QPaintEvent *event)
{
    {
        // The block ends this painter before the base class opens its own on the same widget; the
        // label is then drawn over the fill.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor fill = m_color;
        if (!isEnabled())
            fill.setAlphaF(0.5);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), RADIUS, RADIUS);
    }
    QPushButton::paintEvent(event);
}

} // namespace zt
