// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QColor>

namespace zt {

/// A round selector drawn in one colour (a DPI group's), with an optional label beside it. The
/// label's font and colour come from the theme, so that it reads on the page whatever the
/// group's colour.
class RoundSelector : public QAbstractButton
{
    Q_OBJECT
public:
    explicit RoundSelector(QWidget *parent = nullptr);

    /// The colour of the ring and the dot.
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static constexpr int DIAMETER = 18;
    static constexpr int GAP = 8;

    QColor m_color;
};

} // namespace zt
