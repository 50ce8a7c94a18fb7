// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toast.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace zt {

namespace {

// The badge's colour comes with the kind's name from the theme.
struct KindLook
{
    // Held as UTF-8, since the check mark lies outside Latin-1.
    const char *glyph;
    // Becomes the "kind" property of the toast and its badge, so it has to match the value that
    // the style rules select on.
    const char *name;
};

// Info leaves the switch by break and shares the final return, which also gives a value outside
// the enumeration a usable look. Without a default label, compilers can warn when a new kind is
// not handled.
KindLook lookOf(ToastKind kind)
{
    switch (kind) {
    case ToastKind::Success:
        return {"\u2713", "success"};
    case ToastKind::Error:
        return {"!", "error"};
    case ToastKind::Info:
        break;
    }
    return {"i", "info"};
}

} // namespace

Toast::Toast(ToastKind kind, const QString &text, ToastOptions options, QWidget *parent)
    : QFrame(parent), m_kind(kind), m_options(options)
{
    // The name and the properties are set before the toast is first shown, so the style rules that
    // select on them apply from the first polish.
    const KindLook look = lookOf(kind);
    setObjectName(QStringLiteral("ztToast"));
    setProperty("kind", QString::fromLatin1(look.name));
    setProperty("accent", options.accent);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, options.closable ? 8 : 16, 10);
    layout->setSpacing(10);

    auto *badge = new QLabel(QString::fromUtf8(look.glyph), this);
    badge->setAlignment(Qt::AlignCenter);
    badge->setObjectName(QStringLiteral("toastBadge"));
    badge->setProperty("kind", QString::fromLatin1(look.name));
    badge->setProperty("accent", options.accent);
    badge->setFixedSize(20, 20);
    layout->addWidget(badge);

    m_text = new QLabel(text, this);
    // Plain text keeps a message that contains markup characters from being read as rich text.
    m_text->setTextFormat(Qt::PlainText);
    // The labels leave the mouse to the toast, which hands it on to what lies under it.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Short messages stay on one line; long ones wrap at a readable width.
    constexpr int MAX_TEXT_WIDTH = 560;
    // The label is fixed at the limit as soon as the text is wider: 700 px of text wraps within
    // 560 px, while 300 px stays on one line.
    if (m_text->fontMetrics().horizontalAdvance(text) > MAX_TEXT_WIDTH) {
        m_text->setWordWrap(true);
        m_text->setFixedWidth(MAX_TEXT_WIDTH);
    }
    layout->addWidget(m_text, 1);

    if (options.closable) {
        m_close = new QToolButton(this);
        m_close->setText(QStringLiteral("\u00d7"));
        m_close->setCursor(Qt::PointingHandCursor);
        m_close->setObjectName(QStringLiteral("toastClose"));
        m_close->setAutoRaise(true);
        connect(m_close, &QToolButton::clicked, this, &Toast::dismiss);
        layout->addWidget(m_close);
    }

    // Without a timer the toast stays until dismiss() is called, by the close control if there is
    // one or by other code.
    if (options.duration.count() > 0) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &Toast::dismiss);
        m_timer->start(options.duration);
    }
}

QString Toast::text() const
{
    return m_text->text();
}

// Pointer events are caught here, before QFrame sends them to its handlers. Those that find no
// widget below take the normal route.
bool Toast::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        if (passOn(event))
            return true;
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

// Finds the target in the window's coordinates, then sends it a copy of the event with the
// position converted to its own. With the toast at (300, 60), a click at (20, 10) lies at (320,
// 70) in the window; a button at (310, 50) receives it at (10, 20).
bool Toast::passOn(QEvent *event)
{
    QWidget *window = parentWidget();
    if (!window)
        return false;
    auto *pointer = static_cast<QSinglePointEvent *>(event);
    const QPointF inWindow = mapToParent(pointer->position());
    QWidget *target = m_pressed;
    // A press picks the widget under the toast; the rest of the click goes where the press went.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel ||
        event->type() == QEvent::MouseButtonDblClick || !target) {
        // childAt() skips widgets with this attribute; without it the search would find the toast
        // itself. It is switched off again at once so that the toast keeps receiving events.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        target = window->childAt(inWindow.toPoint());
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        // A wheel turn looks up its own target but leaves the press target alone, so scrolling
        // during a held click does not redirect the release.
        if (event->type() != QEvent::Wheel)
            m_pressed = target;
    }
    if (!target || target == this)
        return false;
    const QPointF local = target->mapFrom(window, inWindow);
    if (event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        QWheelEvent copy(local, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                         wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                         wheel->source(), wheel->pointingDevice());
        QApplication::sendEvent(target, &copy);
    } else {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        QMouseEvent copy(mouse->type(), local, mouse->scenePosition(), mouse->globalPosition(),
                         mouse->button(), mouse->buttons(), mouse->modifiers(),
                         mouse->pointingDevice());
        QApplication::sendEvent(target, &copy);
    }
    // With two buttons down, releasing the first keeps the target, so the second release still
    // reaches the same widget.
    if (event->type() == QEvent::MouseButtonRelease && pointer->buttons() == Qt::NoButton)
        m_pressed = nullptr;
    return true;
}

