// SPDX-License-Identifier: GPL-3.0-or-later
// A whole device session over a scripted mouse: the input's first byte picks cable or
// receiver, the rest is the script of the mouse's replies (ScriptStep). The session opens the
// mouse and reads everything (237, 82, 4, 8, 14), then writes the settings and buttons it
// shows back (15, 9) and switches to a new configuration. Property: every step ends within
// its time-outs and no command is left waiting after them; the store then holds ten buttons
// in slot order and settings that a second trip to the mouse leaves unchanged.
#include "device/device_link.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/scripted_backend.h"
#include "fuzz/shared_storage.h"
#include "protocol/mouse_protocol.h"
#include "state/state_store.h"
#include "storage/storage.h"

using namespace zt;
using namespace std::chrono_literals;

namespace {

constexpr auto READ_TIMEOUT = 1ms;
constexpr auto VERSION_TIMEOUT = 1ms;
constexpr auto LATE = 2ms;
constexpr auto LIMIT = 10s;

void checkStore(const StateStore &store)
{
    const ButtonTable &keys = store.mouseKeys();
    fuzz::check(keys.isEmpty() || keys.size() == ButtonSlots::Count,
                "the store holds a button table without ten slots");
    for (qsizetype i = 0; i < keys.size(); ++i)
        fuzz::check(keys.at(i).index == i, "a button record left its slot");
    if (const auto &settings = store.mouseConfigInfo()) {
        // One trip to the mouse and back may clamp; a second one must change nothing.
        using namespace mouse_protocol;
        const DeviceSettings once = decodeSettings(settingsFrame(*settings).mid(1));
        fuzz::check(decodeSettings(settingsFrame(once).mid(1)) == once,
                    "the store's settings change on a second trip to the mouse");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::ensureApplication();
    {
        const int vendorId = (data[0] & 1) ? 0xA8A5 : 0xA8A4;
        fuzz::ScriptedBackend backend(fuzz::ScriptStep::parse(fuzz::bytes(data + 1, size - 1)),
                                      vendorId, LATE);
        DeviceLink link(&backend, READ_TIMEOUT);
        Storage &storage = fuzz::emptiedStorage(QStringLiteral("session.json"));
        StateStore store(&link, &storage, nullptr, AssetStore(), VERSION_TIMEOUT);

        const bool connected = fuzz::awaitBounded(store.connectMouse(), LIMIT, "connectMouse");
        fuzz::check(connected == store.deviceStatus(), "connectMouse and deviceStatus disagree");
        checkStore(store);
        if (connected && store.connectedMouse()) {
            if (const auto settings = store.mouseConfigInfo())
                fuzz::awaitBounded(store.applyMouseConfig(*settings), LIMIT, "applyMouseConfig");
            if (store.mouseKeys().size() == ButtonSlots::Count)
                fuzz::awaitBounded(store.applyMouseKeys(store.mouseKeys()), LIMIT,
                                   "applyMouseKeys");
            if (store.createProfile(QStringLiteral("fuzz")).ok()) {
                const int last = int(store.profile()->profiles().size()) - 1;
                fuzz::awaitBounded(store.switchProfile(last), LIMIT, "switchProfile");
            }
            checkStore(store);
        }
        fuzz::check(link.isIdle(), "a command still waits after the session");
    }
    fuzz::settleEventLoop();
    return 0;
}
