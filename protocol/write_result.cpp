// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/write_result.h"

#include "wire/mouse_wire.h"

#include <algorithm>

namespace zt {

// Grades the mouse's answer to a write command and words the result for the log. statusOf goes by
// the transport's outcome first, then the body length, then the echoed code, so the code byte is
// read only from a body of full length. MacroWriteResult builds on these results: it looks through
// the chunks in the order they were sent and falls back to the closing frame.
WriteResult::Status WriteResult::statusOf(quint8 command, const CommandAnswer &answer)
{
    switch (answer.outcome) {
    case CommandAnswer::Outcome::TimedOut:
    case CommandAnswer::Outcome::NotSent:
        return Status::NoAnswer;
    case CommandAnswer::Outcome::DeviceGone:
        return Status::DeviceGone;
    case CommandAnswer::Outcome::Answered:
        break;
    }
    if (answer.body.size() < wire::BODY_SIZE)
        return Status::ShortAnswer;
    const auto code = static_cast<quint8>(answer.body[wire::KIND_BYTE]);
    // Only a code found in wire::COMMANDS can be a wrong echo; the command's own code and unlisted
    // codes both count as answered.
    const bool otherCommand =
        code != command &&
        std::find(wire::COMMANDS.begin(), wire::COMMANDS.end(), code) != wire::COMMANDS.end();
    return otherCommand ? Status::WrongEcho : Status::Answered;
}

QString WriteResult::describe(Status status)
{
    switch (status) {
    case Status::Answered:
        return QStringLiteral("answered");
    case Status::NoAnswer:
        return QStringLiteral("no answer in time");
    case Status::ShortAnswer:
        return QStringLiteral("a short answer");
    case Status::WrongEcho:
        return QStringLiteral("an answer to another command");
    case Status::DeviceGone:
        return QStringLiteral("the device went away");
    }
    return {};
}

QString WriteResult::describe() const
{
    return QStringLiteral("command %1: %2 after %3 %4")
        .arg(command)
        .arg(describe(status))
        .arg(attempts)
        .arg(attempts == 1 ? QStringLiteral("attempt") : QStringLiteral("attempts"));
}

bool MacroWriteResult::ok() const
{
    // The attempts test also turns down a closing result that is marked Answered although its
    // frame was never sent.
    return firstFailure().ok() && closing.attempts > 0;
}

WriteResult MacroWriteResult::firstFailure() const
{
    for (const WriteResult &chunk : chunks) {
        if (!chunk.ok())
            return chunk;
    }
    return closing;
}

} // namespace zt
