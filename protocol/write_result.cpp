#include "protocol/write_result.h"

namespace zt {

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
