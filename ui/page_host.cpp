// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/page_host.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QStackedLayout>
#include <QThread>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcRouter)

namespace zt {

namespace {

/// How often a page change waits on while a loop runs inside the program's own.
constexpr std::chrono::milliseconds NESTED_LOOP_RETRY{20};

} // namespace

PageHost::PageHost(const AssetStore *assets, QWidget *parent)
    : BackgroundWidget(parent), m_router(assets)
{
    setObjectName(QStringLiteral("ztPageHost"));
    auto *layout = new QStackedLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // At or above the page's minimum the area adds nothing: no frame, no bars, no colour.
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("pageScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Focus given back by the window's activation stays where the user scrolled to.
        if (old)
            followFocus(now);
    });
    m_documentFactory = [] {
        return new QObject;
    };
}

PageHost::~PageHost()
{
    // The QWidget part still hides (and moves the focus) after this: the slot must not see it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The page goes before the document it may still use.
    delete m_page.data();
    delete m_document.data();
}

void PageHost::setDocumentFactory(DocumentFactory factory)
{
    m_documentFactory = std::move(factory);
}

void PageHost::setPageFactory(PageFactory factory)
{
    m_pageFactory = std::move(factory);
}

void PageHost::setToasts(ToastOverlay *toasts)
{
    if (m_toasts)
        disconnect(this, &PageHost::documentReplaced, m_toasts, nullptr);
    m_toasts = toasts;
    // A full reload starts the page afresh: messages of the discarded page go with it.
    if (toasts)
        connect(this, &PageHost::documentReplaced, toasts, &ToastOverlay::clear);
}

void PageHost::load(const QString &url)
{
    request({Request::Kind::Load, url});
}

void PageHost::navigate(const QString &url)
{
    request({Request::Kind::Navigate, url});
}

bool PageHost::back()
{
    if (m_history.isEmpty())
        return false;
    request({Request::Kind::Back, {}});
    return true;
}

void PageHost::request(Request next)
{
    // A full load wins over a navigation asked for in the same turn of the loop.
    if (m_pending && m_pending->kind == Request::Kind::Load && next.kind != Request::Kind::Load)
        return;
    const bool scheduled = m_pending.has_value();
    m_pending = std::move(next);
    // An operation's end that comes with the reload is to be read on the page that follows.
    if (m_pending->kind == Request::Kind::Load && m_toasts)
        m_toasts->setHeld(true);
    if (!scheduled)
        QTimer::singleShot(0, this, &PageHost::carryOut);
}

void PageHost::carryOut()
{
    if (!m_pending)
        return;
    // A loop run inside the program's own (a drag) has a handler of the page below it on the
    // stack: the page may go only once that loop has returned.
    if (QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(NESTED_LOOP_RETRY, this, &PageHost::carryOut);
        return;
    }
    const Request next = *m_pending;
    m_pending.reset();
    switch (next.kind) {
    case Request::Kind::Load: {
        discardPage();
        delete m_document.data();
        m_history.clear();
        setPictureVisible(true);
        m_document = m_documentFactory ? m_documentFactory() : new QObject;
        m_document->setParent(this);
        emit documentReplaced(m_document);
        showPage(next.url);
        if (m_toasts)
            m_toasts->setHeld(false);
        break;
    }
    case Request::Kind::Navigate:
        if (m_page)
            m_history.append(m_route.url);
        showPage(next.url);
        break;
    case Request::Kind::Back:
        if (!m_history.isEmpty())
            showPage(m_history.takeLast());
        break;
    }
}

void PageHost::discardPage()
{
    if (m_page)
        m_scroll->takeWidget();
    delete m_page.data();
    m_page = nullptr;
}

void PageHost::followFocus(QWidget *focused)
{
    // Tab scrolls by itself (QScrollArea); this is for the arrow keys and shortcuts. A click
    // focuses what the user sees, and must not make the page jump.
    if (!focused || !m_page || !m_page->isAncestorOf(focused) ||
        QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    m_scroll->ensureWidgetVisible(focused);
}

void PageHost::showPage(const QString &url)
{
    discardPage();
    if (!m_document) {
        m_document = m_documentFactory ? m_documentFactory() : new QObject;
        m_document->setParent(this);
        emit documentReplaced(m_document);
    }
    m_route = m_router.resolve(url);
    qCDebug(lcRouter) << "showing" << m_route.url << "as" << m_route.document;
    QWidget *page = m_pageFactory ? m_pageFactory(m_route, m_document) : nullptr;
    if (!page)
        page = new QWidget;
    m_page = page;
    m_scroll->setWidget(page);
    page->setAutoFillBackground(false); // the area fills its widget; the background shows here
    page->show();
    emit pageChanged(m_route);
}

} // namespace zt
