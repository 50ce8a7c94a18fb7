// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_backend.h"

#include <QList>
#include <QPointer>

namespace zt::test {

/// A backend with scripted devices for the update channel: every write is recorded, writes
/// can be made to fail, and input reports are pushed by the test.
class OtaFakeBackend : public HidBackend
{
    Q_OBJECT
public:
    QList<HidDeviceInfo> devices;
    QList<QByteArray> writes; ///< every report taken, report ID first
    int failWrites = 0;       ///< the next N writes fail; -1: all fail
    QList<QPointer<HidHandle>> handles;

    /// A device of this vendor and product with the given collections.
    static HidDeviceInfo device(quint64 id, int vendorId, QList<HidCollection> collections,
                                bool simulated = true)
    {
        HidDeviceInfo info;
        info.id = id;
        info.path = "fake/" + QByteArray::number(id);
        info.vendorId = vendorId;
        info.productId = 0x2255;
        info.productName = QStringLiteral("ZT460RX Gaming Mouse");
        info.collections = std::move(collections);
        info.simulated = simulated;
        return info;
    }

    /// The piece each recorded write carries (after 171 and the length byte, or the length
    /// byte alone when sent without the leading 171).
    QList<QByteArray> pieces() const
    {
        QList<QByteArray> out;
        for (const QByteArray &w : writes) {
            const bool leading = w.size() == 65 && quint8(w[1]) == 171;
            const qsizetype at = leading ? 2 : 1;
            out << w.mid(at + 1, quint8(w[at]));
        }
        return out;
    }

    /// The payloads, joined from the pieces: a payload ends with a piece shorter than 62
    /// bytes (the tests use no payload of a multiple of 62 bytes).
    QList<QByteArray> payloads() const
    {
        QList<QByteArray> out;
        QByteArray current;
        for (const QByteArray &piece : pieces()) {
            current += piece;
            if (piece.size() < 62) {
                out << current;
                current.clear();
            }
        }
        return out;
    }

    /// Sends an answer payload on every open handle, framed as the updater does.
    void answer(const QByteArray &payload)
    {
        QByteArray body(1, char(payload.size()));
        body.append(payload);
        push(171, body.leftJustified(63, '\0'));
    }
    void push(quint8 reportId, const QByteArray &body)
    {
        for (const auto &h : handles)
            if (h && h->isOpen())
                emit h->inputReport(reportId, body);
    }

    QList<HidDeviceInfo> enumerate() override { return devices; }
    QCoro::Task<HidOpenResult> open(HidDeviceInfo info) override;
};

class OtaFakeHandle : public HidHandle
{
    Q_OBJECT
public:
    OtaFakeHandle(OtaFakeBackend *backend, HidDeviceInfo info)
        : m_backend(backend), m_info(std::move(info))
    {
    }
    const HidDeviceInfo &info() const override { return m_info; }
    QCoro::Task<bool> write(QByteArray report) override
    {
        if (!m_open || !m_backend)
            co_return false;
        if (m_backend->failWrites != 0) {
            if (m_backend->failWrites > 0)
                --m_backend->failWrites;
            co_return false;
        }
        m_backend->writes << report;
        co_return true;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }

private:
    QPointer<OtaFakeBackend> m_backend;
    HidDeviceInfo m_info;
    bool m_open = true;
};

inline QCoro::Task<HidOpenResult> OtaFakeBackend::open(HidDeviceInfo info)
{
    auto handle = std::make_unique<OtaFakeHandle>(this, std::move(info));
    handles << handle.get();
    co_return HidOpenResult{std::move(handle), HidOpenError::None, {}};
}

} // namespace zt::test
