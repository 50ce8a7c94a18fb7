// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_backend.h"
#include "sim/sim_options.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

namespace zt {

class SimulatedBackend;
class SimulatedMemoryFile;
struct SimulatedMemory;

/// One report on the simulated link, as the trace records it.
struct SimulatedFrame
{
    enum class Direction
    {
        Out,
        In
    };
    qint64 timeUs = 0; ///< microseconds since the mouse was made
    Direction direction = Direction::Out;
    QByteArray report; ///< report ID first, then the body

    /// The trace line: "12.345 out f0 0f 00 ..." (ms with three decimals, lower-case hex).
    QString traceLine() const;
};

/// The simulated ZT460RX behind one connection (cable or receiver): its memory (settings,
/// ten-slot button table, macro memory, firmware version), its answers to the command set on
/// report 240 and the reports it pushes. Its memory outlives unplugging; each plug-in is a new
/// device object with a new id. With a memory file (SimulatedBackend::shareMemory) the memory
/// lives there: a command that reads memory first takes what the file holds, one that changes
/// it writes its change there at once, so that every process over the file acts on one mouse.
class SimulatedMouse : public QObject
{
    Q_OBJECT
public:
    enum class Kind
    {
        Cable,
        Receiver
    };

    static constexpr quint8 COMMAND_REPORT_ID = 240;
    static constexpr int BODY_SIZE = 63;         ///< body of a 64-byte report
    static constexpr int SETTINGS_SIZE = 47;     ///< frame bytes 8..54 of command 15
    static constexpr int BUTTON_TABLE_SIZE = 40; ///< ten slots of four bytes
    static constexpr int MACRO_BANK_SIZE = 2048;
    static constexpr int MACRO_BANKS = 4;
    static constexpr int MACRO_CHUNK_SIZE = 56;
    static constexpr int STATUS_ONLINE = 1;
    static constexpr int DEFAULT_FRAME_LIMIT = 65536;

    /// Made by SimulatedBackend, which plugs it in and gives it its device objects.
    SimulatedMouse(Kind kind, SimOptions options, SimulatedBackend *backend);
    ~SimulatedMouse() override;

    Kind kind() const { return m_kind; }
    /// The current device object (the last one while unplugged).
    const HidDeviceInfo &info() const { return m_info; }
    bool isPlugged() const { return m_plugged; }

    const SimOptions &options() const { return m_options; }
    /// Replaces the behaviour options; the memory is kept (`version` and `blank-settings` act
    /// only when the mouse is made). `drop-answers` counts from now, and `unplug-after-frames`
    /// may unplug once more.
    void setOptions(SimOptions options);

    /// Takes what the memory file holds now, as a command that reads memory does (nothing to do
    /// without a file). The accessors below show the memory as last taken or written.
    void takeMemory();

    /// The 47 settings bytes as command 15 writes them (frame bytes 8..54).
    QByteArray settingsMemory() const { return m_settings; }
    /// Writes the settings memory (through to the memory file, as command 15 does).
    void setSettingsMemory(const QByteArray &bytes);
    /// The settings a new mouse holds: the product defaults in the command-15 layout.
    static QByteArray factorySettings();

    /// The ten slots of four bytes (type, code1, code2, code3).
    QByteArray buttonTable() const { return m_buttons; }
    /// Writes the button table (through to the memory file, as command 9 does).
    void setButtonTable(const QByteArray &bytes);
    /// The built-in slot table that command 9 with parameter 1 restores.
    static QByteArray factoryButtonTable();

    /// The whole macro memory (MACRO_BANKS banks of MACRO_BANK_SIZE bytes).
    QByteArray macroMemory() const { return m_macroMemory; }
    /// One bank of the macro memory.
    QByteArray macroBank(int bank) const;
    /// Macro writes taken (closing command 16 after chunks that were all accepted).
    int macroWritesCommitted() const { return m_macroCommits; }
    /// Data chunks refused for a wrong checksum, address or length.
    int macroChunksRefused() const { return m_macroRefused; }

    QString firmwareVersion() const { return m_version; }
    /// Sets the version reported to command 4, as an update does (through to the memory file);
    /// ignores (and logs) a text that is not X.Y.Z.
    void setFirmwareVersion(const QString &version);

    /// The connection status answered to command 237 (1 = mouse online).
    int connectStatus() const { return m_connectStatus; }
    void setConnectStatus(int status) { m_connectStatus = status; }

    /// The 24 bytes of device text answered to command 82.
    QByteArray deviceText() const { return m_deviceText; }
    /// Sets the device text; cut or padded with zero bytes to 24.
    void setDeviceText(const QByteArray &text);

    /// Pushes a status report: active DPI stage (from 0) and report-rate index.
    void pushStatus(int dpiStage, int reportRateIndex);
    /// Pushes a battery report: level and charging flag.
    void pushBattery(int level, int charging);
    /// Pushes a connection-status report (kind 237) and keeps the status.
    void pushConnectStatus(int status);
    /// Switches the mouse behind a receiver off (it answers nothing) or on again; switched on,
    /// the receiver reports it with a connection-status report (online).
    void setMouseOff(bool off);
    /// Pushes the receiver's pairing report (kind 19, body byte 1 = 226).
    void pushMatch();

