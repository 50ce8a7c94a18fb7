#include "protocol/mouse_device.h"

#include "device/hid_connection.h"
#include "protocol/protocol_log.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <memory>
#include <qcoro/qcorosignal.h>

namespace zt {

using namespace mouse_protocol;

namespace {

constexpr int WIRED_VENDOR_ID = 0xA8A4;

const QString VERSION_TEMP = QStringLiteral("version_temp");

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

quint64 MouseDevice::addListener(const QString &name, std::function<void(const PushedReport &)> fb)
{
    const quint64 token = m_nextToken++;
    m_listeners.append(MouseListener{name, std::move(fb), token});
    return token;
}

void MouseDevice::removeListeners(const QString &name)
{
    m_listeners.removeIf([&name](const MouseListener &l) { return l.name == name; });
}

void MouseDevice::removeListener(quint64 token)
{
    m_listeners.removeIf([token](const MouseListener &l) { return l.token == token; });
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

    if (report->kind == PushedReport::Kind::Version) {
        // Every version listener hears it; a callback may change the list, so walk a copy.
        const QList<MouseListener> listeners = m_listeners;
        for (const MouseListener &l : listeners) {
            if ((l.name == QLatin1String("version") || l.name == VERSION_TEMP) && l.fb)
                l.fb(*report);
        }
        return;
    }
    const QString name = listenerName(report->kind);
    for (const MouseListener &l : m_listeners) {
        if (l.name == name) {
            if (l.fb) {
                const auto fb = l.fb; // the callback may remove itself
                fb(*report);
            }
            return;
        }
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
    if (byteAt(answer, 0) != CMD_CONNECT_STATUS || answer.size() <= 8)
        co_return 0;
    co_return byteAt(answer, 8);
}

QCoro::Task<QString> MouseDevice::getMouseInfo()
{
    QByteArray frame = commandFrame(CMD_MOUSE_INFO, 1, MOUSE_INFO_LENGTH);
    auto sending = m_api.sendDeviceData(std::move(frame));
    const QByteArray answer = co_await sending;
    if (byteAt(answer, 0) != CMD_MOUSE_INFO || byteAt(answer, 8) == 0)
        co_return QString();
    // Each byte is one character; trailing zero bytes stay as NUL characters.
    QString text;
    for (int i = 8; i < 8 + MOUSE_INFO_TEXT_SIZE; ++i)
        text += QChar(byteAt(answer, i));
    co_return text;
}

QCoro::Task<std::optional<QString>> MouseDevice::getVersionInfo()
{
    auto version = std::make_shared<std::optional<QString>>();
    QPointer<MouseDevice> self(this);
    const quint64 token = addListener(VERSION_TEMP, [this, version](const PushedReport &report) {
        removeListeners(VERSION_TEMP);
        if (!version->has_value())
            *version = report.version;
        emit versionReported();
    });

    // The answer paired with command 4 is not used: the version comes through the listener,
    // whether the version report is that answer or arrives later.
    QByteArray frame = commandFrame(CMD_VERSION);
    auto sending = m_api.sendDeviceData(std::move(frame));
    co_await sending;
    if (!self)
        co_return std::nullopt;

    // A receiver whose mouse is off never reports a version: give up after the time-out.
    const QDeadlineTimer deadline(m_versionTimeout);
    while (!version->has_value() && !deadline.hasExpired()) {
        const std::chrono::milliseconds remaining(deadline.remainingTime());
        auto reported = qCoro(this, &MouseDevice::versionReported, remaining);
        co_await reported;
        if (!self)
            co_return std::nullopt;
    }
    if (!version->has_value()) {
        removeListener(token);
        qCInfo(lcProtocol) << "no version report within" << m_versionTimeout.count() << "ms";
    }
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

QCoro::Task<> MouseDevice::setMouseConfigData(DeviceSettings settings)
{
    const QByteArray frame = settingsFrame(settings);
    QByteArray sent = frame;
    auto sending = m_api.sendDeviceData(std::move(sent));
    co_await sending;
    qCDebug(lcProtocol).noquote() << "setMouseConfigData" << frame.toHex(' ');
}

QCoro::Task<std::optional<ProductDefaults>> MouseDevice::loadDefaultConfig()
{
    co_return loadProductDefaults(m_assets, m_productName);
}

} // namespace zt
