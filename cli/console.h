// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdio>
#include <optional>

namespace zt::cli {

/// Where the tool's output goes: text or one JSON document on standard output, messages on
/// standard error, and progress as a bar on a terminal or as plain lines on standard error
/// otherwise, so that a script's output holds only the result.
class Console
{
public:
    /// A console on `out` and `err`; `outIsTerminal` picks the progress bar.
    Console(std::FILE *out, std::FILE *err, bool json, bool outIsTerminal);

    /// Whether standard output is a terminal (for the tool's standard streams).
    static bool isTerminal(std::FILE *stream);

    bool json() const { return m_json; }
    /// Writes a line of text output (ignored in JSON mode, where the document is the output).
    void line(const QString &text = {});
    /// Keeps the one JSON document of the run; finish() writes it.
    void document(const QJsonValue &value);
    /// Writes bytes to standard output as they are.
    void raw(const QByteArray &bytes);
    /// Writes an error message, prefixed with the program name, to standard error; in JSON
    /// mode the first one also becomes the error document that finish() writes.
    void error(const QString &message);
    /// Writes the message of an operation that did not end done, as error() does; in JSON mode
    /// the error document also carries `result`'s members (its stable "kind", the rule).
    void error(const QString &message, const QJsonObject &result);
    /// Ends the run with `status`: in JSON mode, writes the kept document after a success and
    /// {"error": ..., "status": ...} on standard output after a failure. Yields `status`, or
    /// the status of a failed run when a done run's output could not all be written.
    int finish(int status);
    /// Writes a note (a warning that does not fail the run) to standard error.
    void note(const QString &message);

    /// Shows `percent` of the named step: a redrawn bar on a terminal, a line per tenth on
    /// standard error otherwise, nothing in JSON mode.
    void progress(const QString &step, int percent);
    /// Ends a progress display (the bar's line is closed).
    void endProgress();

private:
    void write(std::FILE *stream, const QString &text);
    void put(std::FILE *stream, const QByteArray &bytes);
    int finishOutput(int status);

    std::FILE *m_out;
    std::FILE *m_err;
    bool m_json;
    bool m_terminal;
    int m_lastPercent = -1;
    bool m_barOpen = false;
    std::optional<QJsonValue> m_document;
    QString m_error;
    QJsonObject m_errorResult;
    /// Why standard output could not be written; empty while it could.
    QString m_outError;
};

} // namespace zt::cli
