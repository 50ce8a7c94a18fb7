// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMimeData>
#include <QPushButton>

namespace zt {

/// The label of one drawn button slot beside the mouse picture: clicked (or Enter) to select
/// the slot, a drop target for dragged functions, and a stop of the arrow keys' walk across the
/// hot spots.
class HotSpotLabel : public QPushButton
{
    Q_OBJECT
public:
    HotSpotLabel(int slot, QWidget *parent = nullptr);

    /// The button slot this label stands for.
    int slot() const { return m_slot; }
    /// Shows the label as the selected slot's (bold text, accent border) or not.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

signals:
    /// Dragged function data was dropped on the label.
    void dropped(int slot, const QMimeData *data);
    /// The pointer came onto the label (true) or left it (false).
    void hoverChanged(int slot, bool inside);
    /// An arrow key asks for the previous (-1) or next (+1) hot spot.
    void stepRequested(int slot, int step);
    /// Delete asks to put the slot back at its factory action.
    void restoreRequested(int slot);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_slot;
    bool m_selected = false;
};

} // namespace zt
