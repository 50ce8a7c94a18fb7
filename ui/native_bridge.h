// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "focus/foreground_watcher.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace zt {

/// A file kind offered in a file dialog.
struct FileFilter
{
    QString name;           ///< "JSON files"
    QStringList extensions; ///< without dots: {"json"}
};

/// Options of the save-file and open-file dialogs.
struct FileDialogOptions
{
    QList<FileFilter> filters;
    QString defaultPath; ///< a file name or path proposed in the dialog
};

/// The outcome of a shell command: a JSON result, or an error text.
struct CommandResult
{
    QJsonValue value; ///< null on success of a command without result
    QString error;    ///< empty on success
    bool ok() const { return error.isEmpty(); }
};

/// The native services that the shell offers the pages. A page given no bridge runs outside
/// the shell and must not call one.
class NativeBridge
{
public:
    virtual ~NativeBridge() = default;

    /// Asks the user for a file to save to, in a dialog that belongs to `owner` (it goes with
    /// it; null: the window's); nothing when the user cancels or `owner` goes first. The dialog
    /// is opened without an event loop of its own: the caller checks after the answer that it
    /// still exists.
    virtual QCoro::Task<std::optional<QString>> saveFileDialog(QWidget *owner,
                                                               FileDialogOptions options) = 0;
    /// Asks the user for a file to open, as saveFileDialog asks.
    virtual QCoro::Task<std::optional<QString>> openFileDialog(QWidget *owner,
                                                               FileDialogOptions options) = 0;
    /// Writes `text` as UTF-8, replacing the whole file; false with `error` set on failure.
    virtual bool writeTextFile(const QString &path, const QString &text, QString *error) = 0;
    /// Reads at most `maxBytes` of a file; nothing with `error` set on failure.
    virtual std::optional<QByteArray> readFile(const QString &path, qint64 maxBytes,
                                               QString *error) = 0;
    /// Opens an address or a file with the system's default handler.
    virtual bool openWithSystem(const QString &target, QString *error) = 0;
    /// Runs a command of the shell's command table ("update_tray_language" with {"lang"}).
    virtual CommandResult invoke(const QString &command, const QJsonObject &args) = 0;
    /// Asks the system not to sleep, giving `why` (a sleep would cut a firmware transfer); does
    /// not wait for the answer. A second call while held does nothing.
    virtual void inhibitSleep(const QString &why) = 0;
    /// Lets the system sleep again.
    virtual void allowSleep() = 0;
    /// The applications with a window now, as the desktop tells them; empty where it does not.
    virtual QList<RunningApplication> runningApplications() = 0;
    /// Why configurations cannot follow the application in front on this desktop, as a message
    /// key of the program's tables; empty while they can.
    virtual QString followUnavailableKey() = 0;
};

} // namespace zt
