// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/macros/macro_surface.h"

#include "buttons/macro_delay_entry.h"
#include "i18n/language_service.h"
#include "panels/macros/macro_action_strip.h"
#include "panels/macros/macro_delay_field.h"
#include "panels/macros/macro_icons.h"
#include "panels/macros/macro_mouse_picture.h"
#include "panels/macros/native_key_event.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zt {

namespace {

/// The widget a mouse event is meant for. A disabled widget hands its events on to its parent
/// (with the position mapped): the one under the pointer is still the one it was meant for.
QWidget *pressedWidget(QObject *watched, const QMouseEvent &event)
{
    // `watched` must be a widget and the position relative to it. childAt() gives the visible
    // child at that point, or null when there is none, and then the widget itself counts.
    auto *widget = static_cast<QWidget *>(watched);
    QWidget *under = widget->childAt(event.position().toPoint());
    return under ? under : widget;
}

/// Whether `widget` is a control of the views or part of one: buttons (the record control, the
/// loop modes, the plus and direction markers), scroll bars, fields and the tiles' pictures.
bool isOwnControl(QWidget *widget)
{
    // Climbs from the widget to its window, as the pointer may be over a child inside a control,
    // such as a label in a button. A null widget gives false.
    for (; widget; widget = widget->parentWidget()) {
        if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QAbstractSlider *>(widget) ||
            qobject_cast<QLineEdit *>(widget) || qobject_cast<MacroMousePicture *>(widget))
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
}

} // namespace

