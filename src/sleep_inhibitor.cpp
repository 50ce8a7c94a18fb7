// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/sleep_inhibitor.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#if defined(ZT_HAVE_DBUS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

Q_LOGGING_CATEGORY(lcInhibit, "zt.ota.inhibit")

namespace zt {

/// One request: on Linux the file descriptor the login manager hands out; closing it (when
/// the last reference goes) ends the inhibition.
struct SleepInhibitor::Lock
{
#if defined(ZT_HAVE_DBUS)
    QDBusUnixFileDescriptor fd;
#endif
    bool granted = false;
};

SleepInhibitor::SleepInhibitor(QObject *parent) : QObject(parent) {}

SleepInhibitor::~SleepInhibitor()
{
    release();
}

bool SleepInhibitor::isGranted() const
{
    return m_lock && m_lock->granted;
}

void SleepInhibitor::acquire(const QString &why)
{
    if (m_held)
        return;
    m_held = true;
    auto lock = std::make_shared<Lock>();
    m_lock = lock;
#if defined(ZT_HAVE_DBUS)
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qCInfo(lcInhibit) << "no system bus: sleep is not inhibited during the update";
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep:idle") << QCoreApplication::applicationName() << why
         << QStringLiteral("block");
    // Asynchronous: the GUI thread never waits on the bus. The answer lands in the request it
    // was made for, so a release before it arrives still closes the descriptor.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [lock](QDBusPendingCallWatcher *answered) {
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *answered;
                answered->deleteLater();
                if (reply.isError()) {
                    qCInfo(lcInhibit).noquote()
                        << "sleep is not inhibited during the update:" << reply.error().message();
                    return;
                }
                lock->fd = reply.value();
                lock->granted = lock->fd.isValid();
            });
#elif defined(Q_OS_WIN)
    Q_UNUSED(why);
    lock->granted = SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED) != 0;
#else
    Q_UNUSED(why);
    qCInfo(lcInhibit) << "sleep cannot be inhibited on this system";
#endif
}

void SleepInhibitor::release()
{
    if (!m_held)
        return;
    m_held = false;
#if defined(Q_OS_WIN) && !defined(ZT_HAVE_DBUS)
    SetThreadExecutionState(ES_CONTINUOUS);
#endif
    // Dropping the last reference closes the descriptor; an answer still under way is closed
    // as soon as it arrives, since no one holds its request any more.
    m_lock.reset();
}

} // namespace zt
