// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/command_queue.h"
#include "wire/mouse_wire.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace zt {

/// What happened to one command that writes to the mouse. Only Answered means the mouse took
/// the frame; every other status leaves the mouse's memory unknown.
struct WriteResult
{
    enum class Status
    {
        Answered,    ///< the mouse answered the command in full
        NoAnswer,    ///< no answer within the command's time-out
        ShortAnswer, ///< an answer too short to be the command's
        WrongEcho,   ///< an answer that echoes another command
        DeviceGone,  ///< the device was closed or removed before the answer
    };

    Status status = Status::Answered;
    /// The command code of the frame (15 settings, 9 button table, 13 macro chunk, 16 closing).
    quint8 command = 0;
    /// How often the frame was sent (an idempotent record write that got no answer goes twice).
    int attempts = 1;

    /// The status of one attempt of write `command` from what the transport made of it. The
    /// mouse's answer to a write is a whole report; only its code is read, and an answer
    /// carrying another command's code is the wrong one (pushed reports never get here: the
    /// transport hands them to the listeners). A code that is no command's is taken as the
    /// mouse's answer.
    static Status statusOf(quint8 command, const CommandAnswer &answer);

    bool ok() const { return status == Status::Answered; }
    explicit operator bool() const { return ok(); }
    /// The status in English words, for the log ("no answer in time").
    static QString describe(Status status);
    /// One line for the log: command, status and attempts.
    QString describe() const;
};

/// What happened to one macro write: the result of every chunk sent and of the closing frame.
/// A write stops at the first chunk that failed; the closing frame is then not sent.
struct MacroWriteResult
{
    QList<WriteResult> chunks;
    /// The closing frame's result; NoAnswer with 0 attempts when it was never sent.
    WriteResult closing{WriteResult::Status::NoAnswer, wire::CMD_MACRO_END, 0};

    /// Whether every chunk and the closing frame were answered.
    bool ok() const;
    /// The first write that failed, or the closing frame's result when none did.
    WriteResult firstFailure() const;
};

} // namespace zt
