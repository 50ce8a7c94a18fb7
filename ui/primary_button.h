// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPushButton>
#include <QVariantAnimation>

namespace zt {

/// The accent-coloured button: #FF5019, turning #FFA500 under the pointer in 0.3 s. The theme
/// gives its shape and text; the button paints its fading background itself, as a style sheet
/// cannot fade.
class PrimaryButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PrimaryButton(const QString &text = {}, QWidget *parent = nullptr);

    /// The background colour of this moment (between the accent and the hover colour).
    QColor currentColor() const { return m_color; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fadeTo(const QColor &target);
    void applyColor(const QColor &color);

    static constexpr qreal RADIUS = 8;

    QColor m_color;
    QVariantAnimation m_fade;
};

} // namespace zt
