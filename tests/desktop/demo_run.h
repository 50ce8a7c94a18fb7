#pragma once

#include <QByteArray>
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
    /// Starts the program on `displayName` through the X11 platform.
    void start(const QString &displayName);

    qint64 pid() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    /// Whether the program ended by itself with exit code 0.
    bool endedWithZero() const;
    /// Everything the program wrote to its standard error stream so far.
    const QByteArray &errors() const { return m_errors; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_errors;
};

} // namespace zt::desktop
