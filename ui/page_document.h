// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/asset_store.h"
#include "ui/dialog_runner.h"

#include <QObject>
#include <chrono>
#include <memory>

namespace zt {

class DeviceLink;
class HidBackend;
class LanguageService;
class NativeBridge;
class StateStore;
class Storage;

/// Time-outs of the device link and the version query (tests shorten them).
struct PageTimeouts
{
    std::chrono::milliseconds read{500};
    std::chrono::milliseconds version{1000};
    /// How often a mouse that does not answer is asked again.
    std::chrono::milliseconds probe{3000};
};

/// What the pages of one load share: the device link with its discovery, monitor, connections
/// and queues, the current language, the assets, the storage, the native bridge and the dialog
/// runner. Made at every full load and discarded with it, so that a reload starts without any
/// of the earlier page state. Each page makes its own state store over it (makeStore).
class PageDocument : public QObject
{
    Q_OBJECT
public:
    /// A document over the process's backend and storage; `bridge` is the shell's native
    /// services (null outside the shell: the tray is then not told of the language).
    PageDocument(HidBackend *backend, Storage *storage, NativeBridge *bridge = nullptr,
                 PageTimeouts timeouts = {}, AssetStore assets = AssetStore(),
                 QObject *parent = nullptr);

    /// A fresh state store for one page, over this document's link, storage, language, assets
    /// and version time-out. The page owns it and destroys it before the document goes.
    std::unique_ptr<StateStore> makeStore() const;

    DeviceLink *link() const { return m_link; }
    LanguageService *language() const { return m_language; }
    const AssetStore &assets() const { return m_assets; }
    Storage *storage() const { return m_storage; }
    NativeBridge *bridge() const { return m_bridge; }
    /// The seam through which the panels ask their confirm and rename questions.
    DialogRunner *dialogs() { return &m_dialogs; }
    PageTimeouts timeouts() const { return m_timeouts; }
    /// Whether the pages run inside the native shell (its services are present).
    bool insideShell() const { return m_bridge != nullptr; }

private:
    void announceLanguage(const QString &code, bool change);

    AssetStore m_assets;
    Storage *m_storage;
    NativeBridge *m_bridge;
    PageTimeouts m_timeouts;
    DialogRunner m_dialogs;
    DeviceLink *m_link = nullptr;
    LanguageService *m_language = nullptr;
};

} // namespace zt
