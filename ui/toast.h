// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <chrono>

class QLabel;
class QTimer;
class QToolButton;

namespace zt {

enum class ToastKind
{
    Success,
    Error,
    Info
};

/// How one toast is shown.
struct ToastOptions
{
    std::chrono::milliseconds duration{3000}; ///< zero or less: stays until closed
    bool closable = true;                     ///< shows a close control
    bool offset = true;                       ///< 60 px below the top edge, else at the top
    /// Reports how an operation ended (an update done or failed, a write lost with the mouse):
    /// it outlives the page, and while the window is about to load a page afresh it waits to be
    /// shown on the page that comes.
    bool outcome = false;
    /// Drawn in the accent colour (the success toasts of the macro views).
    bool accent = false;
};

/// One short message at the top of the window. Only its close control takes the mouse: a
/// click anywhere else on it reaches the control under it, as if the toast were not there.
class Toast : public QFrame
{
    Q_OBJECT
public:
    Toast(ToastKind kind, const QString &text, ToastOptions options, QWidget *parent);

    ToastKind kind() const { return m_kind; }
    QString text() const;
    ToastOptions options() const { return m_options; }

    /// Removes the toast now (as its time-out or its close control does).
    void dismiss();

signals:
    /// The toast goes away; it is deleted right after.
    void dismissed();

protected:
    bool event(QEvent *event) override;

private:
    /// Hands a mouse event to the widget under the toast; false when there is none.
    bool passOn(QEvent *event);

    ToastKind m_kind;
    ToastOptions m_options;
    QLabel *m_text = nullptr;
    QToolButton *m_close = nullptr;
    QTimer *m_timer = nullptr;
    QPointer<QWidget> m_pressed; ///< the widget under the toast that took the last press
    bool m_dismissed = false;
};

/// Shows toasts centred at the top of a window, stacked one under the other, and keeps them
/// placed when the window is resized. Toasts are children of the window, above its pages. The
/// window's page host clears them at a full reload, all but the outcomes, and holds the
/// outcomes shown while a reload is on its way until the new page is there.
class ToastOverlay : public QObject
{
    Q_OBJECT
public:
    /// The vertical offset of toasts placed below the device page's header.
    static constexpr int HEADER_OFFSET = 60;
    /// The distance from the top edge of toasts shown without the offset.
    static constexpr int EDGE_MARGIN = 16;
    static constexpr int SPACING = 8;

    explicit ToastOverlay(QWidget *window);

    /// Shows a toast and yields it (owned by the window; it deletes itself when dismissed).
    /// An outcome kept back while held yields null.
    Toast *show(ToastKind kind, const QString &text, ToastOptions options = {});
    Toast *success(const QString &text, ToastOptions options = {});
    Toast *error(const QString &text, ToastOptions options = {});
    Toast *info(const QString &text, ToastOptions options = {});

    /// The toasts shown now, oldest first.
    QList<Toast *> toasts() const;
    /// Dismisses every toast but the outcomes (a full reload starts without old messages).
    void clear();
    /// While held, an outcome is kept back instead of shown; releasing shows those kept, in
    /// their order. The page host holds them from a reload's request until its new page.
    void setHeld(bool held);
    bool isHeld() const { return m_held; }

signals:
    void toastShown(zt::Toast *toast);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutToasts();

    struct Kept
    {
        ToastKind kind;
        QString text;
        ToastOptions options;
    };

    QWidget *m_window;
    QList<QPointer<Toast>> m_toasts;
    QList<Kept> m_kept;
    bool m_held = false;
};

} // namespace zt
