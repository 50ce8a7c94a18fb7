// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_backend.h"

#include <QElapsedTimer>
#include <QPointer>
#include <functional>
#include <optional>

namespace zt::test {

/// One input report a fake device sends in reply to a write, `delayMs` after it.
struct FakeReply
{
    int delayMs = 0;
    quint8 reportId = 240;
    QByteArray body;
};

/// A scripted HID backend for precise timing tests: devices are plugged and unplugged by the
/// test, every write is recorded with its time, and a responder decides the replies.
class FakeHidBackend : public HidBackend
{
    Q_OBJECT
public:
    using Responder = std::function<QList<FakeReply>(const QByteArray &report)>;
    struct Write
    {
        qint64 atMs; // since the backend was made
        QByteArray report;
    };

    explicit FakeHidBackend(QObject *parent = nullptr);

    /// A device with the mouse's collections (mouse, vendor interface, update interface).
    static HidDeviceInfo mouseInfo(int vendorId = 0xA8A4,
                                   QString productName = QStringLiteral("ZT460RX Gaming Mouse"));
    /// Answers every command at once with its code in body byte 0 (the frame without its
    /// report ID).
    static Responder echoResponder(int delayMs = 0);

    /// Adds a device object (a new id; a path when it has none) and announces its arrival.
    HidDeviceInfo plug(HidDeviceInfo info);
    /// Removes a device object: its open handles are lost, its removal is announced.
    void unplug(quint64 id);
    /// Removes a device object as a system without hot-plug messages does: its open handles are
    /// lost, nothing is announced.
    void unplugSilently(quint64 id);
    /// Unplugs a device and plugs it in again as a new device object.
    HidDeviceInfo replug(quint64 id);

    void setResponder(Responder responder) { m_responder = std::move(responder); }
    void setOpenError(HidOpenError error) { m_openError = error; }
    /// Makes every open take this long (0: the open completes at once).
    void setOpenDelay(int ms) { m_openDelayMs = ms; }
    void setWritesFail(bool fail) { m_writesFail = fail; }
    /// Sends an input report on every open handle, now.
    void push(quint8 reportId, const QByteArray &body);

    const QList<Write> &writes() const { return m_writes; }
    /// Frame byte 1 of every write, in order.
    QList<int> commands() const;
    int openCount() const { return m_openCount; }
    qint64 elapsedMs() const { return m_clock.elapsed(); }

    QList<HidDeviceInfo> enumerate() override;
    QCoro::Task<HidOpenResult> open(HidDeviceInfo info) override;

private:
    friend class FakeHidHandle;
    void recordWrite(const QByteArray &report) { m_writes.append({m_clock.elapsed(), report}); }
    /// Drops a device object and loses its handles; yields it, or nothing when not plugged.
    std::optional<HidDeviceInfo> take(quint64 id);

    QList<HidDeviceInfo> m_devices;
    QList<QPointer<HidHandle>> m_handles;
    Responder m_responder;
    HidOpenError m_openError = HidOpenError::None;
    bool m_writesFail = false;
    int m_openDelayMs = 0;
    QList<Write> m_writes;
    int m_openCount = 0;
    quint64 m_nextId = 1;
    QElapsedTimer m_clock;
};

/// The open handle of a fake device.
class FakeHidHandle final : public HidHandle
{
    Q_OBJECT
public:
    FakeHidHandle(FakeHidBackend *backend, HidDeviceInfo info);

    const HidDeviceInfo &info() const override { return m_info; }
    QCoro::Task<bool> write(QByteArray report) override;
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }

    /// The device went away.
    void loseDevice();

private:
    QPointer<FakeHidBackend> m_backend;
    HidDeviceInfo m_info;
    bool m_open = true;
};

} // namespace zt::test
