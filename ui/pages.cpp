// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages.h"

#include "storage/storage.h"
#include "ui/device_page.h"
#include "ui/home_page.h"
#include "ui/page_host.h"
#include "ui/toast.h"

#include <QLabel>
#include <QLoggingCategory>
#include <algorithm>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcPages)

namespace zt {

namespace {

/// Stays until closed, over later reloads too: the user needs time to read the fix.
void showOpenFailure(PageHost *host, const QString &message)
{
    qCWarning(lcPages).noquote() << message;
    ToastOverlay *toasts = host->toasts();
    if (!toasts)
        return;
    // Coming back to the page does not stack the same message under the one still open.
    const QList<Toast *> open = toasts->toasts();
    if (std::any_of(open.cbegin(), open.cend(),
                    [&](const Toast *t) { return t->text() == message; }))
        return;
    toasts->error(message, ToastOptions{std::chrono::milliseconds(0), true, true, true});
}

/// Shows, once each, the store's reports of unreadable texts it kept aside: those made before
/// this page and those made while it is shown. `shown` counts the reports already shown.
void showRecoveries(PageHost *host, Storage *storage, QWidget *page,
                    const std::shared_ptr<qsizetype> &shown)
{
    const auto showNew = [host, storage, shown] {
        const QList<StorageRecovery> recoveries = storage->recoveries();
        for (; *shown < recoveries.size(); ++*shown)
            showOpenFailure(host, recoveries.at(*shown).message());
    };
    showNew();
    QObject::connect(storage, &Storage::recovered, page, showNew);
}

} // namespace

QWidget *makePage(PageHost *host, const Route &route, PageDocument *document,
                  const DevicePanels &panels)
{
    switch (route.page) {
    case Route::Page::Detail: {
        auto *page = new DevicePage(document, route, panels, host->toasts());
        // The background picture belongs to the frame: the waiting page is the plain colour.
        host->setPictureVisible(page->isFrameShown());
        QObject::connect(page, &DevicePage::frameShownChanged, host, &PageHost::setPictureVisible);
        QObject::connect(page, &DevicePage::backRequested, host, [host] { host->back(); });
        QObject::connect(page, &DevicePage::homeRequested, host, [host] { host->reload(); });
        QObject::connect(page, &DevicePage::openFailed, host,
                         [host](const QString &message) { showOpenFailure(host, message); });
        return page;
    }
    case Route::Page::NotFound: {
        host->setPictureVisible(true);
        auto *label = new QLabel(QStringLiteral("404: This page could not be found."));
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
    case Route::Page::Home:
        break;
    }
    host->setPictureVisible(true);
    auto *page = new HomePage(document);
    QObject::connect(page, &HomePage::navigateRequested, host,
                     [host](const QString &url) { host->navigate(url); });
    return page;
}

void installPages(PageHost *host, PageDocumentFactory makeDocument, DevicePanels panels)
{
    host->setDocumentFactory([makeDocument]() -> QObject * { return makeDocument(); });
    host->setPageFactory([host, panels = std::move(panels), shown = std::make_shared<qsizetype>(0)](
                             const Route &route, QObject *document) -> QWidget * {
        auto *pageDocument = qobject_cast<PageDocument *>(document);
        if (!pageDocument)
            return nullptr;
        QWidget *page = makePage(host, route, pageDocument, panels);
        if (page && pageDocument->storage())
            showRecoveries(host, pageDocument->storage(), page, shown);
        return page;
    });
}

void installPages(PageHost *host, HidBackend *backend, Storage *storage, NativeBridge *bridge,
                  DevicePanels panels)
{
    installPages(
        host, [backend, storage, bridge] { return new PageDocument(backend, storage, bridge); },
        std::move(panels));
}

} // namespace zt
