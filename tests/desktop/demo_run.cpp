// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/desktop/demo_run.h"

#include "storage/app_identity.h"
#include "storage/storage.h"

#include <QDir>
#include <QFile>

namespace zt::desktop {

// Runs the demo executable as a child process whose home, runtime, data, configuration and cache
// folders all lie in one temporary folder. The language goes into the store under that folder
// before the start. Every start builds its environment afresh from the current bus address and
// extra variables, so a change to these reaches only the programs started after it. The main
// process and a further one share the folders, while only the main one's standard error is
// gathered, as its signals are delivered.
DemoRun::DemoRun()
{
    const QString runtime = m_dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    // The XDG rules want a runtime folder that its owner alone can use (mode 0700).
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    connect(&m_process, &QProcess::readyReadStandardError, this,
            [this] { m_errors += m_process.readAllStandardError(); });
}

DemoRun::~DemoRun()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Waiting after the kill lets the last error output arrive while m_errors exists: members go
    // in reverse order, m_errors before m_process.
    m_process.kill();
    m_process.waitForFinished(5000);
}

void DemoRun::seedLanguage(const QString &language)
{
    // Where the demo's store lives under its data folder (its identifier names the folder).
    Storage store(
        m_dir.filePath(QStringLiteral("data/%1/storage.json").arg(AppIdentity::DEMO_IDENTIFIER)));
    store.setItem(QStringLiteral("language"), language);
}

QProcessEnvironment DemoRun::environment(const QString &displayName) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Ids inherited from whatever launched the test would otherwise look like the demo's own.
    env.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
    env.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    env.insert(QStringLiteral("DISPLAY"), displayName);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // No session bus unless given: the tray icon is then the X11 one, embedded by the tray host,
    // on every machine.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               m_bus.isEmpty()
                   ? QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("no-bus"))
                   : m_bus);
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("zt.*.debug=false;zt.shell.debug=true"));
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
    // Applied last, so an extra variable wins over the values above and can bring back a removed
    // DESKTOP_STARTUP_ID.
    for (auto it = m_extra.cbegin(); it != m_extra.cend(); ++it)
        env.insert(it.key(), it.value());
    return env;
}

void DemoRun::start(const QString &displayName, const QStringList &arguments)
{
    m_process.setProcessEnvironment(environment(displayName));
    m_process.setWorkingDirectory(m_dir.path());
    m_process.start(QStringLiteral(ZT460RX_DEMO), arguments);
    m_process.waitForStarted(10000);
}

int DemoRun::runAnother(const QString &displayName, const QStringList &arguments,
                        QByteArray *output)
{
    QProcess another;
    another.setProcessEnvironment(environment(displayName));
    another.setWorkingDirectory(m_dir.path());
    another.start(QStringLiteral(ZT460RX_DEMO), arguments);
    // A generous bound for a loaded machine; a start that hangs fails here, it never passes.
    if (!another.waitForFinished(60000)) {
        // This branch also takes a program that could not be started, as waitForFinished() is
        // false for it too.
        another.kill();
        another.waitForFinished(5000);
        return -1;
    }
    if (output)
        *output = another.readAllStandardOutput();
    return another.exitStatus() == QProcess::NormalExit ? another.exitCode() : -1;
}

bool DemoRun::endedWithZero() const
{
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return m_process.state() == QProcess::NotRunning &&
           m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

} // namespace zt::desktop
