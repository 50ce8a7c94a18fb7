// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buttons/macro.h"

#include <QPoint>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace zt {

class LanguageService;
class MacroMousePicture;

/// One tile of the macro editor's action strip: a key, a mouse button or a pause, with its
/// direction marker, the plus buttons beside it and the delete badge on it (shown under the
/// pointer). A key or mouse tile without its key or button waits for one (capture); a pause
/// tile of 0 ms shows its field. Every change leaves as a request; the strip applies it.
/// From the keyboard: Delete removes the focused tile, Enter or Space edits it, and the left
/// and right arrows move to its neighbours.
class MacroActionTile : public QWidget
{
    Q_OBJECT
public:
    /// The drag data format of a tile being moved: its action's id.
    static constexpr char MIME_TYPE[] = "application/x-zt-macro-action";

    MacroActionTile(const MacroAction &action, LanguageService *language, QWidget *parent);

    const MacroAction &action() const { return m_action; }
    /// Whether the tile waits for a key press or a mouse button.
    bool isCapturing() const { return m_capturing; }
    /// Starts waiting for a key (key tiles) or a mouse button (mouse tiles), or opens the field
    /// of a pause tile.
    void startEditing();

signals:
    /// The tile's action was changed by the user.
    void actionChanged(const zt::MacroAction &action);
    /// The delete badge was clicked.
    void removeRequested();
    /// A plus menu entry was chosen: a new action of `type` before or after the tile.
    void insertRequested(bool after, zt::MacroActionType type);
    /// The tile with action id `sourceId` was dropped on this one.
    void tileDropped(const QString &sourceId);
    /// An arrow key asks for the focus on the neighbouring tile (-1 before, +1 after).
    void stepRequested(int step);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildBody();
    /// The tile's accessible name, what it does ("Key A down", "Delay 50 ms").
    void nameForScreenReaders();
    /// A pause as its tile shows it ("50ms").
    QString delayText(double delay) const;
    QToolButton *makePlus(bool after);
    void setCapturing(bool capturing);
    void showDelayField();
    void commitDelay();
    void toggleDirection();
    void setHovered(bool hovered);
    void setFocusShown(bool shown);
    bool handleKey(const QKeyEvent &event);
    bool handleDrag(QEvent *event);
    bool handleMouseCapture(QEvent *event);

    MacroAction m_action;
    LanguageService *m_language;
    QWidget *m_body = nullptr;
    QLabel *m_text = nullptr;
    MacroMousePicture *m_picture = nullptr;
    QLineEdit *m_delayField = nullptr;
    QToolButton *m_marker = nullptr;
    QToolButton *m_plusBefore = nullptr;
    QToolButton *m_plusAfter = nullptr;
    QToolButton *m_badge = nullptr;
    bool m_capturing = false;
    bool m_swallowRelease = false;
    bool m_committing = false;
    QPoint m_pressPos;
    bool m_pressed = false;
};

} // namespace zt
