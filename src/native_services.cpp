#include "src/native_services.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(lcShell)

namespace zt {

namespace {

QString canonical(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

NativeServices::NativeServices(QWidget *dialogParent, QObject *parent)
    : QObject(parent), m_dialogParent(dialogParent)
{
    m_saveDialog = [](QWidget *parentWidget, const FileDialogOptions &options) {
        const QString path = QFileDialog::getSaveFileName(
            parentWidget, QString(), options.defaultPath, nameFilters(options.filters));
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    };
    m_openDialog = [](QWidget *parentWidget, const FileDialogOptions &options) {
        const QString path = QFileDialog::getOpenFileName(
            parentWidget, QString(), options.defaultPath, nameFilters(options.filters));
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    };
}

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

void NativeServices::addCommand(const QString &name, Command command)
{
    m_commands.insert(name, std::move(command));
}

std::optional<QString> NativeServices::saveFileDialog(const FileDialogOptions &options)
{
    auto path = m_saveDialog(m_dialogParent, options);
    if (path)
        m_writable.insert(canonical(*path));
    return path;
}

std::optional<QString> NativeServices::openFileDialog(const FileDialogOptions &options)
{
    auto path = m_openDialog(m_dialogParent, options);
    if (path)
        m_readable.insert(canonical(*path));
    return path;
}

bool NativeServices::writeTextFile(const QString &path, const QString &text, QString *error)
{
    if (!m_writable.contains(canonical(path))) {
        setError(error, QStringLiteral("writing %1 is not allowed: only a file chosen in the "
                                       "save dialog can be written")
                            .arg(path));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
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
    if (file.size() > maxBytes) {
        setError(error, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes));
        return std::nullopt;
    }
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

CommandResult NativeServices::invoke(const QString &command, const QJsonObject &args)
{
    const auto it = m_commands.constFind(command);
    if (it == m_commands.constEnd()) {
        qCWarning(lcShell) << "refused unknown command" << command;
        return {QJsonValue(), QStringLiteral("command %1 not found").arg(command)};
    }
    return (*it)(args);
}

} // namespace zt
