// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace zt {

/// The picture of a mouse button tile: a mouse outline with the used button filled (left
/// half, wheel, right half, or a side button), drawn at 70 % opacity, fully while capturing.
class MacroMousePicture : public QWidget
{
    Q_OBJECT
public:
    /// A picture of button `button` (0..4; -1: none set yet).
    MacroMousePicture(int button, QWidget *parent);

    void setButton(int button);
    void setCapturing(bool capturing);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_button;
    bool m_capturing = false;
};

} // namespace zt
