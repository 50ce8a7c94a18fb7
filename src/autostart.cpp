// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace zt {

namespace {

#ifdef Q_OS_WIN
const QString RUN_KEY =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
#endif

/// An Exec argument quoted as desktop entries want it where it needs quoting.
QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool plain = !argument.isEmpty();
    for (const QChar c : argument)
        plain = plain && !reserved.contains(c);
    if (plain)
        return argument;
    QString quoted = argument;
    for (const char *c : {"\\", "\"", "`", "$"})
        quoted.replace(QLatin1String(c), QLatin1String("\\") + QLatin1String(c));
    // The entry's own escapes come on top: a backslash is written twice.
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString defaultFolder()
{
#if defined(Q_OS_WIN)
    return {};
#elif defined(Q_OS_MACOS)
    return QDir::homePath() + QStringLiteral("/Library/LaunchAgents");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart");
#endif
}

} // namespace

Autostart::Autostart(ProgramIdentity identity, QString executable, QString folder)
    : m_identity(std::move(identity)), m_executable(std::move(executable))
{
    if (folder.isEmpty())
        folder = defaultFolder();
#if defined(Q_OS_WIN)
    m_path = folder.isEmpty() ? m_identity.identifier
                              : folder + QLatin1Char('/') + m_identity.identifier;
#elif defined(Q_OS_MACOS)
    m_path = folder + QLatin1Char('/') + m_identity.identifier + QStringLiteral(".plist");
#else
    m_path = folder + QLatin1Char('/') + m_identity.desktopFileName + QStringLiteral(".desktop");
#endif
}

QString Autostart::desktopEntry() const
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Comment=Starts in the notification area with the session\n"
                          "Exec=%2 --hidden\n"
                          "Icon=%3\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(m_identity.productName, execArgument(m_executable), m_identity.iconName);
}

#ifdef Q_OS_WIN

bool Autostart::isEnabled() const
{
    return QSettings(RUN_KEY, QSettings::NativeFormat).contains(m_path);
}

QString Autostart::setEnabled(bool enabled)
{
    QSettings run(RUN_KEY, QSettings::NativeFormat);
    if (enabled)
        run.setValue(m_path,
                     QStringLiteral("\"%1\" --hidden").arg(QDir::toNativeSeparators(m_executable)));
    else
        run.remove(m_path);
    run.sync();
    return run.status() == QSettings::NoError ? QString()
                                              : QStringLiteral("cannot change the Run key");
}

#else

bool Autostart::isEnabled() const
{
    return QFileInfo::exists(m_path);
}

QString Autostart::setEnabled(bool enabled)
{
    if (!enabled) {
        if (QFileInfo::exists(m_path) && !QFile::remove(m_path))
            return QStringLiteral("cannot remove %1").arg(QDir::toNativeSeparators(m_path));
        return {};
    }
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return QStringLiteral("cannot make the folder %1")
            .arg(QDir::toNativeSeparators(QFileInfo(m_path).absolutePath()));
#ifdef Q_OS_MACOS
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\"><dict>\n"
                       "  <key>Label</key><string>%1</string>\n"
                       "  <key>ProgramArguments</key><array><string>%2</string>"
                       "<string>--hidden</string></array>\n"
                       "  <key>RunAtLoad</key><true/>\n"
                       "</dict></plist>\n")
            .arg(m_identity.identifier.toHtmlEscaped(), m_executable.toHtmlEscaped());
#else
    const QString text = desktopEntry();
#endif
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return QStringLiteral("cannot write %1: %2")
            .arg(QDir::toNativeSeparators(m_path), file.errorString());
    return {};
}

#endif

} // namespace zt
