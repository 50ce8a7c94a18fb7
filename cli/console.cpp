// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/console.h"

#include "cli/commands.h"
#include "storage/ordered_json.h"

#include <QJsonObject>
#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zt::cli {

namespace {

// The tool's status for a run whose data failed (EXIT_FAILED).
constexpr int OutputFailed = 1;

} // namespace

Console::Console(std::FILE *out, std::FILE *err, bool json, bool outIsTerminal)
    : m_out(out), m_err(err), m_json(json), m_terminal(outIsTerminal)
{
}

bool Console::isTerminal(std::FILE *stream)
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

void Console::write(std::FILE *stream, const QString &text)
{
    put(stream, text.toUtf8());
}

void Console::put(std::FILE *stream, const QByteArray &bytes)
{
    errno = 0;
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size()) &&
        std::fflush(stream) == 0;
    // What could not be written to standard output fails the run (a full disk, a closed pipe).
    if (!written && stream == m_out && m_outError.isEmpty())
        m_outError = QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
}

void Console::line(const QString &text)
{
    if (m_json)
        return;
    endProgress();
    write(m_out, text + QLatin1Char('\n'));
}

void Console::document(const QJsonValue &value)
{
    m_document = value;
}

int Console::finish(int status)
{
    status = finishOutput(status);
    if (m_outError.isEmpty() || status != 0)
        return status;
    write(m_err, QStringLiteral("%1: the output cannot be written (%2)\n")
                     .arg(QLatin1String(PROGRAM), m_outError));
    return OutputFailed;
}

int Console::finishOutput(int status)
{
    if (!m_json)
        return status;
    endProgress();
    // A failed run prints the error instead of a half-made result, so that a script reads one
    // document either way.
    QJsonObject failure = m_errorResult;
    failure.insert(QStringLiteral("error"), m_error);
    failure.insert(QStringLiteral("status"), status);
    const QJsonValue value = status == 0 ? m_document.value_or(QJsonValue()) : QJsonValue(failure);
    if (value.isUndefined() || value.isNull())
        return status;
    // Records keep their members in their own order (the settings record as the mouse has it).
    const QByteArray text = OrderedJson::write(value, OrderedJson::Format::Indented);
    write(m_out, QString::fromUtf8(text) + QLatin1Char('\n'));
    return status;
}

void Console::raw(const QByteArray &bytes)
{
    put(m_out, bytes);
}

void Console::error(const QString &message)
{
    endProgress();
    if (m_error.isEmpty())
        m_error = message;
    write(m_err, QStringLiteral("%1: %2\n").arg(QLatin1String(PROGRAM), message));
}

void Console::error(const QString &message, const QJsonObject &result)
{
    if (m_error.isEmpty())
        m_errorResult = result;
    error(message);
}

void Console::note(const QString &message)
{
    endProgress();
    write(m_err, QStringLiteral("%1: note: %2\n").arg(QLatin1String(PROGRAM), message));
}

void Console::progress(const QString &step, int percent)
{
    if (m_json)
        return;
    percent = std::clamp(percent, 0, 100);
    if (percent == m_lastPercent)
        return;
    if (!m_terminal) {
        // A log gets a line per tenth, not a hundred lines.
        if (m_lastPercent >= 0 && percent / 10 == m_lastPercent / 10)
            return;
        m_lastPercent = percent;
        // Standard output is a script's result here: the progress goes beside it.
        write(m_err, QStringLiteral("%1: %2%\n").arg(step).arg(percent));
        return;
    }
    m_lastPercent = percent;
    constexpr int width = 40;
    const int filled = percent * width / 100;
    const QString bar =
        QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('-'));
    // "\r" and the erase-to-end keep the bar on one line while it is redrawn.
    write(m_out, QStringLiteral("\r%1 [%2] %3%\x1b[K").arg(step, bar).arg(percent, 3));
    m_barOpen = true;
}

void Console::endProgress()
{
    if (m_barOpen)
        write(m_out, QStringLiteral("\n"));
    m_barOpen = false;
    m_lastPercent = -1;
}

} // namespace zt::cli
