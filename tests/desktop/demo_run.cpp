#include "tests/desktop/demo_run.h"

#include "storage/app_identity.h"
#include "storage/storage.h"

#include <QDir>
#include <QFile>

namespace zt::desktop {

DemoRun::DemoRun()
{
    const QString runtime = m_dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    connect(&m_process, &QProcess::readyReadStandardError, this,
            [this] { m_errors += m_process.readAllStandardError(); });
}

DemoRun::~DemoRun()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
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

void DemoRun::start(const QString &displayName)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), displayName);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // No session bus: the tray icon is the X11 one, embedded by the tray host, on every machine.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("no-bus")));
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("zt.*.debug=false;zt.shell.debug=true"));
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
    m_process.setProcessEnvironment(env);
    m_process.setWorkingDirectory(m_dir.path());
    m_process.start(QStringLiteral(ZT460RX_DEMO), {});
    m_process.waitForStarted(10000);
}

bool DemoRun::endedWithZero() const
{
    return m_process.state() == QProcess::NotRunning &&
           m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

} // namespace zt::desktop
