// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buttons/macro.h"
#include "buttons/macro_recorder.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace zt {

class LanguageService;
class MacroActionStrip;

/// The editing surface of the macro views: the loop-mode buttons, the standard-delay options
/// and the action strip with its record control. While it records it takes the window's key
/// and mouse button events (their default action cancelled) and hands them to the recorder.
class MacroSurface : public QWidget
{
    Q_OBJECT
public:
    MacroSurface(LanguageService *language, bool hasMacroType4, QWidget *parent);
    ~MacroSurface() override;

    /// Shows `macro`'s loop mode and actions; the options go back to standard delay on, 50 ms.
    void setMacro(const Macro &macro);
    int loopMode() const { return m_mode; }
    QList<MacroAction> actions() const;
    /// Empties the action list (the views' Reset).
    void clearActions();
    bool isRecording() const { return m_recorder.isRecording(); }
    /// Starts or stops recording, as the record control does.
    void toggleRecording();
    /// Offers loop mode 4 or not (the firmware's version decides).
    void setHasMacroType4(bool offered);

    /// The standard delay in use (the field's last accepted value).
    int standardDelay() const { return m_standardDelay; }

signals:
    /// The loop mode or the actions changed.
    void macroEdited();
    void recordingChanged(bool recording);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildOptions();
    void buildModeButtons();
    void setMode(int mode);
    void retranslate();
    bool record(QObject *watched, QEvent *event);
    void setRecordingState(bool recording);
    void scrollToEnd();

    LanguageService *m_language;
    bool m_hasMacroType4;
    int m_mode = MacroLoopMode::Repeat;
    int m_standardDelay = 50;
    double m_lastInputTime = 0;
    MacroRecorder m_recorder;
    QLabel *m_typeLabel = nullptr;
    QWidget *m_modeRow = nullptr;
    QList<QToolButton *> m_modeButtons;
    QCheckBox *m_delayBox = nullptr;
    QLineEdit *m_delayField = nullptr;
    QLabel *m_fixedDelay = nullptr;
    QLabel *m_msLabel = nullptr;
    QScrollArea *m_scroll = nullptr;
    MacroActionStrip *m_strip = nullptr;
};

} // namespace zt
