// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "src/sleep_inhibitor.h"
#include "ui/native_bridge.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>

class QWidget;

namespace zt {

class Storage;

/// The shell's native services for the pages: file dialogs modal to the main window, file
/// access to the files the user chose in them, opening addresses with the system, and the
/// command table, and keeping the computer awake during a firmware update. Anything else is refused
/// with an error.
class NativeServices : public QObject, public NativeBridge
{
    Q_OBJECT
public:
    using Command = std::function<CommandResult(const QJsonObject &args)>;
    /// Shows a file dialog over `parent` and waits for it; yields the chosen path or nothing.
    /// Tests put their own in.
    using Dialog = std::function<QCoro::Task<std::optional<QString>>(QWidget *parent,
                                                                     FileDialogOptions options)>;

    explicit NativeServices(QWidget *dialogParent, QObject *parent = nullptr);

    /// Adds a command to the table (the shell adds its one, "update_tray_language").
    void addCommand(const QString &name, Command command);
    QStringList commandNames() const { return m_commands.keys(); }

    /// Keeps the folder of the last file chosen in a dialog in `storage` (the program's own),
    /// where the next dialog starts.
    void setStorage(Storage *storage) { m_storage = storage; }
    /// Where a file dialog starts: the folder of the last file chosen, while it exists; else
    /// the user's documents folder, else the home folder.
    QString startFolder() const;
    /// The stored key of the last folder.
    static QString lastFolderKey() { return QStringLiteral("lastFileFolder"); }

    void setSaveDialog(Dialog dialog) { m_saveDialog = std::move(dialog); }
    void setOpenDialog(Dialog dialog) { m_openDialog = std::move(dialog); }

    QCoro::Task<std::optional<QString>> saveFileDialog(QWidget *owner,
                                                       FileDialogOptions options) override;
    QCoro::Task<std::optional<QString>> openFileDialog(QWidget *owner,
                                                       FileDialogOptions options) override;
    bool writeTextFile(const QString &path, const QString &text, QString *error) override;
    std::optional<QByteArray> readFile(const QString &path, qint64 maxBytes,
                                       QString *error) override;
    bool openWithSystem(const QString &target, QString *error) override;
    CommandResult invoke(const QString &command, const QJsonObject &args) override;
    void inhibitSleep(const QString &why) override { m_sleep.acquire(why); }
    void allowSleep() override { m_sleep.release(); }
    /// The shell's watcher of the application in front; without one, following is unavailable.
    void setForegroundWatcher(ForegroundWatcher *watcher) { m_watcher = watcher; }
    QList<RunningApplication> runningApplications() override;
    QString followUnavailableKey() override;

    /// The name filter text of a dialog ("JSON 文件 (*.json)").
    static QString nameFilters(const QList<FileFilter> &filters);

private:
    /// The options with a proposed file name placed in startFolder.
    FileDialogOptions startingIn(FileDialogOptions options) const;
    void rememberFolder(const QString &path);

    QPointer<QWidget> m_dialogParent;
    Storage *m_storage = nullptr;
    QHash<QString, Command> m_commands;
    Dialog m_saveDialog;
    Dialog m_openDialog;
    // The page may write and read only what the user chose in a dialog of this run.
    QSet<QString> m_writable;
    QSet<QString> m_readable;
    SleepInhibitor m_sleep;
    QPointer<ForegroundWatcher> m_watcher;
};

} // namespace zt
