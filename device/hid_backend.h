// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

namespace zt {

/// One top-level collection of a HID device.
struct HidCollection
{
    int usagePage = 0;
    int usage = 0;
    friend bool operator==(const HidCollection &, const HidCollection &) = default;
};

/// One platform device object, as the backend lists it. `id` stays the same while the device
/// stays plugged in and is new after the device was removed and plugged in again.
struct HidDeviceInfo
{
    quint64 id = 0;
    QByteArray path;
    int vendorId = -1;
    int productId = -1;
    QString productName;
    QList<HidCollection> collections;
    bool simulated = false;

    bool hasCollection(int usagePage, int usage) const
    {
        return collections.contains(HidCollection{usagePage, usage});
    }
    bool hasUsagePage(int usagePage) const
    {
        for (const auto &c : collections)
            if (c.usagePage == usagePage)
                return true;
        return false;
    }
};

/// Why an open failed.
enum class HidOpenError
{
    None,
    NotFound,
    PermissionDenied,
    Failed
};

/// One open device handle. Input reports arrive on the thread that owns the handle (the GUI
/// thread); writes never block it. Destroying the handle closes the device.
class HidHandle : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~HidHandle() override = default;

    /// The device this handle was opened on.
    virtual const HidDeviceInfo &info() const = 0;
    /// Sends one output report: `report[0]` is the report ID, the rest its body.
    /// Yields false when the device did not take it; never throws.
    virtual QCoro::Task<bool> write(QByteArray report) = 0;
    /// Stops the reader and closes the device; later writes yield false. Safe to call twice.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

signals:
    /// One input report: its report ID (0 for a device without report IDs) and its body.
    void inputReport(quint8 reportId, const QByteArray &body);
    /// The device went away or failed while open.
    void lost();
};

/// Result of HidBackend::open.
struct HidOpenResult
{
    std::unique_ptr<HidHandle> handle;
    HidOpenError error = HidOpenError::None;
    QString message;
};

/// Access to the computer's HID devices: the real ones through hidapi, or the simulated mouse.
class HidBackend : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~HidBackend() override = default;

    /// The connected devices, one entry per device object, each with all its collections.
    virtual QList<HidDeviceInfo> enumerate() = 0;
    /// Opens the device at `info.path`. Several handles on one device may be open at once.
    virtual QCoro::Task<HidOpenResult> open(HidDeviceInfo info) = 0;

signals:
    void deviceArrived(const zt::HidDeviceInfo &info);
    void deviceRemoved(const zt::HidDeviceInfo &info);
};

} // namespace zt

Q_DECLARE_METATYPE(zt::HidDeviceInfo)
