// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/asset_store.h"
#include "device/device_link.h"
#include "i18n/language_service.h"
#include "sim/simulated_backend.h"
#include "state/state_store.h"
#include "storage/storage.h"

#include <QTemporaryDir>
#include <chrono>

namespace zt::test {

/// A connected session over the simulated mouse, as a page has it: the simulated backend, a
/// Storage in its own temporary folder, a device link with short time-outs, the language
/// service and the state store, with connectMouse awaited in the constructor. Everything goes
/// with the fixture; the stored data goes with its folder.
class SessionFixture
{
public:
    /// A command without an answer gives up after this long.
    static constexpr std::chrono::milliseconds ReadTimeout{60};
    /// The version query waits this long for its report.
    static constexpr std::chrono::milliseconds VersionTimeout{100};

    /// Plugs in the simulated mouse as `mode` with `options` and connects the store to it
    /// (`productName` as connectMouse takes it).
    explicit SessionFixture(SimulatedBackend::Mode mode = SimulatedBackend::Mode::Cable,
                            SimOptions options = {}, const QString &productName = {});

    /// Whether connectMouse found and opened the mouse.
    bool connected() const { return m_connected; }
    /// The simulated mouse the store talks to: the cable's, else the receiver's.
    SimulatedMouse *mouse() const;
    /// The commands the mouse received since the connection's reads.
    QList<int> commandsSinceConnection() const;
    /// The stored text under `key`, or nothing.
    std::optional<QString> stored(const QString &key) const { return storage.getItem(key); }

private:
    QTemporaryDir m_dir;

public:
    AssetStore assets;
    SimulatedBackend backend;
    DeviceLink link;
    Storage storage;
    LanguageService language;
    StateStore store;

private:
    bool m_connected = false;
    qsizetype m_commandsAtConnection = 0;
};

} // namespace zt::test
