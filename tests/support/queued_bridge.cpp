#include "tests/support/queued_bridge.h"

#include <QFile>

namespace zt::test {

std::optional<QString> QueuedBridge::saveFileDialog(const FileDialogOptions &options)
{
    saveDialogs.append(options);
    return m_savePaths.isEmpty() ? std::nullopt : m_savePaths.takeFirst();
}

std::optional<QString> QueuedBridge::openFileDialog(const FileDialogOptions &options)
{
    openDialogs.append(options);
    return m_openPaths.isEmpty() ? std::nullopt : m_openPaths.takeFirst();
}

bool QueuedBridge::writeTextFile(const QString &path, const QString &text, QString *error)
{
    writes.append({path, text});
    if (m_writeError.isEmpty())
        return true;
    if (error)
        *error = m_writeError;
    m_writeError.clear();
    return false;
}

std::optional<QByteArray> QueuedBridge::readFile(const QString &path, qint64 maxBytes,
                                                 QString *error)
{
    QFile file(path);
    QString why;
    if (!file.open(QIODevice::ReadOnly))
        why = file.errorString();
    else if (file.size() > maxBytes)
        why = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes);
    else
        return file.read(maxBytes);
    if (error)
        *error = why;
    return std::nullopt;
}

bool QueuedBridge::openWithSystem(const QString &target, QString *)
{
    opened.append(target);
    return true;
}

CommandResult QueuedBridge::invoke(const QString &command, const QJsonObject &args)
{
    calls.append({command, args});
    return {};
}

} // namespace zt::test
