// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/queued_bridge.h"

#include "ui/dialog_runner.h"

#include <QFile>
#include <QPointer>

namespace zt::test {

// Replaces the native services with recorded calls and prepared answers. Both file dialogs log
// their options, then draw from their own queue through answerOf, which can put a real dialog in
// between. Text writes, system opens and commands are only logged, whereas readFile does read from
// disk.
QCoro::Task<std::optional<QString>> QueuedBridge::saveFileDialog(QWidget *owner,
                                                                 FileDialogOptions options)
{
    saveDialogs.append(options);
    auto answer = answerOf(owner, m_savePaths);
    co_return co_await answer;
}

QCoro::Task<std::optional<QString>> QueuedBridge::openFileDialog(QWidget *owner,
                                                                 FileDialogOptions options)
{
    openDialogs.append(options);
    auto answer = answerOf(owner, m_openPaths);
    co_return co_await answer;
}

QCoro::Task<std::optional<QString>> QueuedBridge::answerOf(QWidget *owner,
                                                           QList<std::optional<QString>> &queue)
{
    // Taken before any dialog shows, so a rejected dialog uses up its answer too: with a and b
    // queued, rejecting the first gives nothing and accepting the second gives b. An empty queue
    // acts like a cancel.
    std::optional<QString> queued = queue.isEmpty() ? std::nullopt : queue.takeFirst();
    if (!showsDialogs)
        co_return queued;
    // The dialog may be deleted along with its owner during the wait, hence the guarded pointer
    // and the test before deleteLater.
    QPointer<QDialog> dialog = new QDialog(owner);
    dialog->setObjectName(QStringLiteral("fileDialog"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    DialogAnswer answer(dialog);
    const int result = co_await answer;
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted ? queued : std::nullopt;
}

bool QueuedBridge::writeTextFile(const QString &path, const QString &text, QString *error)
{
    writes.append({path, text});
    if (m_writeError.isEmpty())
        return true;
    if (error)
        *error = m_writeError;
    // The error serves one write only; the next succeeds. The failed attempt stays in writes.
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
