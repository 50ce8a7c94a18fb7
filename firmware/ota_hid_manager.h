// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_backend.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace zt {

class DeviceLink;

/// The update channel: the mouse's update collection (usage page 0xFFAB, report ID 171) on a
/// handle of its own, so that closing it never closes the settings connection. Payloads go out
/// in pieces of at most 62 bytes; every input report carries one answer payload.
class OtaHidManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int USAGE_PAGE = 0xFFAB;
    static constexpr quint8 REPORT_ID = 171;
    static constexpr int PACKET_SIZE = 64;
    static constexpr int MAX_PIECE = PACKET_SIZE - 2;

    /// A channel over `backend` (the device link's backend); the backend must outlive it.
    explicit OtaHidManager(HidBackend *backend, QObject *parent = nullptr);
    /// A channel over the backend of the device page's link.
    explicit OtaHidManager(DeviceLink *link, QObject *parent = nullptr);
    ~OtaHidManager() override;

    /// Binds the first device of this vendor and product that has the update collection and
    /// opens a handle on it; false with errorString() ("No device found", or why the open
    /// failed) otherwise.
    QCoro::Task<bool> findDevice(int vendorId, int productId);
    /// Sends one payload as reports of 64 data bytes: 171, piece length, piece, zeros; a
    /// report the device does not take is tried once more without the leading 171. False with
    /// errorString() ("设备未连接", "发送数据失败: ...") when a piece cannot be sent; when the
    /// device is no longer listed, deviceLost is emitted first.
    QCoro::Task<bool> sendPayload(QByteArray payload);
    /// Installs the one handler for answer payloads (replacing an earlier one).
    void setOnDataReceived(std::function<void(const QByteArray &payload)> callback);
    /// Closes the handle, then forgets the device and the handler. The settings connection
    /// stays open: it has its own handle.
    void disconnect();

    /// Whether a device is bound and its handle open.
    bool isConnected() const;
    /// The bound device, or nullptr.
    const HidDeviceInfo *device() const { return m_device ? &*m_device : nullptr; }
    /// The last failure's message.
    QString errorString() const { return m_error; }

    /// The output reports (report ID first) that carry `payload`.
    static QList<QByteArray> frames(const QByteArray &payload);
    /// The answer payload an input report body carries, or nothing when the length byte is
    /// larger than the rest of the report.
    static std::optional<QByteArray> unframe(const QByteArray &body);

signals:
    /// The bound device went away while open (its handle was lost, or a write failed because
    /// the device is no longer listed).
    void deviceLost();

private:
    void onInputReport(quint8 reportId, const QByteArray &body);
    void closeHandle();
    bool isListed() const;

    HidBackend *m_backend;
    std::optional<HidDeviceInfo> m_device;
    std::unique_ptr<HidHandle> m_handle;
    std::function<void(const QByteArray &)> m_onDataReceived;
    QString m_error;
};

} // namespace zt
