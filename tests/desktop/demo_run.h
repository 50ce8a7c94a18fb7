// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace zt::desktop {

/// One run of the demo program on a test's desktop, with folders of its own (runtime, data,
/// configuration), so that it meets no user's instance or store.
class DemoRun : public QObject
{
    Q_OBJECT
public:
    DemoRun();
    ~DemoRun() override;

    /// Stores the page's language before the start, as a person's earlier choice.
    void seedLanguage(const QString &language);
    /// Starts the program on `displayName` through the X11 platform, with `arguments`.
    void start(const QString &displayName, const QStringList &arguments = {});
    /// The session bus of the programs started later (none by default: the tray is XEmbed's).
    void setSessionBus(const QString &address) { m_bus = address; }
    /// An environment variable of the programs started later.
    void setEnvironment(const QString &name, const QString &value) { m_extra.insert(name, value); }
    /// Runs a further start of the program (the same folders and bus) to its end; yields its
    /// exit code, or -1 when it did not end by itself. Its output goes to `output`.
    int runAnother(const QString &displayName, const QStringList &arguments,
                   QByteArray *output = nullptr);
    /// The folder that stands in for the user's configuration folder (XDG_CONFIG_HOME).
    QString configFolder() const { return m_dir.filePath(QStringLiteral("config")); }

    qint64 pid() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    /// Whether the program ended by itself with exit code 0.
    bool endedWithZero() const;
    /// Everything the program wrote to its standard error stream so far.
    const QByteArray &errors() const { return m_errors; }

private:
    QProcessEnvironment environment(const QString &displayName) const;

    QTemporaryDir m_dir;
    QString m_bus;
    QHash<QString, QString> m_extra;
    QProcess m_process;
    QByteArray m_errors;
};

} // namespace zt::desktop
