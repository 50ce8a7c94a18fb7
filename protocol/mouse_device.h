#pragma once

#include "assets/asset_store.h"
#include "buttons/button_action.h"
#include "buttons/macro.h"
#include "device/device_transport.h"
#include "protocol/device_settings.h"
#include "protocol/mouse_protocol.h"
#include "protocol/product_table.h"

#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace zt {

/// A named receiver of the reports the mouse pushes ("statu", "battery", "mouse_status",
/// "version", "version_temp", "match").
struct MouseListener
{
    QString name;
    std::function<void(const PushedReport &report)> fb;
    quint64 token = 0; ///< set by addListener, so one listener can be removed alone
};

/// The open mouse: one asynchronous operation per command, over the device's transport, and the
/// named listeners that receive what the mouse pushes. Making one takes over the device's single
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

    /// The listener list; callers may change it directly.
    QList<MouseListener> &onListeners() { return m_listeners; }
    /// Appends a listener and yields its token.
    quint64 addListener(const QString &name, std::function<void(const PushedReport &)> fb);
    /// Removes every listener of that name.
    void removeListeners(const QString &name);
    /// Removes the one listener of that token.
    void removeListener(quint64 token);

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
    /// Command 15 with the whole record; completes when the mouse answered or the time-out ran.
    QCoro::Task<> setMouseConfigData(DeviceSettings settings);
    /// The clamp applied to every DPI value read from the mouse.
    static int validateDpiValue(double value) { return zt::validateDpiValue(value); }
    /// The product defaults of this device's product, or nothing (logged) for damaged assets.
    QCoro::Task<std::optional<ProductDefaults>> loadDefaultConfig();
    /// Command 8: the ten slots as the mouse holds them, or nothing.
    QCoro::Task<std::optional<ButtonTable>> getMouseKeys();
    /// Command 9: writes the whole button table; the answer is not examined.
    QCoro::Task<> setMouseKeys(ButtonTable table);
    /// Command 9 with parameter 1 and the built-in slot table.
    QCoro::Task<> resetAllMouseKeys();
    /// Commands 13 and 16: writes the macro list into macro memory bank `bank`; false when the
    /// list was refused before anything was sent.
    QCoro::Task<bool> setMacro(QList<Macro> macros, int bank = 0);

    /// Installs the dispatcher of pushed reports in the device's report handler slot.
    void addListeners();

    /// Hands one input report body to the listeners its kind names.
    void dispatchReport(const QByteArray &body);

signals:
    /// A version report reached the version query.
    void versionReported();

private:
    DeviceTransport m_api;
    std::chrono::milliseconds m_versionTimeout;
    AssetStore m_assets;
    int m_vendorId = -1;
    int m_productId = -1;
    QString m_productName;
    QList<MouseListener> m_listeners;
    quint64 m_nextToken = 1;
};

} // namespace zt
