// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sim/simulated_backend.h"
#include "storage/storage.h"
#include "tests/support/find_child.h"
#include "tests/support/queued_bridge.h"
#include "ui/device_page.h"
#include "ui/device_panels.h"
#include "ui/home_page.h"
#include "ui/page_document.h"
#include "ui/page_host.h"
#include "ui/tab_frame.h"
#include "ui/toast.h"

#include <QTemporaryDir>

namespace zt::test {

/// One window's pages over the simulated mouse: the backend, a Storage in its own temporary
/// folder, the page host with the program's pages and the given panels, the window's toasts, a
/// queued native bridge, and short time-outs. Everything goes with the fixture; the stored data
/// goes with its folder.
class PageFixture
{
public:
    /// A command without an answer gives up after this long.
    static constexpr std::chrono::milliseconds ReadTimeout{80};
    /// The version query waits this long for its report.
    static constexpr std::chrono::milliseconds VersionTimeout{120};
    /// A mouse that does not answer is asked again this often.
    static constexpr std::chrono::milliseconds ProbeInterval{200};

    /// The mouse plugged in as `mode`; every device page builds `panels`; `language` is the
    /// stored language choice (none: the default).
    explicit PageFixture(SimulatedBackend::Mode mode = SimulatedBackend::Mode::Both,
                         DevicePanels panels = {}, const QString &language = {});
    /// Lets the writes still on their way reach the mouse first, so that no command's
    /// coroutine is left waiting when the link goes.
    ~PageFixture();

    HomePage *home() const { return qobject_cast<HomePage *>(host.page()); }
    DevicePage *device() const { return qobject_cast<DevicePage *>(host.page()); }
    PageDocument *document() const { return qobject_cast<PageDocument *>(host.document()); }
    /// The shown page's own store (null on the not-found page).
    StateStore *store() const;
    /// The dialog runner of the current load, where a test queues its answers.
    DialogRunner *dialogs() const { return document() ? document()->dialogs() : nullptr; }

    /// Loads the home page afresh and waits for its first listing to show a card.
    bool openHome();
    /// Loads the device page afresh for the mouse on `connection` (Cable or Receiver by its
    /// name; Both without a name, so that the page picks) and waits until its frame shows and
    /// its reading is done. Yields the page, or null when the frame did not come.
    DevicePage *openDevice(SimulatedBackend::Mode connection = SimulatedBackend::Mode::Cable);

    /// The panel in the device page's tab `key`, if it is a `T`.
    template <typename T> T *panel(TabKey key) const
    {
        return device() ? qobject_cast<T *>(device()->tabFrame()->panel(key)) : nullptr;
    }
    /// The first `T` in the device page's side panel.
    template <typename T> T *sidePanel() const
    {
        return device() ? child<QWidget>(device(), "sideContent")->findChild<T *>() : nullptr;
    }

private:
    QTemporaryDir m_dir;

public:
    AssetStore assets;
    SimulatedBackend backend;
    Storage storage;
    QueuedBridge bridge;
    PageHost host;
    /// The window's toasts; every page shows its messages here.
    ToastOverlay toasts{&host};
    /// How many documents (full loads) were made.
    int documents = 0;
};

} // namespace zt::test