void Toast::dismiss()
{
    // The time-out, the close control and clear() can each get here; the guard lets dismissed() go
    // out once.
    if (m_dismissed)
        return;
    m_dismissed = true;
    hide();
    emit dismissed();
    // Deletion waits for the event loop, because this may be running inside a signal of the
    // toast's own button or timer.
    deleteLater();
}

ToastOverlay::ToastOverlay(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

Toast *ToastOverlay::show(ToastKind kind, const QString &text, ToastOptions options)
{
    // Other toasts are shown even while held.
    if (m_held && options.outcome) {
        m_kept.append({kind, text, options});
        return nullptr;
    }
    auto *toast = new Toast(kind, text, options, m_window);
    m_toasts.append(toast);
    // Runs during dismiss(), before the toast is deleted, so the remaining toasts close the gap at
    // once.
    connect(toast, &Toast::dismissed, this, [this, toast] {
        m_toasts.removeAll(toast);
        layoutToasts();
    });
    toast->show();
    toast->raise();
    layoutToasts();
    emit toastShown(toast);
    return toast;
}

Toast *ToastOverlay::success(const QString &text, ToastOptions options)
{
    return show(ToastKind::Success, text, options);
}

Toast *ToastOverlay::error(const QString &text, ToastOptions options)
{
    return show(ToastKind::Error, text, options);
}

Toast *ToastOverlay::info(const QString &text, ToastOptions options)
{
    return show(ToastKind::Info, text, options);
}

QList<Toast *> ToastOverlay::toasts() const
{
    // A toast destroyed without dismiss() leaves a null pointer in the list, which is skipped
    // here.
    QList<Toast *> shown;
    for (const auto &toast : m_toasts) {
        if (toast)
            shown.append(toast.data());
    }
    return shown;
}

void ToastOverlay::clear()
{
    // Works on a copy, because dismiss() removes the toast from m_toasts while this loop runs.
    const auto shown = toasts();
    for (Toast *toast : shown)
        if (!toast->options().outcome)
            toast->dismiss();
}

void ToastOverlay::setHeld(bool held)
{
    m_held = held;
    if (held)
        return;
    // The list is emptied first, so an outcome held back anew by a toastShown handler goes into a
    // fresh list and not the one being walked.
    const QList<Kept> kept = std::exchange(m_kept, {});
    for (const Kept &toast : kept)
        show(toast.kind, toast.text, toast.options);
}

bool ToastOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        layoutToasts();
    // A page widget added after a toast would otherwise cover it.
    if (watched == m_window && event->type() == QEvent::ChildAdded) {
        // Waits for the event loop, since ChildAdded can arrive before the new widget is fully set
        // up. Raising oldest first leaves the newest toast on top.
        QTimer::singleShot(0, this, [this] {
            for (Toast *toast : toasts())
                toast->raise();
        });
    }
    return QObject::eventFilter(watched, event);
}

void ToastOverlay::layoutToasts()
{
    // Toasts with and without the offset form two stacks, each growing downwards.
    int nextTop[2] = {HEADER_OFFSET, EDGE_MARGIN};
    for (Toast *toast : toasts()) {
        toast->adjustSize();
        // Leaves at least 16 px free on either side once centred, and caps the height at 400.
        const QSize size = toast->sizeHint().boundedTo(QSize(m_window->width() - 32, 400));
        toast->resize(size);
        // A reference, so each stack advances its own position: two offset toasts 40 px high land
        // at 60 and 60 + 40 + 8 = 108.
        int &top = nextTop[toast->options().offset ? 0 : 1];
        toast->move((m_window->width() - size.width()) / 2, top);
        top += size.height() + SPACING;
    }
}

} // namespace zt
