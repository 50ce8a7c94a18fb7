// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/dpi/dpi_tile.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <algorithm>

namespace zt {

DpiTile::DpiTile(QWidget *parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("dpiTile"));
    setAlignment(Qt::AlignCenter);
    setFixedSize(112, 50);
    // Digits only; a value outside the bounds is held by the commit, not refused while typing.
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), this));
    setProperty("active", false);
    setReadOnly(true);
    connect(this, &QLineEdit::returnPressed, this, &DpiTile::committed);
}

void DpiTile::setColors(const QColor &color, const QColor &background)
{
    m_color = color;
    m_background = background;
    update();
}

void DpiTile::setActive(bool active)
{
    if (isActive() == active && property("active").toBool() == active)
        return;
    setReadOnly(!active);
    setProperty("active", active);
    // The font follows the property only through a new polish, which also resets the palette.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void DpiTile::showValue(int value)
{
    m_shown = value;
    if (text() != QString::number(value))
        setText(QString::number(value));
    setModified(false);
}

void DpiTile::setBounds(int min, int max, int step)
{
    m_min = min;
    m_max = max;
    m_step = step > 0 ? step : 1;
}

void DpiTile::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(isActive() ? QPen(m_color, 1.0) : QPen(Qt::NoPen));
    painter.setBrush(m_background);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), RADIUS, RADIUS);
    painter.end();
    // The number, the selection and the caret in the theme's text colour: the group's own
    // colour marks the tile by its border, as several groups' colours are too dark to read on
    // the page.
    QLineEdit::paintEvent(event);
}

void DpiTile::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (isActive() && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        const int current = text().toInt();
        const int next = key == Qt::Key_Up ? current + m_step : current - m_step;
        setText(QString::number(std::clamp(next, m_min, m_max)));
        setModified(true);
        return;
    }
    if (key == Qt::Key_Escape && isModified()) {
        setText(QString::number(m_shown));
        setModified(false);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DpiTile::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit committed();
}

} // namespace zt
