// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/desktop/status_notifier_host.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDateTime>
#include <QStandardPaths>
#include <QUuid>

namespace zt::desktop {

/// The watcher's side of the protocol: items and hosts register, the watcher tells who is there.
class StatusNotifierWatcher : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    QStringList registeredItems() const { return m_items; }
    // Items commonly ask this before they choose a StatusNotifier icon, so it must be true before
    // a program starts on the bus.
    bool hostRegistered() const { return !m_hosts.isEmpty(); }
    int protocolVersion() const { return 0; }

public slots:
    // With the argument "/StatusNotifierItem" from the caller ":1.5" the entry becomes
    // ":1.5/StatusNotifierItem"; a plain service name is kept as it is. The path form needs
    // message(), which is only meaningful while a D-Bus call is being handled.
    void RegisterStatusNotifierItem(const QString &serviceOrPath)
    {
        // An item names its service, or only its object path on the caller's connection.
        const QString item = serviceOrPath.startsWith(QLatin1Char('/'))
                                 ? message().service() + serviceOrPath
                                 : serviceOrPath;
        if (!m_items.contains(item))
            m_items.append(item);
        // Sent for a repeated registration too, although the list keeps a single entry.
        emit StatusNotifierItemRegistered(item);
    }
    void RegisterStatusNotifierHost(const QString &service)
    {
        // start() calls this slot directly, not over the bus, so it must not rely on message().
        m_hosts.append(service);
        emit StatusNotifierHostRegistered();
    }

signals:
    void StatusNotifierItemRegistered(const QString &item);
    void StatusNotifierHostRegistered();

private:
    // Entries are only appended, so the first item, which the host works with, stays the same.
    QStringList m_items;
    QStringList m_hosts;
};

namespace {

// Milliseconds, applied to each single wait or bus call rather than to a whole operation.
constexpr int READY_MS = 20000;
const QString ITEM_INTERFACE = QStringLiteral("org.kde.StatusNotifierItem");
const QString MENU_INTERFACE = QStringLiteral("com.canonical.dbusmenu");

// Reads one dbusmenu node: id, properties, then an array of child nodes, in exactly this order
// because the argument is a forward-only stream. For a root with two plain entries the loop runs
// twice, and each inner call finds an empty array and returns.
MenuEntry readEntry(const QDBusArgument &argument)
{
    MenuEntry entry;
    // The const reference picks the reading overloads of beginStructure() and beginArray(); on a
    // non-const argument the writing ones would be called.
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // Each child travels inside a variant, and its structure arrives as a still unread
        // QDBusArgument, hence the recursion on it.
        entry.children.append(readEntry(child.variant().value<QDBusArgument>()));
    }
    argument.endArray();
    argument.endStructure();
    return entry;
}

} // namespace

// Defined here rather than in the header, where the watcher is only declared and its unique_ptr
// could not be destroyed.
StatusNotifierHost::StatusNotifierHost() = default;

StatusNotifierHost::~StatusNotifierHost()
{
    if (m_bus) {
        // The connection is a shared handle: both this copy and the named entry must go before it
        // closes. That happens before the daemon stops, so the client leaves first.
        m_bus.reset();
        QDBusConnection::disconnectFromBus(m_connectionName);
    }
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000))
            m_daemon.kill();
        m_daemon.waitForFinished(3000);
    }
}

// Brings things up in order of need: daemon, its address, connection, watcher, host. The item
// methods use the connection without checking it, but they return early while no item is
// registered.
QString StatusNotifierHost::start()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        return QStringLiteral("dbus-daemon is not installed: run scripts/setup");
    // Without forking, the daemon remains the direct child, so the state checks and terminate() in
    // the destructor reach it.
    m_daemon.start(
        QStringLiteral("dbus-daemon"),
        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
         QStringLiteral("--print-address=1"),
         QStringLiteral("--address=unix:path=") + m_dir.filePath(QStringLiteral("bus"))});
    // The address is printed once the bus takes connections.
    while (!m_daemon.canReadLine()) {
        // Also false when the daemon exits before printing, and its error output then gives the
        // reason.
        if (!m_daemon.waitForReadyRead(READY_MS))
            return QStringLiteral("dbus-daemon does not start: ") +
                   QString::fromLocal8Bit(m_daemon.readAllStandardError());
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    // Qt returns the existing connection when a name is reused, so a unique name keeps several
    // hosts in one process apart.
    m_connectionName = QStringLiteral("tray-host-") + QUuid::createUuid().toString();
    m_bus = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(m_address, m_connectionName));
    if (!m_bus->isConnected())
        return QStringLiteral("cannot connect to the private bus: ") + m_bus->lastError().message();
    m_watcher = std::make_unique<StatusNotifierWatcher>();
    // The object is exported before the service name is taken, so a program that sees the name
    // appear can call the watcher at once.
    if (!m_bus->registerObject(QStringLiteral("/StatusNotifierWatcher"), m_watcher.get(),
                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                   QDBusConnection::ExportAllProperties) ||
        !m_bus->registerService(QStringLiteral("org.kde.StatusNotifierWatcher")))
        return QStringLiteral("cannot register the watcher: ") + m_bus->lastError().message();
    const QString host =
        QStringLiteral("org.kde.StatusNotifierHost-%1").arg(QCoreApplication::applicationPid());
    if (!m_bus->registerService(host))
        return QStringLiteral("cannot register the host: ") + m_bus->lastError().message();
    m_watcher->RegisterStatusNotifierHost(host);
    return {};
}

