// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/hidapi_backend.h"

#include "device/device_log.h"
#include "device/hid_platform.h"
#include "device/hidapi_handle.h"
#include "device/thread_await.h"

#include <QTimer>
#include <hidapi/hidapi.h>
#include <mutex>

namespace zt {

namespace {

// hidapi keeps its last global error in one static string: enumeration, opening and reading that
// error are serialised across threads.
std::mutex &hidapiGlobalMutex()
{
    static std::mutex mutex;
    return mutex;
}

QString globalHidError()
{
    const wchar_t *text = hid_error(nullptr);
    return text ? QString::fromWCharArray(text) : QString();
}

// What the descriptor tells of the input reports; unknown without it.
struct InputReportLayout
{
    // The mouse numbers its reports (240, 171); assume so when the descriptor is unknown.
    bool numbered = true;
    QSet<quint8> dropped;
};

InputReportLayout inputReportLayout([[maybe_unused]] hid_device *device,
                                    [[maybe_unused]] const QByteArray &path)
{
    std::optional<QByteArray> descriptor = hid_platform::reportDescriptor(path);
#if HID_API_VERSION >= HID_API_MAKE_VERSION(0, 14, 0)
    if (!descriptor) {
        unsigned char buffer[HID_API_MAX_REPORT_DESCRIPTOR_SIZE];
        const int n = hid_get_report_descriptor(device, buffer, sizeof buffer);
        if (n > 0)
            descriptor = QByteArray(reinterpret_cast<const char *>(buffer), n);
    }
#endif
    InputReportLayout layout;
    if (descriptor) {
        layout.numbered = reportDescriptorUsesReportIds(*descriptor);
        layout.dropped = protectedInputReportIds(*descriptor);
    }
    return layout;
}

struct OpenedDevice
{
    hid_device *device = nullptr;
    InputReportLayout layout;
    HidOpenError error = HidOpenError::None;
    QString message;
};

OpenedDevice openDevice(const QByteArray &path)
{
    OpenedDevice result;
    {
        std::lock_guard lock(hidapiGlobalMutex());
        result.device = hid_open_path(path.constData());
        if (!result.device)
            result.message = globalHidError();
    }
    if (!result.device) {
        result.error = hid_platform::classifyOpenFailure(path);
        return result;
    }
    result.layout = inputReportLayout(result.device, path);
    if (!result.layout.dropped.isEmpty())
        qCDebug(lcDevice) << path << "drops the pointer and keyboard input reports"
                          << result.layout.dropped;
    return result;
}

} // namespace

HidapiBackend::HidapiBackend(QObject *parent, std::chrono::milliseconds pollInterval)
    : HidBackend(parent), m_pollInterval(pollInterval)
{
    {
        std::lock_guard lock(hidapiGlobalMutex());
        if (hid_init() != 0)
            qCWarning(lcDevice) << "hidapi could not start:" << globalHidError();
    }
    m_hotplug = hid_platform::createHotplugMonitor(this);
    if (m_hotplug) {
        // A message names a node; the listing tells what it was.
        connect(m_hotplug, &HidHotplug::added, this, [this] { poll(true); });
        connect(m_hotplug, &HidHotplug::removed, this, [this] { poll(true); });
    }
    // Polled beside the monitor too: where the daemon's messages do not reach the process (a
    // container, a sandbox, another network namespace) the monitor starts and stays silent.
    startPolling();
}

HidapiBackend::~HidapiBackend() = default;

QList<HidDeviceInfo> HidapiBackend::enumerate()
{
    QList<HidDeviceInfo> listed;
    {
        std::lock_guard lock(hidapiGlobalMutex());
        hid_device_info *list = hid_enumerate(0, 0);
        listed = groupHidEnumeration(list);
        hid_free_enumeration(list);
    }
    return m_presence.update(std::move(listed));
}

QCoro::Task<HidOpenResult> HidapiBackend::open(HidDeviceInfo info)
{
    // hid_open_path may take a while on some systems; it runs off the GUI thread.
    const QByteArray path = info.path;
    detail::OffThread<OpenedDevice> opening(detail::postToNewThread,
                                            [path] { return openDevice(path); });
    OpenedDevice opened = co_await opening;
    HidOpenResult result;
    if (opened.device) {
        // Made here, on the GUI thread, so that its signals arrive on it.
        result.handle =
            std::make_unique<HidapiHandle>(opened.device, std::move(info), opened.layout.numbered,
                                           std::move(opened.layout.dropped));
    } else {
        result.error = opened.error;
        result.message = opened.message;
        qCWarning(lcDevice) << "cannot open" << path << result.message;
    }
    co_return result;
}

bool HidapiBackend::hasMonitor() const
{
    return m_hotplug != nullptr;
}

void HidapiBackend::startPolling()
{
    for (const HidDeviceInfo &info : enumerate())
        m_polled.insert(info.id, info);
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(m_pollInterval);
    connect(m_pollTimer, &QTimer::timeout, this, [this] { poll(false); });
    m_pollTimer->start();
}

void HidapiBackend::poll(bool messaged)
{
    // The difference is taken against what was last told, so that each arrival and removal is
    // told once, whether the monitor or the timer saw it first.
    QHash<quint64, HidDeviceInfo> now;
    for (const HidDeviceInfo &info : enumerate())
        now.insert(info.id, info);
    for (auto it = m_polled.begin(); it != m_polled.end();) {
        if (now.contains(it.key())) {
            ++it;
            continue;
        }
        const HidDeviceInfo gone = it.value();
        it = m_polled.erase(it);
        emit deviceRemoved(gone);
    }
    // A node listed before the daemon's message may not carry its permissions yet: with a
    // monitor, the timer tells an arrival only when the next round still lists it.
    QSet<quint64> unconfirmed;
    for (const HidDeviceInfo &info : std::as_const(now)) {
        if (m_polled.contains(info.id))
            continue;
        if (messaged || !m_hotplug || m_unconfirmed.contains(info.id)) {
            m_polled.insert(info.id, info);
            emit deviceArrived(info);
        } else {
            unconfirmed.insert(info.id);
        }
    }
    m_unconfirmed = std::move(unconfirmed);
}

} // namespace zt
