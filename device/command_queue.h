// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/monotonic_clock.h"

#include <QByteArray>
#include <QList>
#include <chrono>
#include <coroutine>
#include <deque>
#include <memory>
#include <optional>

namespace zt {

/// What became of one command: the body of its answer, or why there is none.
struct CommandAnswer
{
    enum class Outcome
    {
        Answered,   ///< `body` holds the report taken as the answer
        TimedOut,   ///< no answer within the read time-out; the device is still there
        DeviceGone, ///< the connection was closed or the device removed before the answer
        NotSent,    ///< the command was longer than a frame and was not sent
    };

    QByteArray body;
    Outcome outcome = Outcome::TimedOut;
};

/// Where a queued command's answer goes once its command has run.
struct CommandCompletion
{
    std::optional<CommandAnswer> answer;
    std::coroutine_handle<> waiter;
};

/// One queued command: its frame and its caller's completion.
struct PendingCommand
{
    QByteArray frame;
    std::shared_ptr<CommandCompletion> completion;
};

/// The queue record of one address, shared by every transport of that address.
struct CommandQueueRecord
{
    using time_point = MonotonicClock::time_point;

    bool isFlushing = false;
    std::deque<PendingCommand> commandQueue;

    /// Whether `body` answers `command`, by the pairing rule of wire/mouse_wire.h. A pushed
    /// report never does, nor a status (237) or version (4) report for another command; for a
    /// command whose answer echoes its code only a report with that code does; and a report
    /// carrying the code of a different, earlier command that timed out is that command's late
    /// answer, not this one's.
    bool takesAsAnswer(quint8 command, const QByteArray &body, time_point now);
    /// Remembers that `command` timed out, so that its answer, if it still comes within
    /// `window`, is not taken for another command's.
    void noteTimeout(quint8 command, time_point now, std::chrono::milliseconds window);

private:
    struct LateAnswer
    {
        quint8 code;
        time_point until;
    };
    bool consumeLateAnswer(quint8 code);

    QList<LateAnswer> m_lateAnswers;
};

} // namespace zt