// The options are built first, then the strip, and retranslate() comes last because it fills in
// the texts of both.
MacroSurface::MacroSurface(LanguageService *language, bool hasMacroType4, QWidget *parent)
    : QWidget(parent), m_language(language), m_hasMacroType4(hasMacroType4)
{
    setObjectName(QStringLiteral("macroSurface"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(40, 24, 40, 24);
    column->setSpacing(24);
    column->addWidget(buildOptions());
    m_strip = new MacroActionStrip(language, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("macroStripScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(m_strip);
    // While recording the strip follows its newest tile, and with it the record control
    // after it, which stops the recording.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        // The range grows only once the strip is laid out again, so scrolling right after a new
        // action would stop at the old end.
        if (isRecording())
            scrollToEnd();
    });
    column->addWidget(m_scroll, 1);
    // The window's context menu stays away while a macro is being made.
    setContextMenuPolicy(Qt::PreventContextMenu);

    connect(m_strip, &MacroActionStrip::actionsEdited, this, &MacroSurface::macroEdited);
    connect(m_strip, &MacroActionStrip::recordClicked, this, &MacroSurface::toggleRecording);
    connect(&m_recorder, &MacroRecorder::actionsChanged, this,
            [this](const QList<MacroAction> &actions) {
                m_strip->setActions(actions);
                emit macroEdited();
            });
    // The record control's own click is the start time of the first measured pause.
    m_strip->recordButton()->installEventFilter(this);
    connect(language, &LanguageService::languageChanged, this, &MacroSurface::retranslate);
    retranslate();
}

MacroSurface::~MacroSurface()
{
    // The application filter is in place only while recording. No recordingChanged is emitted on
    // this way out.
    if (m_recorder.isRecording())
        qApp->removeEventFilter(this);
}

QWidget *MacroSurface::buildOptions()
{
    auto *options = new QWidget(this);
    options->setObjectName(QStringLiteral("macroOptions"));
    auto *row = new QHBoxLayout(options);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_typeLabel = new QLabel(options);
    m_typeLabel->setObjectName(QStringLiteral("macroCreateType"));
    row->addWidget(m_typeLabel);
    m_modeRow = new QWidget(options);
    auto *modes = new QHBoxLayout(m_modeRow);
    modes->setContentsMargins(0, 0, 0, 0);
    modes->setSpacing(8);
    row->addWidget(m_modeRow);
    buildModeButtons();
    row->addStretch(1);

    m_delayBox = new QCheckBox(options);
    m_delayBox->setObjectName(QStringLiteral("macroStandardDelayBox"));
    m_delayBox->setChecked(true);
    row->addWidget(m_delayBox);
    m_delayField = new QLineEdit(QString::number(m_standardDelay), options);
    m_delayField->setObjectName(QStringLiteral("macroStandardDelayField"));
    m_delayField->setValidator(
        new StandardDelayValidator([this] { return m_standardDelay; }, m_delayField));
    fitDelayField(m_delayField, 50);
    row->addWidget(m_delayField);
    m_fixedDelay = new QLabel(QString::number(MacroDelayEntry::Default), options);
    m_fixedDelay->setObjectName(QStringLiteral("macroFixedDelay"));
    m_fixedDelay->hide();
    row->addWidget(m_fixedDelay);
    m_msLabel = new QLabel(options);
    m_msLabel->setObjectName(QStringLiteral("macroMsLabel"));
    row->addWidget(m_msLabel);

    // Field and fixed label share one place before the unit: with the box checked the editable
    // delay shows, without it MacroDelayEntry::Default.
    connect(m_delayBox, &QCheckBox::toggled, this, [this](bool on) {
        m_delayField->setVisible(on);
        m_fixedDelay->setVisible(!on);
    });
    connect(m_delayField, &QLineEdit::editingFinished, this, [this] {
        // A text that standard() refuses leaves the last accepted delay in force; either way the
        // field is rewritten from it. With 50 in use, a refused entry turns back into 50.
        if (const auto value = MacroDelayEntry::standard(m_delayField->text()))
            m_standardDelay = *value;
        m_delayField->setText(QString::number(m_standardDelay));
    });
    return options;
}

void MacroSurface::buildModeButtons()
{
    // Deletes the buttons at once, so this must not run from a mode button's own click. setMode(),
    // which does, only moves the check marks.
    qDeleteAll(m_modeButtons);
    m_modeButtons.clear();
    for (const MacroLoopMode::Info &info : MacroLoopMode::offered(m_hasMacroType4)) {
        auto *b = new QToolButton(m_modeRow);
        b->setObjectName(QStringLiteral("macroModeButton"));
        // setMacro(), setMode() and retranslate() tell the buttons apart by this property.
        b->setProperty("mode", info.mode);
        b->setIcon(MacroIcons::loopMode(info.mode)); // the mode's name is the tooltip
        b->setIconSize(QSize(24, 24));
        b->setFixedSize(40, 40);
        b->setCheckable(true);
        b->setChecked(info.mode == m_mode);
        // setHasMacroType4() may be called in the middle of a recording, and the new buttons must
        // then be locked like the old ones.
        b->setEnabled(!isRecording());
        connect(b, &QToolButton::clicked, this, [this, mode = info.mode] { setMode(mode); });
        m_modeRow->layout()->addWidget(b);
        m_modeButtons.append(b);
    }
    // The first call comes from buildOptions(), when the delay widgets that retranslate() writes
    // to are still null; the constructor makes up for it at its end.
    if (m_delayBox) // built after the mode buttons
        retranslate();
}

void MacroSurface::setHasMacroType4(bool offered)
{
    if (offered == m_hasMacroType4)
        return;
    m_hasMacroType4 = offered;
    buildModeButtons();
}

void MacroSurface::retranslate()
{
    m_typeLabel->setText(m_language->t(QStringLiteral("createType")));
    m_delayBox->setText(m_language->t(QStringLiteral("standardDelay")));
    m_msLabel->setText(m_language->t(QStringLiteral("millisecondsUnit")));
    m_delayField->setAccessibleName(m_language->t(QStringLiteral("standardDelay")));
    for (QToolButton *b : std::as_const(m_modeButtons))
        for (const MacroLoopMode::Info &info : MacroLoopMode::All)
            if (info.mode == b->property("mode").toInt()) {
                b->setToolTip(m_language->t(QString::fromLatin1(info.nameKey)));
                b->setAccessibleName(b->toolTip());
            }
    if (m_strip)
        m_strip->retranslate();
}

// Emits no macroEdited of its own, unlike clearActions() and setMode(): loading is no edit.
void MacroSurface::setMacro(const Macro &macro)
{
    // A macro whose loop mode is Unset is shown as Repeat, so loopMode() does not return Unset
    // after loading.
    m_mode = macro.type == MacroLoopMode::Unset ? MacroLoopMode::Repeat : macro.type;
    for (QToolButton *b : std::as_const(m_modeButtons))
        b->setChecked(b->property("mode").toInt() == m_mode);
    m_standardDelay = MacroDelayEntry::Default;
    m_delayField->setText(QString::number(m_standardDelay));
    m_delayBox->setChecked(true);
    m_strip->setActions(macro.actions);
}

QList<MacroAction> MacroSurface::actions() const
{
    return m_strip->actions();
}

void MacroSurface::clearActions()
{
    m_strip->setActions({});
    emit macroEdited();
}

void MacroSurface::setMode(int mode)
{
    if (isRecording())
        return;
    m_mode = mode;
    // A click on the checked button has already unchecked it; setting every button from the mode
    // puts the mark back and clears the others.
    for (QToolButton *b : std::as_const(m_modeButtons))
        b->setChecked(b->property("mode").toInt() == mode);
    emit macroEdited();
}

void MacroSurface::toggleRecording()
{
    if (m_recorder.isRecording()) {
        m_recorder.stop();
        qApp->removeEventFilter(this);
        setRecordingState(false);
        return;
    }
    // The options are read once here and stay locked until the stop. m_lastInputTime holds the
    // record control's last release, noted by eventFilter() before the button saw it and sent its
    // click.
    m_recorder.start(m_strip->actions(), m_delayBox->isChecked(), m_standardDelay, m_lastInputTime);
    // From here on the filter sees the events of the whole application; eventFilter() narrows them
    // to this window.
    qApp->installEventFilter(this);
    setRecordingState(true);
}

void MacroSurface::setRecordingState(bool recording)
{
    m_typeLabel->setProperty("recording", recording);
    // A style sheet rule on a dynamic property takes effect only when the widget is polished
    // again.
    m_typeLabel->style()->unpolish(m_typeLabel);
    m_typeLabel->style()->polish(m_typeLabel);
    for (QToolButton *b : std::as_const(m_modeButtons))
        b->setEnabled(!recording);
    m_delayBox->setEnabled(!recording);
    m_delayField->setEnabled(!recording);
    m_strip->setRecording(recording);
    if (recording)
        scrollToEnd();
    // Emitted last, so listeners find the controls already switched.
    emit recordingChanged(recording);
}

void MacroSurface::scrollToEnd()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    bar->setValue(bar->maximum());
}

bool MacroSurface::eventFilter(QObject *watched, QEvent *event)
{
    // Runs before the button handles the release, so the time is fresh when its click calls
    // toggleRecording(). Both event types are QInputEvents, which makes the cast valid.
    if (watched == m_strip->recordButton() &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease))
        m_lastInputTime = double(static_cast<QInputEvent *>(event)->timestamp());
    // Qt also sends input to the QWindow behind the widgets; the widget test leaves that one out
    // so that it is not recorded as well. Other windows, such as a dialog, keep their input.
    if (m_recorder.isRecording() && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == window())
        return record(watched, event);
    return QWidget::eventFilter(watched, event);
}

