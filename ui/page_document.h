#pragma once

#include "assets/asset_store.h"

#include <QObject>
#include <chrono>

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
};

/// What the pages of one load share: the device link with its discovery, monitor, connections
/// and queues, the page-wide state store and the current language. Made at every full load and
/// discarded with it, so that a reload starts without any of the earlier page state.
class PageDocument : public QObject
{
    Q_OBJECT
public:
    /// A document over the process's backend and storage; `bridge` is the shell's native
    /// services (null outside the shell: the tray is then not told of the language).
    PageDocument(HidBackend *backend, Storage *storage, NativeBridge *bridge = nullptr,
                 PageTimeouts timeouts = {}, AssetStore assets = AssetStore(),
                 QObject *parent = nullptr);
    ~PageDocument() override;

    DeviceLink *link() const { return m_link; }
    StateStore *store() const { return m_store; }
    LanguageService *language() const { return m_language; }
    const AssetStore &assets() const { return m_assets; }
    NativeBridge *bridge() const { return m_bridge; }
    /// Whether the pages run inside the native shell (its services are present).
    bool insideShell() const { return m_bridge != nullptr; }

private:
    void announceLanguage(const QString &code, bool change);

    AssetStore m_assets;
    NativeBridge *m_bridge;
    DeviceLink *m_link = nullptr;
    LanguageService *m_language = nullptr;
    StateStore *m_store = nullptr;
};

} // namespace zt
