// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buttons/macro.h"

#include <QObject>

namespace zt {

/// One input event as the recorder sees it, filled by the macro editor from its key and
/// mouse events (or directly by tests).
struct RecorderEvent
{
    enum class Kind
    {
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp
    };

    Kind kind = Kind::KeyDown;
    /// Keyboard event code ("KeyA", "ShiftLeft"); may be empty.
    QString code;
    /// The key's name ("Shift", "a"); used when the code is empty.
    QString key;
    /// An automatic repeat of a held key.
    bool repeat = false;
    /// Mouse button number: 0 left, 1 middle, 2 right, 3 back, 4 forward.
    int button = 0;
    /// The event's own time stamp in milliseconds.
    double timeStamp = 0;
    /// The mouse event happened on one of the editor's own controls or icons.
    bool onControl = false;
};

/// Turns live key and mouse button events into macro actions: every recorded event after the
/// first gets a delay action before it, measured from the previous one (or the standard delay).
class MacroRecorder : public QObject
{
    Q_OBJECT
public:
    explicit MacroRecorder(QObject *parent = nullptr);

    /// Starts recording onto `actions` at time `startTime` (the click on the record control).
    void start(const QList<MacroAction> &actions, bool standardDelayOn, int standardDelay,
               double startTime);
    /// Stops recording; a later start is a new start.
    void stop();
    bool isRecording() const { return m_recording; }
    /// The action list as recorded so far.
    const QList<MacroAction> &actions() const { return m_actions; }

    /// Takes one event; yields true when it was recorded. Automatic repeats and mouse events
    /// on the editor's controls are not recorded, nor is anything while idle.
    bool handleEvent(const RecorderEvent &event);

signals:
    /// The new action list after every recorded event.
    void actionsChanged(const QList<zt::MacroAction> &actions);

private:
    QList<MacroAction> m_actions;
    bool m_recording = false;
    bool m_standardDelayOn = false;
    int m_standardDelay = 0;
    double m_lastTime = 0;
};

} // namespace zt
