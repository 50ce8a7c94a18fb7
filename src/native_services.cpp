// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/native_services.h"

#include "storage/storage.h"
#include "ui/dialog_runner.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

// Gives the pages the desktop's services: file dialogs, reading and writing files, opening a
// target with the system, the list of running applications and commands called by name. The
// dialogs and the file methods are tied together by two sets of paths: a path chosen in the save
// dialog may be written, one chosen in the open dialog may be read, and others are refused. A
// dialog therefore has to finish before its file can be used. Storage and the application watcher
// are optional, and the methods that use them fall back when they are absent.
Q_DECLARE_LOGGING_CATEGORY(lcShell)

namespace zt {

namespace {

// The form in which paths are stored and looked up, so that a relative and an absolute spelling of
// one file match. Links are not resolved, and the file need not exist yet, as is usual for one
// about to be saved.
QString canonical(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

// Callers that don't want the reason pass null.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

/// The system's file dialog as a child of `parent`, opened and awaited without a loop of its
/// own; nothing when cancelled or when `parent` went first.
QCoro::Task<std::optional<QString>> showFileDialog(QWidget *parent, FileDialogOptions options,
                                                   QFileDialog::AcceptMode mode)
{
    // The parent owns the dialog and may delete it during the wait below; the guarded pointer then
    // turns null instead of dangling.
    QPointer<QFileDialog> dialog = new QFileDialog(parent, QString(), options.defaultPath,
                                                   NativeServices::nameFilters(options.filters));
    dialog->setObjectName(QStringLiteral("fileDialog"));
    dialog->setAcceptMode(mode);
    // Saving has to accept a name that doesn't exist yet, opening must not.
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                        : QFileDialog::ExistingFile);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    DialogAnswer answer(dialog);
    const int result = co_await answer;
    // Checked before the dialog is touched again, since the parent may have taken it along.
    if (!dialog)
        co_return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    dialog->deleteLater();
    if (result != QDialog::Accepted || chosen.isEmpty() || chosen.first().isEmpty())
        co_return std::nullopt;
    co_return chosen.first();
}

} // namespace

NativeServices::NativeServices(QWidget *dialogParent, QObject *parent)
    : QObject(parent), m_dialogParent(dialogParent)
{
    // Both dialogs are held as callables with one signature and differ only in the accept mode;
    // saveFileDialog and openFileDialog call them through these members.
    m_saveDialog = [](QWidget *parentWidget, FileDialogOptions options) {
        return showFileDialog(parentWidget, std::move(options), QFileDialog::AcceptSave);
    };
    m_openDialog = [](QWidget *parentWidget, FileDialogOptions options) {
        return showFileDialog(parentWidget, std::move(options), QFileDialog::AcceptOpen);
    };
}

// Builds Qt's filter string. A filter named Profile with the extensions json and txt becomes
// "Profile (*.json *.txt)", and several filters are joined by two semicolons. Extensions are
// expected without a dot, as "*." is put in front.
QString NativeServices::nameFilters(const QList<FileFilter> &filters)
{
    QStringList parts;
    for (const FileFilter &filter : filters) {
        QStringList patterns;
        for (const QString &extension : filter.extensions)
            patterns.append(QStringLiteral("*.") + extension);
        parts.append(QStringLiteral("%1 (%2)").arg(filter.name, patterns.join(QLatin1Char(' '))));
    }
    return parts.join(QStringLiteral(";;"));
}

// Tries the remembered folder, then the documents folder, then the home folder. The first two
// count only while they exist, so a folder deleted since the last dialog is passed over.
QString NativeServices::startFolder() const
{
    if (m_storage)
        if (const auto last = m_storage->getItem(lastFolderKey()); last && QDir(*last).exists())
            return *last;
    // The process's working folder means nothing to the user (often / or the program's own).
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}

FileDialogOptions NativeServices::startingIn(FileDialogOptions options) const
{
    // A bare name is placed in the start folder: with /home/u/Documents, a.json becomes
    // /home/u/Documents/a.json. An absolute path is kept, and the remembered folder is then not
    // consulted.
    if (!QFileInfo(options.defaultPath).isAbsolute())
        options.defaultPath = QDir(startFolder()).filePath(options.defaultPath);
    return options;
}

// Stores the folder of the chosen file, not the file itself, for startFolder to find next time.
// Save and open share the one key.
void NativeServices::rememberFolder(const QString &path)
{
    if (m_storage)
        m_storage->setItem(lastFolderKey(), QFileInfo(path).absolutePath());
}

void NativeServices::addCommand(const QString &name, Command command)
{
    // A second command under the same name replaces the first.
    m_commands.insert(name, std::move(command));
}

QCoro::Task<std::optional<QString>> NativeServices::saveFileDialog(QWidget *owner,
                                                                   FileDialogOptions options)
{
    // These services may be destroyed while the dialog is open, so the members are touched after
    // the wait only if this pointer still holds.
    QPointer<NativeServices> self(this);
    auto asking = m_saveDialog(owner ? owner : m_dialogParent.data(), startingIn(options));
    const std::optional<QString> path = co_await asking;
    if (!self)
        co_return std::nullopt;
    if (path) {
        // This entry is what lets writeTextFile accept the path. Writing doesn't use it up, so the
        // same file can be saved again without asking.
        m_writable.insert(canonical(*path));
        rememberFolder(*path);
    }
    co_return path;
}

QCoro::Task<std::optional<QString>> NativeServices::openFileDialog(QWidget *owner,
                                                                   FileDialogOptions options)
{
    QPointer<NativeServices> self(this);
    auto asking = m_openDialog(owner ? owner : m_dialogParent.data(), startingIn(options));
    const std::optional<QString> path = co_await asking;
    if (!self)
        co_return std::nullopt;
    if (path) {
        // Goes into the set for reading only: a file opened here can't be written until it is also
        // chosen in the save dialog.
        m_readable.insert(canonical(*path));
        rememberFolder(*path);
    }
    co_return path;
}

bool NativeServices::writeTextFile(const QString &path, const QString &text, QString *error)
{
    if (!m_writable.contains(canonical(path))) {
        setError(error, QStringLiteral("writing %1 is not allowed: only a file chosen in the "
                                       "save dialog can be written")
                            .arg(path));
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure before
    // that leaves the former content intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    // The length compared below is that of the UTF-8 bytes, which can exceed the number of
    // characters: "é" takes two.
    const QByteArray bytes = text.toUtf8();
    // The write and the flush are checked on their own: a full disk shows there, and the
    // commit alone does not say so.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

std::optional<QByteArray> NativeServices::readFile(const QString &path, qint64 maxBytes,
                                                   QString *error)
{
    if (!m_readable.contains(canonical(path))) {
        setError(error, QStringLiteral("reading %1 is not allowed: only a file chosen in the "
                                       "open dialog can be read")
                            .arg(path));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return std::nullopt;
    }
    // A file of exactly maxBytes is still accepted.
    if (file.size() > maxBytes) {
        setError(error, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes));
        return std::nullopt;
    }
    // The limit is given again because the file may have grown since its size was checked.
    return file.read(maxBytes);
}

bool NativeServices::openWithSystem(const QString &target, QString *error)
{
    QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A bare path, or a drive letter that looks like a scheme, is a file.
    if (url.isRelative() || scheme.size() == 1)
        url = QUrl::fromLocalFile(target);
    const bool web = url.scheme() == QLatin1String("http") ||
                     url.scheme() == QLatin1String("https") ||
                     url.scheme() == QLatin1String("mailto");
    const bool file = url.isLocalFile() && QFileInfo::exists(url.toLocalFile());
    if (!url.isValid() || (!web && !file)) {
        setError(error, QStringLiteral("cannot open %1: only web addresses and existing files "
                                       "are opened")
                            .arg(target));
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        setError(error, QStringLiteral("the system could not open %1").arg(target));
        return false;
    }
    return true;
}

QList<RunningApplication> NativeServices::runningApplications()
{
    // Without a watcher the list is empty, which looks the same as nothing running;
    // followUnavailableKey tells the two apart.
    return m_watcher ? m_watcher->runningApplications() : QList<RunningApplication>();
}

// Yields an empty string when following works, otherwise a key naming the reason, not a text to
// show as it is.
QString NativeServices::followUnavailableKey()
{
    if (!m_watcher)
        return QStringLiteral("followUnavailable");
    return m_watcher->isAvailable() ? QString() : m_watcher->unavailableKey();
}

CommandResult NativeServices::invoke(const QString &command, const QJsonObject &args)
{
    const auto it = m_commands.constFind(command);
    if (it == m_commands.constEnd()) {
        qCWarning(lcShell) << "refused unknown command" << command;
        // An unknown name is reported in the result, with a null value beside the error text, so
        // the caller handles it like any failed command.
        return {QJsonValue(), QStringLiteral("command %1 not found").arg(command)};
    }
    return (*it)(args);
}

} // namespace zt
