// SPDX-License-Identifier: GPL-3.0-or-later
// Linux: hidraw device nodes, their sysfs entries and the udev daemon's monitor.
#include "device/device_log.h"
#include "device/hid_platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

namespace zt {

namespace {

/// Arrivals and removals of hidraw nodes, from the udev daemon's monitor.
class UdevHotplug : public HidHotplug
{
public:
    explicit UdevHotplug(QObject *parent) : HidHotplug(parent)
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

} // namespace

namespace hid_platform {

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
std::optional<QByteArray> reportDescriptor(const QByteArray &path)
{
    const QString node = QFileInfo(QString::fromLocal8Bit(path)).fileName();
    QFile file(QStringLiteral("/sys/class/hidraw/%1/device/report_descriptor").arg(node));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QString permissionFix()
{
    for (const char *rule :
         {"/usr/lib/udev/rules.d/70-zt460rx.rules", "/etc/udev/rules.d/70-zt460rx.rules"}) {
        if (QFileInfo::exists(QString::fromLatin1(rule)))
            return QCoreApplication::translate(
                       "zt::HidConnection",
                       "No permission to open the mouse's configuration interface, although the "
                       "udev rule %1 is installed. It hands the mouse to the user logged in at "
                       "the computer's own screen, or to the members of the group plugdev: log "
                       "in there (or join plugdev and log in again), then unplug the mouse or its "
                       "receiver and plug it in again.")
                .arg(QString::fromLatin1(rule));
    }
    return QCoreApplication::translate(
        "zt::HidConnection",
        "No permission to open the mouse's configuration interface: the udev rule "
        "70-zt460rx.rules is not installed. Install it from the program's source "
        "(sudo install -m 644 packaging/70-zt460rx.rules /etc/udev/rules.d/), then unplug the "
        "mouse or its receiver and plug it in again.");
}

HidHotplug *createHotplugMonitor(QObject *parent)
{
    // Without the daemon libudev makes a monitor that never receives anything.
    if (!QFileInfo::exists(QStringLiteral("/run/udev/control"))) {
        qCWarning(lcDevice) << "no udev daemon; polling the HID devices";
        return nullptr;
    }
    auto *monitor = new UdevHotplug(parent);
    if (monitor->isValid())
        return monitor;
    qCWarning(lcDevice) << "no udev monitor; polling the HID devices alone";
    delete monitor;
    return nullptr;
}

} // namespace hid_platform

} // namespace zt
