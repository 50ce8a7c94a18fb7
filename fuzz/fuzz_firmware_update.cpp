// SPDX-License-Identifier: GPL-3.0-or-later
// A whole firmware update of a small stand-in image to a scripted updater: the input is the
// script of the updater's answers (ScriptStep) on the update collection. Property: the update
// ends within its time-outs with one outcome (a success without an error, or a failure with
// its message), the manager ends the attempt once and stops its timer, and progress stays
// within 0 to 100.
#include "firmware/ota_hid_manager.h"
#include "firmware/ota_manager.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/scripted_backend.h"

#include <QCryptographicHash>

using namespace zt;
using namespace std::chrono_literals;

namespace {

constexpr auto ANSWER_TIMEOUT = 2ms;
constexpr auto FINAL_TIMEOUT = 3ms;
constexpr auto PAUSE_TIMEOUT = 5ms;
constexpr auto LATE = 3ms;
constexpr auto LIMIT = 20s;
constexpr int CABLE_VENDOR_ID = 0xA8A4;
constexpr int PRODUCT_ID = 0x2255;

QByteArray image()
{
    QByteArray bytes("POT", 4);
    for (int i = bytes.size(); i < 300; ++i)
        bytes.append(char((i * 37) & 0xFF));
    return bytes;
}

FirmwareManifest manifest(const QByteArray &bytes)
{
    FirmwareManifest m;
    m.file = QStringLiteral("fuzz.fot");
    m.version = QStringLiteral("3.2.2");
    m.size = bytes.size();
    m.md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
    m.identification = QByteArrayLiteral("ZTSTAND");
    m.standIn = true;
    return m;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    static const QByteArray bytes = image();
    {
        fuzz::ScriptedBackend backend(fuzz::ScriptStep::parse(fuzz::bytes(data, size)),
                                      CABLE_VENDOR_ID, LATE);
        OtaHidManager channel(&backend);
        const bool found = fuzz::awaitBounded(channel.findDevice(CABLE_VENDOR_ID, PRODUCT_ID),
                                              LIMIT, "finding the updater");
        fuzz::check(found, "the scripted updater was not found");
        OtaManager manager(&channel, ANSWER_TIMEOUT, FINAL_TIMEOUT, PAUSE_TIMEOUT);
        int ends = 0;
        QObject::connect(&manager, &OtaManager::attemptEnded, [&ends](bool) { ++ends; });
        QObject::connect(&manager, &OtaManager::otaProgress, [](int percent) {
            fuzz::check(percent >= 0 && percent <= 100, "progress outside 0 to 100");
        });

        const OtaOutcome outcome =
            fuzz::awaitBounded(manager.update(bytes, manifest(bytes)), LIMIT, "the update");
        fuzz::check(outcome.success ? !outcome.error && outcome.message.isEmpty()
                                    : !outcome.message.isEmpty(),
                    "the outcome contradicts itself");
        // Whatever the updater still sends must not start the attempt again.
        bool never = false;
        fuzz::driveEventLoop(never, 2 * LATE);
        fuzz::check(ends == 1, "the attempt did not end exactly once");
        fuzz::check(!manager.isTimerRunning(), "the answer timer runs after the attempt");
        channel.disconnect();
    }
    fuzz::settleEventLoop();
    return 0;
}
