// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buttons/key_code_mime.h"

#include <QPoint>
#include <QPushButton>

namespace zt {

/// One assignable function of the assignment box: clicked (or Enter) to give it to the
/// selected slot, dragged to give it to the slot it is dropped on.
class KeyEntryButton : public QPushButton
{
    Q_OBJECT
public:
    explicit KeyEntryButton(QWidget *parent = nullptr);

    /// What a drag of this entry carries (its label as the slot will show it, and its action).
    void setPayload(const KeyCodePayload &payload) { m_payload = payload; }
    const KeyCodePayload &payload() const { return m_payload; }
    /// Shows the entry as its list's highlighted one (the last clicked) or not.
    void setHighlighted(bool highlighted);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    KeyCodePayload m_payload;
    QPoint m_pressAt;
    bool m_pressed = false;
};

} // namespace zt