// True swallows the event, false lets it go on to its widget.
bool MacroSurface::record(QObject *watched, QEvent *event)
{
    RecorderEvent e;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        return true; // no shortcut while recording
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        e.kind = event->type() == QEvent::KeyPress ? RecorderEvent::Kind::KeyDown
                                                   : RecorderEvent::Kind::KeyUp;
        e.code = physicalKeyCode(*key);
        // text() can be empty for a modifier key, so Shift is named here.
        e.key = key->key() == Qt::Key_Shift ? QStringLiteral("Shift") : key->text();
        e.repeat = key->isAutoRepeat();
        e.timeStamp = double(key->timestamp());
        m_recorder.handleEvent(e);
        // Swallowed even when a control has the focus: Space or Tab goes to the recorder instead
        // of pressing a button or moving the focus.
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        e.kind = event->type() == QEvent::MouseButtonPress ? RecorderEvent::Kind::MouseDown
                                                           : RecorderEvent::Kind::MouseUp;
        e.button = mouseButtonNumber(mouse->button());
        e.timeStamp = double(mouse->timestamp());
        // The views' own controls stay usable (the record control stops the recording, the
        // scroll bar scrolls); a press on them is no part of the macro.
        e.onControl = isOwnControl(pressedWidget(watched, *mouse));
        // A negative number is not handed on, yet its event is still swallowed when it is off the
        // controls.
        if (e.button >= 0)
            m_recorder.handleEvent(e);
        return !e.onControl;
    }
    case QEvent::MouseButtonDblClick:
        return !isOwnControl(pressedWidget(watched, *static_cast<QMouseEvent *>(event)));
    default:
        // Moves, wheel turns and paint events pass, so the strip can be scrolled while recording.
        return false;
    }
}

} // namespace zt
