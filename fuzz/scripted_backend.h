// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_backend.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <chrono>

namespace zt::fuzz {

/// What the scripted mouse does with one write, read from the fuzz input as
/// [flags][length][length bytes]; the body is cut to one report (63 bytes).
struct ScriptStep
{
    enum Flag : quint8
    {
        Silent = 0x01,  ///< no reply to this write
        Follow = 0x02,  ///< the next step replies to the same write as well
        OtherId = 0x04, ///< the reply comes under the other report ID (240 <-> 171)
        Late = 0x08,    ///< the reply comes after ScriptedBackend's late delay
        Refuse = 0x10,  ///< the write fails
        Lose = 0x20,    ///< the device goes away instead of replying
    };
    quint8 flags = 0;
    QByteArray body;

    /// The steps of a script, in order; a cut-off last step keeps what it has.
    static QList<ScriptStep> parse(const QByteArray &script);
    /// The script text of `steps` (the inverse of parse).
    static QByteArray serialize(const QList<ScriptStep> &steps);
};

/// A HID backend with one device of the mouse's vendor, product and collections, marked
/// simulated (it is no hardware), whose replies come from a script: each write takes the next
/// steps; once the script is used up the device stays silent.
class ScriptedBackend : public HidBackend
{
    Q_OBJECT
public:
    static constexpr int BODY_SIZE = 63;

    /// A backend with the mouse of `vendorId` plugged in; a late reply comes after `late`.
    ScriptedBackend(QList<ScriptStep> script, int vendorId, std::chrono::milliseconds late,
                    QObject *parent = nullptr);
    ~ScriptedBackend() override;

    QList<HidDeviceInfo> enumerate() override;
    QCoro::Task<HidOpenResult> open(HidDeviceInfo info) override;

    /// The mouse's device object.
    const HidDeviceInfo &device() const { return m_device; }
    /// Takes the device away: open handles are lost, later opens fail.
    void unplug();
    /// Number of writes taken.
    int writes() const { return m_writes; }

    /// Called by a handle for each write: sends the script's replies; false when it refuses.
    bool takeWrite(class ScriptedHandle *handle, const QByteArray &report);

private:
    QList<ScriptStep> m_script;
    qsizetype m_next = 0;
    HidDeviceInfo m_device;
    bool m_plugged = true;
    std::chrono::milliseconds m_late;
    QList<QPointer<ScriptedHandle>> m_handles;
    int m_writes = 0;
};

/// An open handle on the scripted device.
class ScriptedHandle final : public HidHandle
{
    Q_OBJECT
public:
    ScriptedHandle(ScriptedBackend *backend, HidDeviceInfo info);
    const HidDeviceInfo &info() const override { return m_info; }
    QCoro::Task<bool> write(QByteArray report) override;
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    /// Delivers one input report from the event loop, `delay` from now.
    void reply(quint8 reportId, QByteArray body, std::chrono::milliseconds delay);
    /// The device went away.
    void lose();

private:
    QPointer<ScriptedBackend> m_backend;
    HidDeviceInfo m_info;
    bool m_open = true;
};

} // namespace zt::fuzz
