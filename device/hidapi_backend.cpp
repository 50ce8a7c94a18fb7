#include "device/hidapi_backend.h"

#include "device/device_log.h"
#include "device/hidapi_handle.h"
#include "device/thread_await.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <hidapi/hidapi.h>
#include <mutex>

#ifdef Q_OS_LINUX
#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>
#endif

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

#ifdef Q_OS_LINUX
HidOpenError classifyOpenFailure(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return HidOpenError::Failed;
    }
    switch (errno) {
    case EACCES:
    case EPERM:
        return HidOpenError::PermissionDenied;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return HidOpenError::NotFound;
    default:
        return HidOpenError::Failed;
    }
}

// The kernel's copy of the descriptor, readable without opening the device.
std::optional<QByteArray> readReportDescriptor(const QByteArray &path)
{
    const QString node = QFileInfo(QString::fromLocal8Bit(path)).fileName();
    QFile file(QStringLiteral("/sys/class/hidraw/%1/device/report_descriptor").arg(node));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}
#endif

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
    std::optional<QByteArray> descriptor;
#ifdef Q_OS_LINUX
    descriptor = readReportDescriptor(path);
#elif HID_API_VERSION >= HID_API_MAKE_VERSION(0, 14, 0)
    unsigned char buffer[HID_API_MAX_REPORT_DESCRIPTOR_SIZE];
    const int n = hid_get_report_descriptor(device, buffer, sizeof buffer);
    if (n > 0)
        descriptor = QByteArray(reinterpret_cast<const char *>(buffer), n);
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
#ifdef Q_OS_LINUX
        result.error = classifyOpenFailure(path);
#else
        result.error = HidOpenError::Failed;
#endif
        return result;
    }
    result.layout = inputReportLayout(result.device, path);
    if (!result.layout.dropped.isEmpty())
        qCDebug(lcDevice) << path << "drops the pointer and keyboard input reports"
                          << result.layout.dropped;
    return result;
}

} // namespace

#ifdef Q_OS_LINUX
/// Arrivals and removals of hidraw nodes, from the udev daemon's monitor.
class UdevHotplug : public QObject
{
    Q_OBJECT
public:
    explicit UdevHotplug(QObject *parent) : QObject(parent)
    {
        m_udev = udev_new();
        if (!m_udev)
            return;
        m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
        if (!m_monitor)
            return;
        if (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0 ||
            udev_monitor_enable_receiving(m_monitor) < 0) {
            udev_monitor_unref(m_monitor);
            m_monitor = nullptr;
            return;
        }
        m_notifier =
            new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &UdevHotplug::receive);
    }

    ~UdevHotplug() override
    {
        delete m_notifier;
        if (m_monitor)
            udev_monitor_unref(m_monitor);
        if (m_udev)
            udev_unref(m_udev);
    }

    bool isValid() const { return m_notifier != nullptr; }

signals:
    void added(const QByteArray &path);
    void removed(const QByteArray &path);

private:
    void receive()
    {
        udev_device *device = udev_monitor_receive_device(m_monitor);
        if (!device)
            return;
        const char *action = udev_device_get_action(device);
        const char *node = udev_device_get_devnode(device);
        if (action && node) {
            const QByteArray path(node);
            if (qstrcmp(action, "add") == 0)
                emit added(path);
            else if (qstrcmp(action, "remove") == 0)
                emit removed(path);
        }
        udev_device_unref(device);
    }

    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};
#endif

HidapiBackend::HidapiBackend(QObject *parent, std::chrono::milliseconds pollInterval)
    : HidBackend(parent), m_pollInterval(pollInterval)
{
    {
        std::lock_guard lock(hidapiGlobalMutex());
        if (hid_init() != 0)
            qCWarning(lcDevice) << "hidapi could not start:" << globalHidError();
    }
#ifdef Q_OS_LINUX
    m_udev = new UdevHotplug(this);
    if (m_udev->isValid()) {
        connect(m_udev, &UdevHotplug::added, this, &HidapiBackend::onNodeAdded);
        connect(m_udev, &UdevHotplug::removed, this, &HidapiBackend::onNodeRemoved);
    } else {
        qCWarning(lcDevice) << "no udev monitor; polling the HID devices instead";
        delete m_udev;
        m_udev = nullptr;
    }
#endif
    if (!m_udev)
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

bool HidapiBackend::isPolling() const
{
    return m_pollTimer != nullptr;
}

void HidapiBackend::startPolling()
{
    for (const HidDeviceInfo &info : enumerate())
        m_polled.insert(info.id, info);
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(m_pollInterval);
    connect(m_pollTimer, &QTimer::timeout, this, &HidapiBackend::poll);
    m_pollTimer->start();
}

void HidapiBackend::poll()
{
    QHash<quint64, HidDeviceInfo> now;
    for (const HidDeviceInfo &info : enumerate())
        now.insert(info.id, info);
    const QHash<quint64, HidDeviceInfo> before = std::exchange(m_polled, now);
    for (const HidDeviceInfo &info : before)
        if (!now.contains(info.id))
            emit deviceRemoved(info);
    for (const HidDeviceInfo &info : now)
        if (!before.contains(info.id))
            emit deviceArrived(info);
}

void HidapiBackend::onNodeAdded(const QByteArray &path)
{
    for (const HidDeviceInfo &info : enumerate())
        if (info.path == path)
            emit deviceArrived(info);
}

void HidapiBackend::onNodeRemoved(const QByteArray &path)
{
    HidDeviceInfo info;
    if (const auto known = m_presence.remove(path)) {
        info = *known;
    } else {
        // Gone before any listing saw it; the listeners are told all the same.
        info.path = path;
    }
    emit deviceRemoved(info);
}

} // namespace zt

#include "hidapi_backend.moc"
