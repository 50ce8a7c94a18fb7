// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/native_bridge.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace zt::test {

/// The shell's native services as a test drives them: each file dialog takes the next answer
/// queued for its kind (a dialog with nothing queued answers as cancelled), at once or once the
/// test answered the dialog it shows (showsDialogs), text files are
/// recorded instead of written, files are read from disk as the shell reads them, and every
/// dialog, write, opened target and command is recorded.
class QueuedBridge : public NativeBridge
{
public:
    /// One writeTextFile call.
    struct Write
    {
        QString path;
        QString text;
    };

    /// The answer of the next save-file dialog (nothing: the user cancels).
    void queueSavePath(std::optional<QString> path) { m_savePaths.append(std::move(path)); }
    /// The answer of the next open-file dialog (nothing: the user cancels).
    void queueOpenPath(std::optional<QString> path) { m_openPaths.append(std::move(path)); }
    /// Makes the next write fail with `error` (it is still recorded).
    void failNextWrite(const QString &error) { m_writeError = error; }

    QCoro::Task<std::optional<QString>> saveFileDialog(QWidget *owner,
                                                       FileDialogOptions options) override;
    QCoro::Task<std::optional<QString>> openFileDialog(QWidget *owner,
                                                       FileDialogOptions options) override;
    bool writeTextFile(const QString &path, const QString &text, QString *error) override;
    std::optional<QByteArray> readFile(const QString &path, qint64 maxBytes,
                                       QString *error) override;
    bool openWithSystem(const QString &target, QString *error) override;
    CommandResult invoke(const QString &command, const QJsonObject &args) override;
    void inhibitSleep(const QString &why) override { sleepInhibitedFor = why; }
    void allowSleep() override { sleepInhibitedFor.clear(); }
    QList<RunningApplication> runningApplications() override { return running; }
    QString followUnavailableKey() override { return unavailableKey; }

    QList<FileDialogOptions> saveDialogs; ///< the options of every save dialog, in order
    QList<FileDialogOptions> openDialogs; ///< the options of every open dialog, in order
    QList<Write> writes;
    QStringList opened;
    QList<QPair<QString, QJsonObject>> calls;
    QString sleepInhibitedFor; ///< why sleep is held off; empty while it is allowed
    /// Each file dialog shows a plain dialog ("fileDialog") under its owner and waits for the
    /// test to answer it: accepted yields the queued path, anything else nothing.
    bool showsDialogs = false;
    /// What the desktop lists as running, and why it cannot follow (empty: it can).
    QList<RunningApplication> running;
    QString unavailableKey;

private:
    QCoro::Task<std::optional<QString>> answerOf(QWidget *owner,
                                                 QList<std::optional<QString>> &queue);

    QList<std::optional<QString>> m_savePaths;
    QList<std::optional<QString>> m_openPaths;
    QString m_writeError;
};

} // namespace zt::test
