// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/macro_recorder.h"

#include "buttons/key_codes.h"
#include "buttons/macro_encoder.h"

#include <algorithm>
#include <cmath>

namespace zt {

MacroRecorder::MacroRecorder(QObject *parent) : QObject(parent) {}

void MacroRecorder::start(const QList<MacroAction> &actions, bool standardDelayOn,
                          int standardDelay, double startTime)
{
    m_actions = actions;
    m_standardDelayOn = standardDelayOn;
    m_standardDelay = standardDelay;
    m_lastTime = startTime;
    m_recording = true;
}

void MacroRecorder::stop()
{
    m_recording = false;
}

bool MacroRecorder::handleEvent(const RecorderEvent &event)
{
    if (!m_recording)
        return false;
    const bool isKey =
        event.kind == RecorderEvent::Kind::KeyDown || event.kind == RecorderEvent::Kind::KeyUp;
    if (isKey && event.repeat)
        return false;
    if (!isKey && event.onControl)
        return false;
    QString code = event.code;
    if (code.isEmpty() && event.key == QLatin1String("Shift"))
        code = QStringLiteral("ShiftRight");
    // The mouse could not press a key without a key code, and a stored macro must read back.
    if (isKey && !keyCodeFromEventCode(code))
        return false;

    double pause = 0;
    if (m_standardDelayOn)
        pause = m_standardDelay;
    else
        pause = std::floor(std::max(0.0, event.timeStamp - m_lastTime));
    // The mouse keeps 16 bits of pause; a longer wait is held at the longest it can play.
    pause = std::min<double>(pause, MacroEncoder::MaxPause);
    m_lastTime = event.timeStamp;

    if (!m_actions.isEmpty())
        m_actions.append(MacroAction::pause(pause));

    switch (event.kind) {
    case RecorderEvent::Kind::KeyDown:
    case RecorderEvent::Kind::KeyUp:
        m_actions.append(MacroAction::key(code, event.kind == RecorderEvent::Kind::KeyDown));
        break;
    case RecorderEvent::Kind::MouseDown:
    case RecorderEvent::Kind::MouseUp:
        m_actions.append(
            MacroAction::mouseButton(event.button, event.kind == RecorderEvent::Kind::MouseDown));
        break;
    }
    emit actionsChanged(m_actions);
    return true;
}

} // namespace zt
