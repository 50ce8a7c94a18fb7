// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/command_queue.h"

#include "wire/mouse_wire.h"

#include <algorithm>

namespace zt {

bool CommandQueueRecord::takesAsAnswer(quint8 command, const QByteArray &body, time_point now)
{
    if (body.isEmpty())
        return false;
    // Expired entries go first, so that an old time-out cannot swallow a report that comes after
    // its window.
    m_lateAnswers.removeIf([now](const LateAnswer &late) { return late.until <= now; });
    const auto code = static_cast<quint8>(body[wire::KIND_BYTE]);
    if (wire::isPushedKind(code))
        return false;
    if (code == command)
        return true;
    // Refused either way; the call only clears the entry that this report settles.
    if (wire::comesUnasked(code)) {
        consumeLateAnswer(code);
        return false;
    }
    if (consumeLateAnswer(code))
        return false;
    return !wire::answerEchoesCommand(command);
}

void CommandQueueRecord::noteTimeout(quint8 command, time_point now,
                                     std::chrono::milliseconds window)
{
    // A time-out at 1000 ms with a 500 ms window is remembered until 1500 ms: a report at 1499
    // still matches it, one at 1500 does not.
    m_lateAnswers.append({command, now + window});
}

bool CommandQueueRecord::consumeLateAnswer(quint8 code)
{
    // Only the oldest match is erased, so two time-outs of one command absorb two late reports.
    const auto it = std::find_if(m_lateAnswers.begin(), m_lateAnswers.end(),
                                 [code](const LateAnswer &late) { return late.code == code; });
    if (it == m_lateAnswers.end())
        return false;
    m_lateAnswers.erase(it);
    return true;
}

} // namespace zt
