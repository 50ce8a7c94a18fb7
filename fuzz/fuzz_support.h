// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <qcoro/qcorotask.h>

namespace zt::fuzz {

/// Reports a broken property on the standard error stream and aborts, so that libFuzzer keeps
/// the input as a crash.
[[noreturn]] void fail(const QString &what);

/// Fails with `what` unless `holds`.
inline void check(bool holds, const char *what)
{
    if (!holds)
        fail(QString::fromUtf8(what));
}

/// The fuzz input as a byte array (a copy: the decoders keep what they are given).
inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

/// Makes the one QCoreApplication of the process on first use (quiet logging, offscreen).
void ensureApplication();

/// A temporary folder for the process's store files, made once and removed at exit.
QString scratchFile(const QString &name);

/// Drives the event loop until `done` holds or `limit` has passed; false when the limit ran
/// out first. Never blocks longer than the limit.
bool driveEventLoop(const bool &done, std::chrono::milliseconds limit);

/// Runs the queued deletions and events left over by an input, so that the next input starts
/// from a quiet event loop.
void settleEventLoop();

/// Awaits `task` by driving the event loop for at most `limit`; fails with `what` when it is
/// still pending then (every wait of the code under test has a shorter time-out).
template <typename T>
T awaitBounded(QCoro::Task<T> task, std::chrono::milliseconds limit, const char *what)
{
    std::optional<T> result;
    bool done = false;
    auto waiter = [](QCoro::Task<T> t, std::optional<T> *out, bool *flag) -> QCoro::Task<> {
        *out = co_await t;
        *flag = true;
    };
    auto waiting = waiter(std::move(task), &result, &done);
    if (!driveEventLoop(done, limit))
        fail(QStringLiteral("still pending after its time-outs: %1").arg(QString::fromUtf8(what)));
    return std::move(*result);
}

/// The same for a task without a result.
void awaitBounded(QCoro::Task<> task, std::chrono::milliseconds limit, const char *what);

} // namespace zt::fuzz
