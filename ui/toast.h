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
};

/// One short message at the top of the window.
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

private:
    ToastKind m_kind;
    ToastOptions m_options;
    QLabel *m_text = nullptr;
    QToolButton *m_close = nullptr;
    QTimer *m_timer = nullptr;
    bool m_dismissed = false;
};

/// Shows toasts centred at the top of a window, stacked one under the other, and keeps them
/// placed when the window is resized. Toasts are children of the window, above its pages.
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
    Toast *show(ToastKind kind, const QString &text, ToastOptions options = {});
    Toast *success(const QString &text, ToastOptions options = {});
    Toast *error(const QString &text, ToastOptions options = {});
    Toast *info(const QString &text, ToastOptions options = {});

    /// The toasts shown now, oldest first.
    QList<Toast *> toasts() const;
    /// Dismisses every toast (a full reload starts without old messages).
    void clear();

signals:
    void toastShown(zt::Toast *toast);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutToasts();

    QWidget *m_window;
    QList<QPointer<Toast>> m_toasts;
};

} // namespace zt