    /// Command codes of the report-240 frames taken, in order.
    QList<int> receivedCommands() const { return m_commands; }
    /// Number of output reports taken, of any report ID.
    int outputFrameCount() const { return m_outputFrames; }

    /// Sends one input report on the link (after earlier ones, as the link allows).
    void sendInputReport(quint8 reportId, QByteArray body);
    /// Output reports with this report ID (not 240) go to `handler`; an empty one removes it.
    void setReportHandler(quint8 reportId, std::function<void(const QByteArray &body)> handler);
    /// Goes away now and comes back after `down` as a new device object.
    void restart(std::chrono::milliseconds down);

    /// Every report on the link so far, in both directions.
    QList<SimulatedFrame> frames() const { return m_frames; }
    /// The frames as trace lines.
    QStringList traceLines() const;
    void clearFrames() { m_frames.clear(); }
    /// Keeps only the last `limit` frames (the default bounds a long demo run's memory).
    void setFrameLimit(int limit);
    int frameLimit() const { return m_frameLimit; }

    /// Takes one output report sent to device object `deviceId`; false when that object is
    /// gone. Used by SimulatedHandle.
    QCoro::Task<bool> takeOutputReport(quint64 deviceId, QByteArray report);

signals:
    /// An input report leaves the device object `deviceId` (handles on it pass it on).
    void reportSent(quint64 deviceId, quint8 reportId, const QByteArray &body);
    /// The device object `deviceId` went away (handles on it are lost).
    void deviceObjectGone(quint64 deviceId);
    /// A report was recorded on the link.
    void frameRecorded(const zt::SimulatedFrame &frame);

private:
    friend class SimulatedBackend;
    void attach(HidDeviceInfo info);
    void detach();
    /// Keeps the memory in `file`; the options' `blank-settings`, and their version when
    /// `versionForTheRun`, hold for this mouse only, until it writes that region itself.
    void shareMemory(std::shared_ptr<SimulatedMemoryFile> file, bool versionForTheRun);
    /// Makes `change` to the memory file (true without one); false when the file was left as
    /// it was, and the mouse then takes no change either.
    bool changeMemory(const std::function<void(SimulatedMemory &)> &change);
    /// Takes the memory the file yielded, but for the regions this mouse holds for its run.
    void adopt(const SimulatedMemory &memory);

    struct PendingReport
    {
        qint64 dueUs;
        quint64 deviceId;
        quint8 reportId;
        QByteArray body;
    };

    qint64 nowUs() const;
    qint64 reserveLink(qint64 readyUs);
    void enqueue(quint8 reportId, QByteArray body, qint64 readyUs);
    void deliverDue();
    void armTimer();
    /// Records a frame at `timeUs` (its time on the link; now when not given), never before the
    /// frame recorded last.
    void record(SimulatedFrame::Direction direction, quint8 reportId, const QByteArray &body,
                qint64 timeUs = -1);
    bool mouseUnreachable() const;

    /// What the options made the mouse with.
    QByteArray madeSettings() const;
    QString madeVersion() const;

    void handleCommand(const QByteArray &frame);
    void notTaken(quint8 code);
    void answer(QByteArray body);
    /// The answer as the garble option spoils it.
    QByteArray spoiled(QByteArray body) const;
    QByteArray answerHeader(const QByteArray &frame) const;
    QByteArray statusBody(int dpiStage, int reportRateIndex) const;
    bool takeMacroChunk(const QByteArray &frame);
    bool closeMacroWrite(const QByteArray &frame);

    Kind m_kind;
    SimOptions m_options;
    QPointer<SimulatedBackend> m_backend;
    HidDeviceInfo m_info;
    bool m_plugged = false;

    QByteArray m_settings;
    QByteArray m_buttons;
    QByteArray m_macroMemory;
    QString m_version;
    std::shared_ptr<SimulatedMemoryFile> m_memoryFile;
    // Regions that hold what the options made for this run, whatever the file holds.
    bool m_settingsHeld = false;
    bool m_versionHeld = false;
    int m_connectStatus = STATUS_ONLINE;
    QByteArray m_deviceText;

    // A macro write in progress: chunks taken since the last close, applied by command 16.
    QList<QPair<int, QByteArray>> m_macroStaged;
    int m_macroNextAddress = -1;
    bool m_macroFailed = false;
    int m_macroCommits = 0;
    int m_macroRefused = 0;

    QList<int> m_commands;
    int m_outputFrames = 0;
    int m_answersDropped = 0;
    bool m_unplugDone = false;
    QHash<quint8, std::function<void(const QByteArray &)>> m_reportHandlers;

    QElapsedTimer m_clock;
    qint64 m_linkFreeUs = 0;
    QList<PendingReport> m_pending;
    QTimer m_deliveryTimer;
    QList<SimulatedFrame> m_frames;
    int m_frameLimit = DEFAULT_FRAME_LIMIT;
};

} // namespace zt

Q_DECLARE_METATYPE(zt::SimulatedFrame)
