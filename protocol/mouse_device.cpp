// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/mouse_device.h"

#include "device/hid_connection.h"
#include "protocol/protocol_log.h"
#include "wire/mouse_wire.h"

#include <QPointer>
#include <QTimer>
#include <memory>
#include <qcoro/qcorotimer.h>

namespace zt {

using namespace mouse_protocol;

namespace {

constexpr int WIRED_VENDOR_ID = 0xA8A4;

int byteAt(const QByteArray &body, int index)
{
    return index < body.size() ? quint8(body.at(index)) : 0;
}

} // namespace

MouseDevice::MouseDevice(DeviceTransport transport, std::chrono::milliseconds versionTimeout,
                         AssetStore assets, QObject *parent)
    : QObject(parent), m_api(std::move(transport)), m_versionTimeout(versionTimeout),
      m_assets(std::move(assets))
{
    if (HidConnection *hid = m_api.getHID()) {
        m_vendorId = hid->vendorId();
        m_productId = hid->productId();
        m_productName = hid->productName();
    }
    addListeners();
}

QString MouseDevice::openError() const
{
    const HidConnection *hid = m_api.getHID();
    return hid && !hid->isOpen() ? hid->openError() : QString();
}

bool MouseDevice::isSimulated() const
{
    const HidConnection *hid = m_api.getHID();
    return hid && hid->device() && hid->device()->simulated;
}

void MouseDevice::addListeners()
{
    HidConnection *hid = m_api.getHID();
    if (!hid) {
        qCWarning(lcProtocol) << "no connection for" << m_api.address()
                              << "- pushed reports are not received";
        return;
    }
    // The handler outlives nothing: a later MouseDevice replaces it, and a destroyed one
    // must not be called.
    QPointer<MouseDevice> self(this);
    hid->addListeners([self](const QByteArray &body) {
        if (self)
            self->dispatchReport(body);
    });
}

void MouseDevice::dispatchReport(const QByteArray &body)
{
    const auto report = decodePushedReport(body);
    if (!report)
        return;
    if (report->kind == PushedReport::Kind::MouseStatus)
        qCDebug(lcProtocol).noquote() << "鼠标数据:" << body.toHex(' ');

    switch (report->kind) {
    case PushedReport::Kind::Status:
        emit statusReported(report->dpi, report->reportRate);
        break;
    case PushedReport::Kind::Battery:
        emit batteryReported(report->battery, report->charge_flag);
        break;
    case PushedReport::Kind::MouseStatus:
        emit mouseStatusReported(report->mouse_status);
        break;
    case PushedReport::Kind::Version:
        emit versionReported(report->version);
        break;
    case PushedReport::Kind::Match:
        emit matchReported();
        break;
    }
}

QString MouseDevice::getConnectMode() const
{
    return m_vendorId == WIRED_VENDOR_ID ? connectModeWired() : connectModeWireless();
}

QCoro::Task<int> MouseDevice::getConnectStatus()
{
    QByteArray frame = commandFrame(CMD_CONNECT_STATUS);
    // Awaited tasks are named, not temporaries: GCC 12 destroys some co_await temporaries twice.
    auto sending = m_api.sendDeviceData(std::move(frame));
    const QByteArray answer = co_await sending;
    if (byteAt(answer, wire::KIND_BYTE) != CMD_CONNECT_STATUS ||
        answer.size() <= wire::CONNECT_STATUS_BYTE)
        co_return 0;
    co_return byteAt(answer, wire::CONNECT_STATUS_BYTE);
}

QCoro::Task<QString> MouseDevice::getMouseInfo()
{
    QByteArray frame = commandFrame(CMD_MOUSE_INFO, 1, MOUSE_INFO_LENGTH);
    auto sending = m_api.sendDeviceData(std::move(frame));
    const QByteArray answer = co_await sending;
    if (byteAt(answer, wire::KIND_BYTE) != CMD_MOUSE_INFO ||
        byteAt(answer, wire::MOUSE_INFO_TEXT_BYTE) == 0)
        co_return QString();
    // Each byte is one character; trailing zero bytes stay as NUL characters.
    QString text;
    for (int i = wire::MOUSE_INFO_TEXT_BYTE;
         i < wire::MOUSE_INFO_TEXT_BYTE + wire::MOUSE_INFO_TEXT_SIZE; ++i)
        text += QChar(byteAt(answer, i));
    co_return text;
}

QCoro::Task<std::optional<QString>> MouseDevice::getVersionInfo()
{
    // Caught from before the command: the version report may be the command's own answer.
    auto version = std::make_shared<std::optional<QString>>();
    QPointer<MouseDevice> self(this);
    QObject catcher;
    connect(this, &MouseDevice::versionReported, &catcher, [version](const QString &reported) {
        if (!version->has_value())
            *version = reported;
    });

    // The answer paired with command 4 is not used: the version comes through the report,
    // whether the version report is that answer or arrives later.
    QByteArray frame = commandFrame(CMD_VERSION);
    auto sending = m_api.sendDeviceData(std::move(frame));
    co_await sending;
    if (!self)
        co_return std::nullopt;

    // A receiver whose mouse is off never reports a version: give up after the time-out.
    // The wait is on a timer of this frame, never on the device's own signal: a report that
    // came while the wait was ending would be delivered later to the freed wait.
    if (!version->has_value()) {
        QTimer wait;
        wait.setSingleShot(true);
        connect(this, &MouseDevice::versionReported, &wait, [&wait] { wait.start(0); });
        wait.start(m_versionTimeout);
        auto waking = qCoro(&wait).waitForTimeout();
        co_await waking;
        if (!self)
            co_return std::nullopt;
    }
    if (!version->has_value())
        qCInfo(lcProtocol) << "no version report within" << m_versionTimeout.count() << "ms";
    co_return *version;
}

QCoro::Task<std::optional<DeviceSettings>> MouseDevice::getMouseConfigInfo()
{
    QByteArray frame = commandFrame(CMD_GET_CONFIG, 0, GET_CONFIG_LENGTH);
    auto sending = m_api.sendDeviceData(std::move(frame));
    const QByteArray answer = co_await sending;
    if (answer.isEmpty())
        co_return std::nullopt;
    // A report the mouse pushed at the same moment is no settings answer.
    if (isPushedReport(answer) || !holdsSettings(answer)) {
        qCWarning(lcProtocol).noquote()
            << "settings read got no settings answer:" << answer.left(16).toHex(' ');
        co_return std::nullopt;
    }
    if (isBlankSettings(answer))
        co_return DeviceSettings::builtInDefaults();
    co_return decodeSettings(answer);
}

QCoro::Task<WriteResult> MouseDevice::setMouseConfigData(DeviceSettings settings)
{
    const QByteArray frame = settingsFrame(settings);
    auto sending = sendWrite(frame, true);
    const WriteResult result = co_await sending;
    qCDebug(lcProtocol).noquote() << "setMouseConfigData" << frame.toHex(' ') << result.describe();
    co_return result;
}

QCoro::Task<WriteResult> MouseDevice::sendWrite(QByteArray frame, bool idempotent)
{
    const quint8 command = byteAt(frame, wire::COMMAND_BYTE);
    // A record written twice leaves the mouse as written once; a macro chunk or the closing
    // frame sent again could end a write the mouse already closed.
    const int attempts = idempotent ? 2 : 1;
    QPointer<MouseDevice> self(this);
    WriteResult result{WriteResult::Status::NoAnswer, command, 0};
    CommandAnswer answer;
    while (result.attempts < attempts) {
        ++result.attempts;
        auto sending = m_api.sendCommand(frame);
        answer = co_await sending;
        result.status = WriteResult::statusOf(command, answer);
        if (answer.outcome == CommandAnswer::Outcome::NotSent) {
            result.attempts = 0;
            break;
        }
        // The device object went while the frame was on its way: nothing more is known of it.
        if (!self)
            co_return WriteResult{WriteResult::Status::DeviceGone, command, result.attempts};
        if (result.status != WriteResult::Status::NoAnswer)
            break;
    }
    if (!result.ok())
        qCWarning(lcProtocol).noquote() << "write not confirmed:" << result.describe();
    co_return result;
}

QCoro::Task<std::optional<ProductDefaults>> MouseDevice::loadDefaultConfig()
{
    co_return loadProductDefaults(m_assets, m_productName);
}

} // namespace zt
