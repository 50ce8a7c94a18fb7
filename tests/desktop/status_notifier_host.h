// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

namespace zt::desktop {

/// One entry of an exported tray menu, as a host reads it.
struct MenuEntry
{
    int id = 0;
    QVariantMap properties;
    QList<MenuEntry> children;

    QString label() const { return properties.value(QStringLiteral("label")).toString(); }
    bool isSeparator() const
    {
        return properties.value(QStringLiteral("type")).toString() == QLatin1String("separator");
    }
};

class StatusNotifierWatcher;

/// A session bus of its own (a dbus-daemon) with a StatusNotifier watcher and a host on it, as a
/// desktop with a StatusNotifier tray has them: programs started on this bus export their tray
/// icon as an item here, and the test reads and drives it as a host would.
class StatusNotifierHost
{
public:
    StatusNotifierHost();
    ~StatusNotifierHost();
    StatusNotifierHost(const StatusNotifierHost &) = delete;
    StatusNotifierHost &operator=(const StatusNotifierHost &) = delete;

    /// Starts the bus and registers the watcher and the host; on failure yields the reason.
    QString start();
    /// The bus's address, for DBUS_SESSION_BUS_ADDRESS of the programs started on it.
    QString address() const { return m_address; }

    /// The items registered so far, as "service" or "service/path".
    QStringList items() const;
    /// A property of the first item (org.kde.StatusNotifierItem), or an invalid value.
    QVariant itemProperty(const QString &name) const;
    /// Calls a method of the first item with the position (x, y); yields whether it was answered.
    bool callItem(const QString &method, int x, int y) const;
    /// The first item's exported menu, read through its dbusmenu interface.
    QList<MenuEntry> menu() const;
    /// Clicks an entry of the first item's menu, as the host does when the user chooses it.
    bool clickMenuEntry(int id) const;

private:
    QString itemService() const;
    QString itemPath() const;

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_connectionName;
    std::unique_ptr<QDBusConnection> m_bus;
    std::unique_ptr<StatusNotifierWatcher> m_watcher;
};

} // namespace zt::desktop
