// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse's device text (command 82), connection status (237) and version (4), and the
// reports it pushes on its own. The input is a script of the mouse's replies (ScriptStep);
// each reply is also decoded on its own as a pushed report. Property: the device text is
// empty or 24 characters, a version is three digits joined by dots, every pushed report has
// the listener and values its bytes say, and every read ends within its time-outs.
#include "device/device_link.h"
#include "device/hid_discovery.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/scripted_backend.h"
#include "protocol/mouse_device.h"
#include "wire/mouse_wire.h"

#include <QRegularExpression>

using namespace zt;
using namespace std::chrono_literals;

namespace {

constexpr auto READ_TIMEOUT = 1ms;
constexpr auto VERSION_TIMEOUT = 1ms;
constexpr auto LATE = 2ms;
constexpr auto LIMIT = 5s;

bool isVersionText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]\\.[0-9]\\.[0-9]$"));
    return pattern.match(text).hasMatch();
}

void checkPushedReport(const QByteArray &body)
{
    const auto report = decodePushedReport(body);
    if (!report) {
        fuzz::check(body.isEmpty() || !mouse_protocol::isPushedReport(body) ||
                        quint8(body[0]) != wire::REPORT_BATTERY,
                    "a battery report was not recognised");
        return;
    }
    fuzz::check(!listenerName(report->kind).isEmpty(), "a report kind has no listener");
    fuzz::check(report->body == body, "a report lost its bytes");
    const auto byte = [&body](int i) {
        return i < body.size() ? int(quint8(body[i])) : 0;
    };
    switch (report->kind) {
    case PushedReport::Kind::Status:
        fuzz::check(report->dpi == byte(wire::STATUS_STAGE_BYTE) - 1 &&
                        report->reportRate == byte(wire::STATUS_RATE_BYTE) - 1,
                    "a status report's stage or rate is not its bytes");
        break;
    case PushedReport::Kind::Version:
        fuzz::check(isVersionText(report->version), "a version report gave no X.Y.Z version");
        break;
    case PushedReport::Kind::Battery:
        fuzz::check(report->battery == byte(wire::BATTERY_LEVEL_BYTE),
                    "a battery report's level is not its byte");
        break;
    case PushedReport::Kind::MouseStatus:
    case PushedReport::Kind::Match:
        break;
    }
}

template <typename T> T read(QCoro::Task<T> task, const char *what)
{
    return fuzz::awaitBounded(std::move(task), LIMIT, what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QList<fuzz::ScriptStep> script = fuzz::ScriptStep::parse(fuzz::bytes(data, size));
    for (const auto &step : script)
        checkPushedReport(step.body);
    {
        fuzz::ScriptedBackend backend(script, 0xA8A4, LATE);
        DeviceLink link(&backend, READ_TIMEOUT);
        const auto entries = read(link.discovery()->devices(), "listing the devices");
        fuzz::check(entries.size() == 1, "the scripted mouse is not listed");
        MouseDevice mouse(DeviceTransport(&link, entries.first().address), VERSION_TIMEOUT);
        QObject::connect(&mouse, &MouseDevice::versionReported, [](const QString &version) {
            fuzz::check(isVersionText(version), "a version report gave no X.Y.Z version");
        });

        const int status = read(mouse.getConnectStatus(), "the connection status");
        fuzz::check(status >= 0 && status <= 255, "the connection status is no byte");
        const QString text = read(mouse.getMouseInfo(), "the device text");
        fuzz::check(text.isEmpty() || text.size() == wire::MOUSE_INFO_TEXT_SIZE,
                    "the device text is neither empty nor 24 characters");
        const auto version = read(mouse.getVersionInfo(), "the version");
        fuzz::check(!version || isVersionText(*version), "the version is no X.Y.Z version");
        const auto again = read(mouse.getConnectStatus(), "the connection status again");
        fuzz::check(again >= 0 && again <= 255, "the connection status is no byte");
    }
    fuzz::settleEventLoop();
    return 0;
}
