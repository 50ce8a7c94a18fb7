// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/background_widget.h"
#include "ui/router.h"
#include "ui/toast.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class QScrollArea;

namespace zt {

/// Hosts the one page shown in the main window and plays the part of the page document:
/// the *document* object lives from one full load to the next and owns what the pages of that
/// load share (the device link, the language); the *page* widget, with its own state store, is
/// replaced on every navigation. Pages lie on the background picture, which the host paints.
///
/// Every navigation is carried out from the event loop, never inside the caller: a page may
/// ask for a full reload from its own signal handler, and the page is destroyed only after
/// that handler has returned, and never while an event loop runs inside the program's own (a
/// drag holds one, with a handler of the page below it). Several requests before the loop runs
/// collapse into the last.
///
/// The page fills the host; where the host is smaller than the page's own minimum (a small
/// screen), the page scrolls over the fixed background, and a control that the keyboard
/// focuses is scrolled into view.
class PageHost : public BackgroundWidget
{
    Q_OBJECT
public:
    /// Makes the document of a new load; the host owns it (it is deleted at the next load).
    using DocumentFactory = std::function<QObject *()>;
    /// Makes the page widget for a route; the host owns it.
    using PageFactory = std::function<QWidget *(const Route &route, QObject *document)>;

    PageHost(const AssetStore *assets, QWidget *parent = nullptr);
    ~PageHost() override;

    void setDocumentFactory(DocumentFactory factory);
    void setPageFactory(PageFactory factory);

    /// Loads an address afresh: the page and the document are discarded, the history cleared.
    void load(const QString &url);
    /// The full reload of the start address ("/"), discarding all page state.
    void reload() { load(QStringLiteral("/")); }
    /// Opens an address within the same document (no reload); it goes into the history.
    void navigate(const QString &url);
    /// Goes one step back in the history; false (and nothing happens) without history.
    bool back();
    bool canGoBack() const { return !m_history.isEmpty(); }

    const Router &router() const { return m_router; }
    /// The route of the page shown now.
    Route route() const { return m_route; }
    QWidget *page() const { return m_page; }
    QObject *document() const { return m_document; }
    /// Whether `page` is the page shown now (a discarded page may still run a handler).
    bool isCurrent(const QObject *page) const { return page && page == m_page; }
    /// The window's toasts, where the pages show their messages (the window sets them). A full
    /// load clears them, all but the outcomes; an outcome shown between the request of a load
    /// and its new page is shown once that page is there.
    void setToasts(ToastOverlay *toasts);
    ToastOverlay *toasts() const { return m_toasts; }

signals:
    /// A new page is shown (after a navigation, a history step or a load).
    void pageChanged(const zt::Route &route);
    /// A new document was made: everything of the previous load is gone.
    void documentReplaced(QObject *document);

private:
    struct Request
    {
        enum class Kind
        {
            Load,
            Navigate,
            Back
        } kind;
        QString url;
    };
    void request(Request request);
    void carryOut();
    void showPage(const QString &url);
    void discardPage();
    void followFocus(QWidget *focused);

    Router m_router;
    QScrollArea *m_scroll = nullptr;
    DocumentFactory m_documentFactory;
    PageFactory m_pageFactory;
    QPointer<QObject> m_document;
    QPointer<QWidget> m_page;
    QPointer<ToastOverlay> m_toasts;
    Route m_route;
    QStringList m_history;
    std::optional<Request> m_pending;
};

} // namespace zt
