// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QLineEdit>

namespace zt {

/// The tile of one DPI group: the group's background, a border in the group's colour while it is
/// the active one, and its value as a centred number in the theme's text colour. Only the active
/// tile takes input; Up and Down step its value by the step within the bounds, Escape puts
/// back the value it showed. The fonts come from the theme (property `active`).
class DpiTile : public QLineEdit
{
    Q_OBJECT
public:
    explicit DpiTile(QWidget *parent = nullptr);

    /// The group's colour (border) and background.
    void setColors(const QColor &color, const QColor &background);
    /// Makes the tile the active one (editable, bordered, bold) or a read-only one.
    void setActive(bool active);
    bool isActive() const { return !isReadOnly(); }
    /// Shows `value` (also over what was typed: the panel calls it after each commit).
    void showValue(int value);
    /// The bounds and the step that Up and Down keep to.
    void setBounds(int min, int max, int step);

signals:
    /// Enter was pressed, or the tile lost the focus: the panel commits the active value.
    void committed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    static constexpr qreal RADIUS = 8;

    QColor m_color;
    QColor m_background;
    int m_shown = 0;
    int m_min = 0;
    int m_max = 0;
    int m_step = 1;
};

} // namespace zt
