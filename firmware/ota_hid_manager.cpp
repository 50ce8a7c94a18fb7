// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/ota_hid_manager.h"

#include "device/device_link.h"
#include "firmware/ota_log.h"

#include <algorithm>

namespace zt {

namespace {

const QString WRITE_REFUSED = QStringLiteral("the device did not take the output report");

QByteArray report(const QByteArray &piece, bool leadingReportId)
{
    // 64 data bytes (171, length, piece, zeros) or, without the leading 171, 63.
    QByteArray out(1, char(OtaHidManager::REPORT_ID));
    if (leadingReportId)
        out.append(char(OtaHidManager::REPORT_ID));
    out.append(char(piece.size()));
    out.append(piece);
    const qsizetype dataBytes =
        leadingReportId ? OtaHidManager::PACKET_SIZE : OtaHidManager::PACKET_SIZE - 1;
    out.append(QByteArray(1 + dataBytes - out.size(), '\0'));
    return out;
}

} // namespace

OtaHidManager::OtaHidManager(HidBackend *backend, QObject *parent)
    : QObject(parent), m_backend(backend)
{
}

OtaHidManager::OtaHidManager(DeviceLink *link, QObject *parent)
    : OtaHidManager(link->backend(), parent)
{
}

OtaHidManager::~OtaHidManager()
{
    disconnect();
}

QCoro::Task<bool> OtaHidManager::findDevice(int vendorId, int productId)
{
    std::optional<HidDeviceInfo> found;
    for (const auto &info : m_backend->enumerate()) {
        if (info.vendorId == vendorId && info.productId == productId &&
            info.hasUsagePage(USAGE_PAGE)) {
            found = info;
            break;
        }
    }
    if (!found) {
        m_error = QStringLiteral("No device found");
        co_return false;
    }
    if (m_device && m_device->id == found->id && isConnected())
        co_return true;
    closeHandle(); // the answer handler stays installed

    QPointer<OtaHidManager> self(this);
    auto opening = m_backend->open(*found);
    HidOpenResult opened = co_await opening;
    if (!self)
        co_return false;
    if (!opened.handle) {
        m_error = opened.message.isEmpty() ? QStringLiteral("cannot open the update channel")
                                           : opened.message;
        co_return false;
    }
    m_device = found;
    m_handle = std::move(opened.handle);
    connect(m_handle.get(), &HidHandle::inputReport, this, &OtaHidManager::onInputReport);
    connect(m_handle.get(), &HidHandle::lost, this, &OtaHidManager::deviceLost);
    co_return true;
}

QCoro::Task<bool> OtaHidManager::sendPayload(QByteArray payload)
{
    if (!m_handle) {
        m_error = QStringLiteral("设备未连接");
        co_return false;
    }
    QPointer<OtaHidManager> self(this);
    for (qsizetype at = 0; at < payload.size(); at += MAX_PIECE) {
        const QByteArray piece = payload.mid(at, MAX_PIECE);
        // Hold the handle for the whole write: a disconnect meanwhile must not free it.
        QPointer<HidHandle> handle(m_handle.get());
        auto writing = handle->write(report(piece, true));
        bool sent = co_await writing;
        if (!self || !handle) {
            if (self)
                m_error = QStringLiteral("设备未连接");
            co_return false;
        }
        if (!sent) {
            auto rewriting = handle->write(report(piece, false));
            sent = co_await rewriting;
            if (!self || !handle) {
                if (self)
                    m_error = QStringLiteral("设备未连接");
                co_return false;
            }
        }
        if (!sent && !isListed()) {
            // Told at once: the handle's own loss may be reported only later.
            m_error = QStringLiteral("设备未连接");
            emit deviceLost();
            co_return false;
        }
        if (!sent) {
            m_error = QStringLiteral("发送数据失败: ") + WRITE_REFUSED +
                      QStringLiteral(" (尝试不包含 Report ID 也失败: ") + WRITE_REFUSED +
                      QLatin1Char(')');
            co_return false;
        }
    }
    co_return true;
}

void OtaHidManager::setOnDataReceived(std::function<void(const QByteArray &)> callback)
{
    m_onDataReceived = std::move(callback);
}

void OtaHidManager::disconnect()
{
    closeHandle();
    m_onDataReceived = nullptr;
}

void OtaHidManager::closeHandle()
{
    if (m_handle) {
        QObject::disconnect(m_handle.get(), nullptr, this, nullptr);
        m_handle->close();
        // A write of this handle may still be running; free it from the event loop.
        m_handle.release()->deleteLater();
    }
    m_device.reset();
}

bool OtaHidManager::isListed() const
{
    if (!m_device)
        return false;
    const auto listed = m_backend->enumerate();
    return std::any_of(listed.cbegin(), listed.cend(),
                       [this](const HidDeviceInfo &info) { return info.path == m_device->path; });
}

bool OtaHidManager::isConnected() const
{
    return m_handle && m_handle->isOpen();
}

QList<QByteArray> OtaHidManager::frames(const QByteArray &payload)
{
    QList<QByteArray> out;
    for (qsizetype at = 0; at < payload.size(); at += MAX_PIECE)
        out.append(report(payload.mid(at, MAX_PIECE), true));
    return out;
}

std::optional<QByteArray> OtaHidManager::unframe(const QByteArray &body)
{
    if (body.isEmpty())
        return std::nullopt;
    const int n = quint8(body[0]);
    if (n > body.size() - 1)
        return std::nullopt;
    return body.mid(1, n);
}

void OtaHidManager::onInputReport(quint8 reportId, const QByteArray &body)
{
    if (reportId != REPORT_ID)
        return;
    const auto payload = unframe(body);
    if (payload && m_onDataReceived)
        m_onDataReceived(*payload);
}

} // namespace zt
