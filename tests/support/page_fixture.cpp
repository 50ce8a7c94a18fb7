// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/page_fixture.h"

#include "device/device_link.h"
#include "device/hid_discovery.h"
#include "ui/pages.h"
#include "ui/router.h"

#include <QTest>

namespace zt::test {

// Sets up a page host on simulated hardware and drives it to a known page. The constructor stores
// the language before it installs the pages, and loads none itself; openHome and openDevice start
// a load, then run the event loop until the page is ready. The destructor waits for the link to
// fall idle while the backend and storage still exist.
PageFixture::PageFixture(SimulatedBackend::Mode mode, DevicePanels panels, const QString &language)
    : backend(mode), storage(m_dir.filePath(QStringLiteral("storage.json"))), host(&assets)
{
    if (!language.isEmpty())
        storage.setItem(QStringLiteral("language"), language);
    host.setToasts(&toasts);
    installPages(
        &host,
        [this] {
            ++documents;
            return new PageDocument(&backend, &storage, &bridge,
                                    PageTimeouts{ReadTimeout, VersionTimeout, ProbeInterval});
        },
        std::move(panels));
    host.resize(1530, 865);
    host.show();
}

StateStore *PageFixture::store() const
{
    if (const DevicePage *page = device())
        return page->store();
    if (HomePage *page = home())
        return page->store();
    return nullptr;
}

bool PageFixture::openHome()
{
    host.load(QStringLiteral("/"));
    return QTest::qWaitFor([this] { return home() && !home()->devices().isEmpty(); });
}

DevicePage *PageFixture::openDevice(SimulatedBackend::Mode connection)
{
    const SimulatedMouse *mouse =
        connection == SimulatedBackend::Mode::Receiver ? backend.receiver() : backend.cable();
    // An empty name selects the plain /detail address; that happens for Both and when no mouse is
    // plugged on the asked connection.
    const QString name = connection == SimulatedBackend::Mode::Both || !mouse
                             ? QString()
                             : HidDiscovery::normalizeProductName(mouse->info().productName);
    host.load(name.isEmpty() ? QStringLiteral("/detail") : Router::detailUrl(name));
    // Each poll fetches device() anew instead of holding a page across the load. After Qt's
    // default five seconds the wait gives up and the caller gets null.
    const bool shown = QTest::qWaitFor(
        [this] { return device() && device()->isFrameShown() && !device()->isOpening(); });
    return shown ? device() : nullptr;
}

PageFixture::~PageFixture()
{
    // Bounded: a mouse that stopped answering ends each command after its time-out.
    [[maybe_unused]] const bool idle = QTest::qWaitFor(
        [this] {
            // With no document loaded there is no link to wait for, so the wait ends at once.
            const PageDocument *loaded = document();
            return !loaded || loaded->link()->isIdle();
        },
        5000);
}

} // namespace zt::test
