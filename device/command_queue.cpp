#include "device/command_queue.h"

#include <algorithm>
#include <array>

namespace zt {

namespace {
constexpr std::array<quint8, 3> pushedCodes{250, 48, 19};
constexpr std::array<quint8, 4> echoingCommands{4, 8, 82, 237};
// The status (237) and version (4) reports also come unasked; for any other command they are
// never the answer.
constexpr std::array<quint8, 2> unaskedAnswerCodes{237, 4};
} // namespace

bool isPushedReport(quint8 code)
{
    return std::find(pushedCodes.begin(), pushedCodes.end(), code) != pushedCodes.end();
}

bool answerEchoesCommand(quint8 command)
{
    return std::find(echoingCommands.begin(), echoingCommands.end(), command) !=
           echoingCommands.end();
}

bool CommandQueueRecord::takesAsAnswer(quint8 command, const QByteArray &body,
                                       Clock::time_point now)
{
    if (body.isEmpty())
        return false;
    m_lateAnswers.removeIf([now](const LateAnswer &late) { return late.until <= now; });
    const auto code = static_cast<quint8>(body[0]);
    if (isPushedReport(code))
        return false;
    if (code == command)
        return true;
    if (std::find(unaskedAnswerCodes.begin(), unaskedAnswerCodes.end(), code) !=
        unaskedAnswerCodes.end()) {
        consumeLateAnswer(code);
        return false;
    }
    if (consumeLateAnswer(code))
        return false;
    return !answerEchoesCommand(command);
}

void CommandQueueRecord::noteTimeout(quint8 command, Clock::time_point now,
                                     std::chrono::milliseconds window)
{
    m_lateAnswers.append({command, now + window});
}

bool CommandQueueRecord::consumeLateAnswer(quint8 code)
{
    const auto it = std::find_if(m_lateAnswers.begin(), m_lateAnswers.end(),
                                 [code](const LateAnswer &late) { return late.code == code; });
    if (it == m_lateAnswers.end())
        return false;
    m_lateAnswers.erase(it);
    return true;
}

} // namespace zt
