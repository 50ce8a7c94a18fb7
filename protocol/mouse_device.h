// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/asset_store.h"
#include "buttons/button_action.h"
#include "buttons/macro.h"
#include "device/device_transport.h"
#include "protocol/device_settings.h"
#include "protocol/mouse_protocol.h"
#include "protocol/product_table.h"
#include "protocol/write_result.h"

#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

namespace zt {

/// The open mouse: one asynchronous operation per command, over the device's transport, and one
/// typed signal per kind of report the mouse pushes. Making one takes over the device's single
/// report handler; an earlier MouseDevice of the same device then receives nothing.
class MouseDevice : public QObject
{
    Q_OBJECT
public:
    /// How long the version query waits for a version report after its command.
    static constexpr std::chrono::milliseconds DEFAULT_VERSION_TIMEOUT{1000};
    /// The connection mode texts; everything compares against the cable's.
    static QString connectModeWired() { return QStringLiteral("有线连接"); }
    static QString connectModeWireless() { return QStringLiteral("2.4G连接"); }

    MouseDevice(DeviceTransport transport,
                std::chrono::milliseconds versionTimeout = DEFAULT_VERSION_TIMEOUT,
                AssetStore assets = AssetStore(), QObject *parent = nullptr);

    /// The transport every command of this device goes through.
    DeviceTransport &api() { return m_api; }
    int vendorId() const { return m_vendorId; }
    int productId() const { return m_productId; }
    QString productName() const { return m_productName; }
    /// Why the device's connection could not be opened, with the fix for the user; empty while
    /// it is open or before any attempt.
    QString openError() const;
    /// Whether this is the simulated mouse rather than hardware.
    bool isSimulated() const;

    /// "有线连接" for a cabled mouse (vendor 0xA8A4), else "2.4G连接"; sends nothing.
    QString getConnectMode() const;
    /// Command 237: the connection status (answer body byte 8), 0 without an answer.
    QCoro::Task<int> getConnectStatus();
    /// Command 82: the 24-character device text, or the empty text.
    QCoro::Task<QString> getMouseInfo();
    /// Command 4: the firmware version ("3.2.2"); nothing when no version report arrives within
    /// the version time-out after the command. Always completes.
    QCoro::Task<std::optional<QString>> getVersionInfo();
    /// Command 14: the settings record; the built-in defaults for blank memory; nothing without
    /// an answer or for an answer that is a pushed report.
    QCoro::Task<std::optional<DeviceSettings>> getMouseConfigInfo();
    /// Command 15 with the whole record; sent once more when it got no answer in time. Yields
    /// what happened.
    QCoro::Task<WriteResult> setMouseConfigData(DeviceSettings settings);
    /// The clamp applied to every DPI value read from the mouse.
    static int validateDpiValue(double value) { return zt::validateDpiValue(value); }
    /// The product defaults of this device's product, or nothing (logged) for damaged assets.
    QCoro::Task<std::optional<ProductDefaults>> loadDefaultConfig();
    /// Command 8: the ten slots as the mouse holds them, or nothing.
    QCoro::Task<std::optional<ButtonTable>> getMouseKeys();
    /// Command 9: writes the whole button table; sent once more when it got no answer in time.
    QCoro::Task<WriteResult> setMouseKeys(ButtonTable table);
    /// Command 9 with parameter 1 and the built-in slot table; sent once more likewise.
    QCoro::Task<WriteResult> resetAllMouseKeys();
    /// Commands 13 and 16: writes an encoded macro area (MacroEncoder::buildArea) into macro
    /// memory bank `bank`, chunk by chunk; stops at the first chunk that failed.
    QCoro::Task<MacroWriteResult> setMacro(QByteArray area, int bank = 0);

    /// Installs the dispatcher of pushed reports in the device's report handler slot.
    void addListeners();

    /// Emits the signal of the pushed report in `body`; other reports are ignored.
    void dispatchReport(const QByteArray &body);

signals:
    /// Status report (250): the active DPI stage (from 0) and the report-rate index.
    void statusReported(int dpi, int reportRate);
    /// Battery report (48): the level and whether the mouse charges.
    void batteryReported(int battery, int chargeFlag);
    /// Connection status (237, pushed or as an answer): 1 while the mouse is reachable.
    void mouseStatusReported(int mouseStatus);
    /// Version report (4, pushed or as an answer), as "3.2.2".
    void versionReported(const QString &version);
    /// The receiver paired with a mouse (19).
    void matchReported();

private:
    /// Sends one write command and tells what its answer was; `idempotent` writes (a whole
    /// record) that got no answer in time go once more.
    QCoro::Task<WriteResult> sendWrite(QByteArray frame, bool idempotent);

    DeviceTransport m_api;
    std::chrono::milliseconds m_versionTimeout;
    AssetStore m_assets;
    int m_vendorId = -1;
    int m_productId = -1;
    QString m_productName;
};

} // namespace zt
