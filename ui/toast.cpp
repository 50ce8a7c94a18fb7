#include "ui/toast.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace zt {

namespace {

// The badge's colour comes with the kind's name from the theme.
struct KindLook
{
    const char *glyph;
    const char *name;
};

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
    const KindLook look = lookOf(kind);
    setObjectName(QStringLiteral("ztToast"));
    setProperty("kind", QString::fromLatin1(look.name));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, options.closable ? 8 : 16, 10);
    layout->setSpacing(10);

    auto *badge = new QLabel(QString::fromUtf8(look.glyph), this);
    badge->setAlignment(Qt::AlignCenter);
    badge->setObjectName(QStringLiteral("toastBadge"));
    badge->setProperty("kind", QString::fromLatin1(look.name));
    badge->setFixedSize(20, 20);
    layout->addWidget(badge);

    m_text = new QLabel(text, this);
    m_text->setTextFormat(Qt::PlainText);
    // Short messages stay on one line; long ones wrap at a readable width.
    constexpr int MAX_TEXT_WIDTH = 560;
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

void Toast::dismiss()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    hide();
    emit dismissed();
    deleteLater();
}

ToastOverlay::ToastOverlay(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

Toast *ToastOverlay::show(ToastKind kind, const QString &text, ToastOptions options)
{
    auto *toast = new Toast(kind, text, options, m_window);
    m_toasts.append(toast);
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
    QList<Toast *> shown;
    for (const auto &toast : m_toasts) {
        if (toast)
            shown.append(toast.data());
    }
    return shown;
}

void ToastOverlay::clear()
{
    const auto shown = toasts();
    for (Toast *toast : shown)
        toast->dismiss();
}

bool ToastOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        layoutToasts();
    // A page widget added after a toast would otherwise cover it.
    if (watched == m_window && event->type() == QEvent::ChildAdded) {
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
        const QSize size = toast->sizeHint().boundedTo(QSize(m_window->width() - 32, 400));
        toast->resize(size);
        int &top = nextTop[toast->options().offset ? 0 : 1];
        toast->move((m_window->width() - size.width()) / 2, top);
        top += size.height() + SPACING;
    }
}

} // namespace zt