QStringList StatusNotifierHost::items() const
{
    // Registrations arrive as calls to the watcher in this thread, so the event loop must run
    // before a new item shows up here.
    return m_watcher ? m_watcher->registeredItems() : QStringList();
}

QString StatusNotifierHost::itemService() const
{
    const QString item = items().value(0);
    const qsizetype slash = item.indexOf(QLatin1Char('/'));
    // ":1.5/StatusNotifierItem" has its slash at index 4, which leaves ":1.5"; with no item the
    // result is empty.
    return slash < 0 ? item : item.left(slash);
}

QString StatusNotifierHost::itemPath() const
{
    const QString item = items().value(0);
    const qsizetype slash = item.indexOf(QLatin1Char('/'));
    // An item registered by service name alone is expected at the protocol's usual path.
    return slash < 0 ? QStringLiteral("/StatusNotifierItem") : item.mid(slash);
}

QVariant StatusNotifierHost::itemProperty(const QString &name) const
{
    if (items().isEmpty())
        return {};
    QDBusMessage get = QDBusMessage::createMethodCall(
        itemService(), itemPath(), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << ITEM_INTERFACE << name;
    // Blocks without running the event loop, so the watcher in this thread answers no calls
    // meanwhile.
    const QDBusMessage reply = m_bus->call(get, QDBus::Block, READY_MS);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Get returns its value wrapped in a D-Bus variant, which is opened here so callers receive
    // the bare value.
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

bool StatusNotifierHost::callItem(const QString &method, int x, int y) const
{
    if (items().isEmpty())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(itemService(), itemPath(), ITEM_INTERFACE, method);
    // Two ints are the signature of methods such as Activate and ContextMenu; a method with other
    // parameters would answer with an error, giving false.
    call << x << y;
    return m_bus->call(call, QDBus::Block, READY_MS).type() == QDBusMessage::ReplyMessage;
}

QList<MenuEntry> StatusNotifierHost::menu() const
{
    // A missing item or property gives an invalid value, which converts to an empty path and so to
    // an empty menu.
    const QString path = itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    if (path.isEmpty())
        return {};
    QDBusMessage layout = QDBusMessage::createMethodCall(itemService(), path, MENU_INTERFACE,
                                                         QStringLiteral("GetLayout"));
    // Parent 0 is the root, depth -1 asks for all levels, and an empty name list asks for all
    // properties.
    layout << 0 << -1 << QStringList();
    const QDBusMessage reply = m_bus->call(layout, QDBus::Block, READY_MS);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
        return {};
    // Argument 0 is the layout's revision and argument 1 the root node, which is no visible entry,
    // so only its children are returned.
    return readEntry(reply.arguments().at(1).value<QDBusArgument>()).children;
}

bool StatusNotifierHost::clickMenuEntry(int id) const
{
    const QString path = itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    if (path.isEmpty())
        return false;
    QDBusMessage event = QDBusMessage::createMethodCall(itemService(), path, MENU_INTERFACE,
                                                        QStringLiteral("Event"));
    // The data must go out as a D-Bus variant and the time as an unsigned int to match the
    // method's signature; a bare 0 would be sent as an int.
    event << id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0))
          << uint(QDateTime::currentSecsSinceEpoch());
    // A reply shows that the event was received, not that the entry's action has finished, so
    // callers should wait for its effect.
    return m_bus->call(event, QDBus::Block, READY_MS).type() == QDBusMessage::ReplyMessage;
}

} // namespace zt::desktop

#include "status_notifier_host.moc"
