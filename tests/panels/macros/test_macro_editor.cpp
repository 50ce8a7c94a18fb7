// SPDX-License-Identifier: GPL-3.0-or-later
// The macro tab, the new-macro wizard and the macro editor over the simulated mouse: what a
// recorded and saved macro puts into the mouse's memory, saves that replace, loop modes that
// follow into the buttons, deletion, the delay fields, the memory check, and the exit dialog.
#include "buttons/button_table.h"
#include "buttons/macro_encoder.h"
#include "panels/macros/macro_action_strip.h"
#include "panels/macros/macro_action_tile.h"
#include "panels/macros/macro_editor.h"
#include "panels/macros/macro_list_row.h"
#include "panels/macros/macro_name_field.h"
#include "panels/macros/macro_surface.h"
#include "panels/macros/macro_tab.h"
#include "state/state_store.h"
#include "tests/support/find_child.h"
#include "tests/support/page_fixture.h"
#include "ui/theme.h"
#include "ui/toast.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <cmath>

using namespace zt;
using namespace zt::test;

namespace {

// The factory returns the MacroTab itself as the panel of the MouseKey tab, with no assignment
// panel around it. Fixture::tab() depends on this when it asks for that panel as a MacroTab.
DevicePanels macroPanels()
{
    DevicePanels panels;
    panels.setTabPanel(TabKey::MouseKey, [](const PanelContext &context) -> QWidget * {
        return new MacroTab(context, context.page);
    });
    return panels;
}

constexpr int XKB_KEY_A = 38; // the A key's X11/Wayland key code (Linux input code 30 + 8)

/// The parts of a wizard or editor, found by their theme names.
MacroSurface *surfaceOf(const QWidget *view)
{
    return child<MacroSurface>(view, "macroSurface");
}
MacroActionStrip *stripOf(const QWidget *view)
{
    return child<MacroActionStrip>(view, "macroActionStrip");
}
QPushButton *recordButton(const QWidget *view)
{
    return child<QPushButton>(view, "macroRecordButton");
}
/// The strip's tiles in list order; those it let go of later are gone first.
QList<MacroActionTile *> tilesOf(const QWidget *view)
{
    // A widget handed to deleteLater() remains a child of its parent until its DeferredDelete
    // event is handled. Handling those events here keeps removed tiles out of the counts and
    // indexes the tests use.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return children<MacroActionTile>(view, "macroActionTile");
}
QPushButton *exitButton(const MacroEditor *view)
{
    // The exit control has one theme name in the wizard and another in the editor, so tests that
    // run on both views must look it up through here.
    return child<QPushButton>(view, view->isWizard() ? "macroExitFilled" : "macroExitButton");
}
/// The loop-mode button of `mode`, or null when it is not offered.
QToolButton *modeButton(const QWidget *view, int mode)
{
    // Buttons are told apart by their "mode" property and not by their text, so the lookup holds
    // in every language.
    for (QToolButton *button : children<QToolButton>(view, "macroModeButton"))
        if (button->property("mode").toInt() == mode)
            return button;
    return nullptr;
}

/// The macro tab on the device page of the cabled mouse, toasts shown in its window.
struct Fixture
{
    // Opening the device already sends commands, so the constructor ends with a mark and sent()
    // starts out empty. `opened` is a flag because a failed QVERIFY in here would leave only the
    // constructor; each test checks it first, before it uses the page, the store or the tab.
    explicit Fixture(const QString &language = {})
        : pages(SimulatedBackend::Mode::Cable, macroPanels(), language)
    {
        pages.host.resize(1280, 800);
        opened = pages.openDevice() != nullptr;
        mark();
    }

    /// From now on sent() counts what the mouse receives.
    void mark() { base = int(mouse()->receivedCommands().size()); }
    /// The command codes the mouse received since the last mark.
    QList<int> sent() const { return mouse()->receivedCommands().mid(base); }
    SimulatedMouse *mouse() const { return pages.backend.cable(); }
    StateStore *store() const { return pages.store(); }
    MacroTab *tab() const { return pages.panel<MacroTab>(TabKey::MouseKey); }
    QPushButton *createButton() const { return child<QPushButton>(tab(), "macroCreateButton"); }
    QProgressBar *memoryGauge() const { return child<QProgressBar>(tab(), "macroMemoryGauge"); }
    /// The rows in list order; those the tab let go of later are gone first.
    QList<MacroListRow *> rows() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return children<MacroListRow>(tab(), "macroListRow");
    }
    /// The wizard or editor shown over the page, or null.
    MacroEditor *openView() const
    {
        // A view that is hidden but not yet deleted is still a child of the page, so visibility
        // decides and not mere existence.
        for (MacroEditor *view : pages.device()->findChildren<MacroEditor *>())
            if (view->isVisible())
                return view;
        return nullptr;
    }
    int count(int command) const { return int(sent().count(command)); }
    QStringList toastTexts(ToastKind kind) const
    {
        QStringList texts;
        for (Toast *toast : toasts.toasts())
            if (toast->kind() == kind)
                texts.append(toast->text());
        return texts;
    }
    /// Stores `macros` and writes them to the mouse, as an earlier session did.
    bool seed(const QList<Macro> &macros)
    {
        // The coroutine runs to its end here, so the macros are in the store when seed() returns.
        // The mark after it keeps these writes out of sent(), and a test sees only the commands
        // its own steps cause.
        auto saving = store()->saveMacros(0, macros);
        const bool ok = QCoro::waitFor(saving).ok();
        mark();
        return ok;
    }

    PageFixture pages;
    // Refers to the overlay inside `pages`, so `pages` has to be declared, and with that
    // constructed, before it.
    ToastOverlay &toasts = pages.toasts;
    bool opened = false;
    // How many commands the mouse had received at the last mark. With 12 then and 15 now, sent()
    // returns the last three.
    int base = 0;
};

// sendEvent() delivers at once, so the event can live on the stack and the recording has already
// dealt with the key when this returns. Callers that leave `timestamp` at 0 give every event the
// same time, which suits only tests that do not look at measured pauses.
void sendKey(QWidget *to, QEvent::Type type, int xkbCode, Qt::Key key, const QString &text,
             quint64 timestamp = 0)
{
    // Built as QTest::keyPress builds its events, plus what it cannot set: the key's native code
    // (recording takes the key's place on the keyboard) and the event's own time stamp.
    QKeyEvent event(type, key, Qt::NoModifier, quint32(xkbCode), 0, 0, text);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(to, &event);
}

/// Name step, loop-mode step, then the editing surface of a new macro.
MacroEditor *wizardUpTo(Fixture &f, const QString &name, int mode)
{
    MacroEditor *wizard = f.tab()->openWizard();
    QTest::keyClicks(child<QLineEdit>(wizard, "macroNameStepField"), name);
    QTest::keyClick(child<QLineEdit>(wizard, "macroNameStepField"), Qt::Key_Return);
    // If no card carries `mode`, nothing is clicked and the wizard comes back still on its
    // loop-mode step, without the editing surface its callers expect.
    for (QPushButton *card : wizard->findChildren<QPushButton *>(QStringLiteral("macroModeCard")))
        if (card->property("mode").toInt() == mode)
            card->click();
    return wizard;
}

/// Records the A key pressed and released in the window with the standard delay on.
void recordA(MacroEditor *wizard)
{
    // On an empty macro this leaves three actions: press, a pause of 50 ms, release. The clicks on
    // the record control add none. Called again on the same view it resumes the recording and adds
    // a pause first. A failed QVERIFY here returns only from this helper, and the calling test
    // goes on.
    QPushButton *record = recordButton(wizard);
    QTest::mouseClick(record, Qt::LeftButton);
    QVERIFY(surfaceOf(wizard)->isRecording());
    sendKey(surfaceOf(wizard), QEvent::KeyPress, XKB_KEY_A, Qt::Key_A, QStringLiteral("a"));
    sendKey(surfaceOf(wizard), QEvent::KeyRelease, XKB_KEY_A, Qt::Key_A, QStringLiteral("a"));
    QTest::mouseClick(recordButton(wizard), Qt::LeftButton);
    QVERIFY(!surfaceOf(wizard)->isRecording());
}

/// Whether `field` shows its whole text with the caret at its end (a field too narrow for its
/// text scrolls its first characters out of sight).
bool showsWholeText(QLineEdit *field)
{
    // Measures how far apart the caret stands at the end and at the start of the text. In a field
    // that is wide enough the distance is the text's full width, say 4 to 44 for 40 pixels; in a
    // narrow one the end caret is held back by the border and the distance comes out smaller. An
    // empty text passes with 0 >= 0.
    field->setCursorPosition(int(field->text().size()));
    field->grab(); // the field places its text when it paints
    const int end = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    field->setCursorPosition(0);
    // The field has to paint again after the caret moved, or the second position would still be
    // measured with the first one's scroll offset.
    field->grab();
    const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    return end - start >= field->fontMetrics().horizontalAdvance(field->text());
}

/// Whether `widget` lies wholly inside the part of `scroll` shown now.
bool inView(const QScrollArea *scroll, const QWidget *widget)
{
    // The widget's rectangle is moved into the viewport's coordinates, so the scroll position is
    // already accounted for. A widget that is cut off at an edge counts as not in view.
    const QRect shown(widget->mapTo(scroll->viewport(), QPoint()), widget->size());
    return scroll->viewport()->rect().contains(shown);
}

// `keys` counts key events, not strokes, and each event brings a pause of 20 ms: 100 gives 50
// presses, 50 releases and 200 actions. An odd number ends with the key down, so 1 gives a press
// and a pause with no release.
Macro actionsMacro(const QString &name, int mode, int keys)
{
    Macro m;
    m.name = name;
    m.type = mode;
    for (int i = 0; i < keys; ++i) {
        m.actions.append(MacroAction::key(QStringLiteral("KeyB"), i % 2 == 0));
        m.actions.append(MacroAction::pause(20));
    }
    return m;
}

} // namespace

// Every test builds its own Fixture with its own simulated mouse, store and page, so the tests
// share no state and can run alone or in any order. Only the theme, applied once in
// initTestCase(), serves them all. A function ending in _data supplies the rows for the test of
// the same name.
class TestMacroEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void wizardRecordsAndSaves();
    void fastTypingIsRecordedInFull();
    void memoryAndDelayTextsFollowTheLanguage_data();
    void memoryAndDelayTextsFollowTheLanguage();
    void secondSaveReplaces();
    void recordedMacroPlaysLikeTheCommandLineOne();
    void loopModeChangeRewritesEveryButtonOfTheMacro();
    void deletingAMacroReturnsItsButtons();
    void keyboardDeletesAndWalksTiles();
    void recordingFollowsTheNewestTile();
    void pressesOnTheViewsControlsAreNotRecorded_data();
    void pressesOnTheViewsControlsAreNotRecorded();
    void headerButtonsLookDisabledWhileRecording_data();
    void headerButtonsLookDisabledWhileRecording();
    void delayTileField_data();
    void delayTileField();
    void standardDelayField_data();
    void standardDelayField();
    void saveThatDoesNotFitIsRefusedBeforeSending();
    void exitDirectlyKeepsTheStoredMacro();
    void exitDialogAnswers_data();
    void exitDialogAnswers();
    void emptyNameFieldShowsItsPlaceholder();
    void takenNameIsWarnedAbout();
    void leftButtonIsRefused();
};

void TestMacroEditor::initTestCase()
{
    // The program's fonts and styles: how wide a field must be, and how a disabled button looks.
    Theme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
}

void TestMacroEditor::wizardRecordsAndSaves()
{
    Fixture f;
    QVERIFY(f.opened);
    MacroEditor *wizard = wizardUpTo(f, QStringLiteral("Alpha"), MacroLoopMode::Repeat);
    recordA(wizard);
    const QList<MacroAction> actions = surfaceOf(wizard)->actions();
    // Press, pause, release: the two clicks on the record control that start and stop the
    // recording must not show up as actions.
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions.at(0).keyCode, QStringLiteral("KeyA"));
    QVERIFY(actions.at(0).press);
    QCOMPARE(actions.at(1).type, MacroActionType::Delay);
    // value_or(-1) turns a missing delay into a number that matches none of the expected ones, so
    // the comparison fails instead of reading an empty optional.
    QCOMPARE(actions.at(1).delay.value_or(-1), 50.0);
    QVERIFY(!actions.at(2).press);

    const int before = f.mouse()->macroWritesCommitted();
    auto saving = wizard->save();
    QVERIFY(QCoro::waitFor(saving));
    // One save commits the macro memory once and sends the button write command once, although
    // this test has put the macro on no button.
    QCOMPARE(f.mouse()->macroWritesCommitted(), before + 1);
    QCOMPARE(f.count(ButtonSlots::WriteCommand), 1);
    QCOMPARE(f.store()->macro()->macroList().size(), 1);
    QCOMPARE(f.toastTexts(ToastKind::Success), QStringList{QStringLiteral("Save successful")});
    // The expected bytes come from encoding the stored list afresh. The bank is compared only over
    // that length, because what lies behind the area does not belong to the macros. The gauge must
    // show the same length in bytes.
    const QByteArray area = *MacroEncoder().buildArea(f.store()->macro()->macroList());
    QCOMPARE(f.mouse()->macroBank(0).left(area.size()), area);
    QCOMPARE(f.memoryGauge()->value(), int(area.size()));
    QCOMPARE(f.rows().size(), 1);
}

void TestMacroEditor::fastTypingIsRecordedInFull()
{
    struct Key
    {
        int xkbCode;
        Qt::Key key;
        const char *code;
    };
    // Native key code, Qt key and the name the recording must store for it. Sixty strokes go round
    // these seven keys eight times and end on the fourth, A.
    const Key keys[] = {{24, Qt::Key_Q, "KeyQ"}, {25, Qt::Key_W, "KeyW"}, {26, Qt::Key_E, "KeyE"},
                        {38, Qt::Key_A, "KeyA"}, {39, Qt::Key_S, "KeyS"}, {40, Qt::Key_D, "KeyD"},
                        {41, Qt::Key_F, "KeyF"}};
    constexpr int STROKES = 60;       // 20 keys a second for 3 seconds
    // With the hold time below, strokes never overlap. Stroke 2 is pressed at 10100 and released
    // at 10130, and stroke 3 follows at 10150, so the pauses must alternate between 30 and 20 ms.
    constexpr quint64 PERIOD = 50;    // from one press to the next
    constexpr quint64 HELD = 30;      // from a press to its release
    constexpr quint64 START = 10'000; // well after the click on the record control
    Fixture f;
    QVERIFY(f.opened);
    MacroEditor *wizard = wizardUpTo(f, QStringLiteral("Fast"), MacroLoopMode::Repeat);
    MacroSurface *surface = surfaceOf(wizard);
    child<QCheckBox>(surface, "macroStandardDelayBox")->setChecked(false); // the measured pauses
    QTest::mouseClick(recordButton(surface), Qt::LeftButton);
    QVERIFY(surface->isRecording());
    QPointer<MacroActionTile> firstTile;
    for (int i = 0; i < STROKES; ++i) {
        const Key &k = keys[i % std::size(keys)];
        // Qt's letter keys have the value of the capital letter, so Qt::Key_Q turns into "Q" and
        // then into the "q" a keyboard without Shift would type.
        const QString text = QString(QChar(k.key)).toLower();
        const quint64 pressed = START + quint64(i) * PERIOD;
        sendKey(surface, QEvent::KeyPress, k.xkbCode, k.key, text, pressed);
        sendKey(surface, QEvent::KeyRelease, k.xkbCode, k.key, text, pressed + HELD);
        // Remembers the tile made by the very first stroke. The QPointer turns null if the strip
        // deletes that tile, which the checks at the end use to tell growing from rebuilding.
        if (i == 0)
            firstTile = tilesOf(surface).value(0);
    }
    QTest::mouseClick(recordButton(surface), Qt::LeftButton);
    QVERIFY(!surface->isRecording());

    const QList<MacroAction> actions = surface->actions();
    // Four actions a stroke, less the pause that would follow the last release: 4 * 60 - 1 = 239.
    QCOMPARE(actions.size(), 4 * STROKES - 1); // press, pause, release, pause, ... release
    for (int i = 0; i < STROKES; ++i) {
        const QString code = QString::fromLatin1(keys[i % std::size(keys)].code);
        // Stroke i takes the places 4i to 4i + 3: press, hold pause, release, gap. Stroke 1, for
        // example, has its press at 4, 30 ms at 5, its release at 6 and 20 ms at 7.
        const MacroAction &press = actions.at(4 * i);
        const MacroAction &release = actions.at(4 * i + 2);
        QCOMPARE(press.keyCode, code);
        QVERIFY(press.press);
        QCOMPARE(actions.at(4 * i + 1).delay.value_or(-1), double(HELD));
        QCOMPARE(release.keyCode, code);
        QVERIFY(!release.press);
        // The last stroke has no gap after it; its index would be 4 * 59 + 3 = 239, one past the
        // end of the list.
        if (i + 1 < STROKES)
            QCOMPARE(actions.at(4 * i + 3).delay.value_or(-1), double(PERIOD - HELD));
    }
    QCOMPARE(tilesOf(surface).size(), actions.size());
    // The strip grew with the recording instead of being made afresh for every key.
    QVERIFY(firstTile);
    QCOMPARE(tilesOf(surface).first(), firstTile.data());
}

void TestMacroEditor::memoryAndDelayTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("memory");
    QTest::addColumn<QString>("delay");
    // %1 is left open for the byte count the test reads from the view. Besides the words, the two
    // languages differ in the space between number and unit. QTestData takes the plain literals as
    // UTF-8, which keeps the "ğ" of the Turkish row intact.
    QTest::newRow("English") << "en_US"
                             << "Macro memory %1 / 2048 B"
                             << "20ms";
    QTest::newRow("Turkish") << "tr_TR"
                             << "Makro belleği %1 / 2048 B"
                             << "20 ms";
}

void TestMacroEditor::memoryAndDelayTextsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, memory);
    QFETCH(QString, delay);
    Fixture f(language);
    QVERIFY(f.opened);
    QVERIFY(f.seed({actionsMacro(QStringLiteral("Units"), 0, 2)}));
    const QProgressBar *gauge = f.memoryGauge();
    // The gauge on the tab and the label in the editor are each checked against their own number,
    // the gauge's value and memoryUse(), so the test fixes the wording without fixing the encoded
    // size.
    QCOMPARE(gauge->text(), memory.arg(gauge->value()));
    MacroEditor *editor = f.tab()->openEditor(0);
    QCOMPARE(child<QLabel>(editor, "macroEditorMemory")->text(), memory.arg(editor->memoryUse()));
    // Tile 1 is the first 20 ms pause of actionsMacro(); tile 0 is the key press before it.
    const QLabel *pause =
        tilesOf(editor).at(1)->findChild<QLabel *>(QStringLiteral("macroDelayLabel"));
    QVERIFY(pause);
    QCOMPARE(pause->text(), delay);
}

// A wizard's first save appends its macro to the list. A second save from the same view must find
// that entry again and overwrite it: the list stays at two macros and "Old" keeps its place and
// name.
void TestMacroEditor::secondSaveReplaces()
{
    Fixture f;
    QVERIFY(f.opened);
    QVERIFY(f.seed({actionsMacro(QStringLiteral("Old"), 0, 2)}));
    MacroEditor *wizard = wizardUpTo(f, QStringLiteral("New"), MacroLoopMode::WhileHolding);
    recordA(wizard);
    auto first = wizard->save();
    QVERIFY(QCoro::waitFor(first));
    recordA(wizard); // resumed: a pause, then A again
    auto second = wizard->save();
    QVERIFY(QCoro::waitFor(second));
    const QList<Macro> list = f.store()->macro()->macroList();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).name, QStringLiteral("Old"));
    QCOMPARE(list.at(1).name, QStringLiteral("New"));
    // Three actions from the first recording, the pause that joins the two, and three more from
    // the second.
    QCOMPARE(list.at(1).actions.size(), 7);
    QCOMPARE(f.mouse()->macroWritesCommitted() >= 2, true);
    const QByteArray area = *MacroEncoder().buildArea(list);
    QCOMPARE(f.mouse()->macroBank(0).left(area.size()), area);
    // Leaving after a save asks nothing.
    QPointer<MacroEditor> view = wizard;
    QTest::mouseClick(exitButton(wizard), Qt::LeftButton);
    QVERIFY(f.pages.dialogs()->choicesAsked().isEmpty());
    // The click only starts the leaving. The view is gone when the QPointer turns null, which
    // takes some turns of the event loop.
    QTRY_VERIFY(!view);
}

// Two ways to the same macro must end in the same bytes: a recording saved through the wizard, and
// a JSON list read by macroListFromJson() and encoded directly. Name, loop mode and the 50 ms
// pause are therefore the same in both.
void TestMacroEditor::recordedMacroPlaysLikeTheCommandLineOne()
{
    Fixture f;
    QVERIFY(f.opened);
    MacroEditor *wizard = wizardUpTo(f, QStringLiteral("A"), MacroLoopMode::Repeat);
    recordA(wizard);
    auto saving = wizard->save();
    QVERIFY(QCoro::waitFor(saving));
    // The file zt460rxctl macro-add reads for the same macro.
    const QByteArray file = R"([{"name":"A","type":0,"actions":[
        {"type":1,"webCode":"KeyA","action":"keydown"},
        {"type":2,"delay":50,"action":""},
        {"type":1,"webCode":"KeyA","action":"keyup"}]}])";
    const auto fromFile = macroListFromJson(QJsonDocument::fromJson(file).array());
    QVERIFY(fromFile);
    const QByteArray expected = *MacroEncoder().buildArea(*fromFile);
    // Eight bytes written in hex with a space between them are 8 * 2 + 7 = 23 characters. Both
    // sides of the next comparison go through the encoder, so only these literal bytes would show
    // a change in the encoding itself.
    QCOMPARE(expected.toHex(' ').right(23), QByteArray("32 00 42 04 02 00 82 04"));
    QCOMPARE(f.mouse()->macroBank(0).left(expected.size()), expected);
}

// A button stores the loop mode of its macro along with the assignment, so saving a macro in
// another mode has to rewrite every button that plays it. Two buttons are used to show that the
// rewrite does not stop at the first.
void TestMacroEditor::loopModeChangeRewritesEveryButtonOfTheMacro()
{
    Fixture f;
    QVERIFY(f.opened);
    QVERIFY(f.seed({actionsMacro(QStringLiteral("Loop"), MacroLoopMode::Repeat, 2)}));
    for (int slot : {3, 4}) {
        f.store()->setSelKeyIndex(slot);
        f.tab()->assign(0);
        // The assignment finishes later, in the event loop. Waiting for it here keeps the next
        // round from changing the selected slot while it is still under way.
        QTRY_COMPARE(f.store()->mouseKeys().at(slot).type, ButtonActionType::Macro);
    }
    f.mark();
    QTest::mouseClick(child<QToolButton>(f.rows().at(0), "macroListEdit"), Qt::LeftButton);
    MacroEditor *editor = f.openView();
    QVERIFY(editor && !editor->isWizard());
    modeButton(editor, MacroLoopMode::UntilOtherKey)->click();
    auto saving = editor->save();
    QVERIFY(QCoro::waitFor(saving));
    const QList<int> commands = f.sent();
    // The macro memory must be closed before the buttons that play from it are written. If no
    // button write were sent, lastIndexOf() would give -1 on the right and the check would fail.
    QVERIFY(commands.lastIndexOf(MacroEncoder::CloseCommand) <
            commands.lastIndexOf(ButtonSlots::WriteCommand));
    for (int slot : {3, 4}) {
        QCOMPARE(f.store()->mouseKeys().at(slot).code3, 3);
        // A slot takes four bytes in the table and the loop mode is the last of them: byte 4 * 3 +
        // 3 = 15 for slot 3 and byte 19 for slot 4.
        QCOMPARE(quint8(f.mouse()->buttonTable().at(4 * slot + 3)), quint8(3));
    }
}

// Deleting a macro from its row must also take it off the button that played it, both in the store
// and in the mouse's table. The click returns before that work is done, hence the QTRY checks.
void TestMacroEditor::deletingAMacroReturnsItsButtons()
{
    Fixture f;
    QVERIFY(f.opened);
    QVERIFY(f.seed({actionsMacro(QStringLiteral("Gone"), MacroLoopMode::Repeat, 2)}));
    f.store()->setSelKeyIndex(8);
    f.tab()->assign(0);
    QTRY_COMPARE(f.store()->mouseKeys().at(8).type, ButtonActionType::Macro);
    f.mark();
    QTest::mouseClick(child<QToolButton>(f.rows().at(0), "macroListDelete"), Qt::LeftButton);
    QTRY_COMPARE(f.store()->macro()->macroList().size(), 0);
    QTRY_COMPARE(f.store()->mouseKeys().at(8).action(), (ButtonAction{240, 1, 1, 0}));
    // Slot 8 starts at byte 4 * 8 = 32. The three bytes f0 01 01 are the 240, 1, 1 expected in the
    // store above; the fourth byte is not compared.
    QTRY_COMPARE(f.mouse()->buttonTable().mid(32, 3), QByteArray::fromHex("f00101"));
    QTRY_COMPARE(f.rows().size(), 0);
    QVERIFY(f.createButton()->isEnabled());
}

void TestMacroEditor::keyboardDeletesAndWalksTiles()
{
    // The Delete key's X11 key code: Linux input code 111 + 8.
    constexpr int XKB_KEY_DELETE = 119;
    Fixture f;
    QVERIFY(f.opened);
    QVERIFY(f.seed({actionsMacro(QStringLiteral("Keys"), 0, 2)})); // B down, 20, B up, 20
    MacroEditor *editor = f.tab()->openEditor(0);
    f.pages.host.activateWindow();
    // hasFocus() is true only in the active window, so the checks below would all fail without
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&f.pages.host));
    MacroActionStrip *strip = stripOf(editor);
    // Gives the index of the focused tile, or -1 if the focus is elsewhere. The tiles are looked
    // up at every call because deletions shift their places.
    const auto focused = [strip] {
        const QList<MacroActionTile *> tiles = tilesOf(strip);
        for (int i = 0; i < tiles.size(); ++i)
            if (tiles.at(i)->hasFocus())
                return i;
        return -1;
    };
    tilesOf(strip).at(0)->setFocus();
    // Each key goes to whichever widget has the focus at that moment, as it would from a keyboard,
    // so the second press starts from the tile the first one moved to.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(focused(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(focused(), 1);

    // Delete removes the focused pause; the tile after it takes the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    // Left over are B down, B up and the last 20 ms. The release moved from place 2 to place 1, so
    // focus on index 1 means the focus went to the tile after the removed one.
    QList<MacroAction> actions = surfaceOf(editor)->actions();
    QCOMPARE(actions.size(), 3);
    QVERIFY(actions.at(0).press);
    QVERIFY(!actions.at(1).press);
    QCOMPARE(focused(), 1);

    // A key tile waiting for its key takes Delete as the key, not as a removal.
    tilesOf(strip).at(0)->startEditing();
    QVERIFY(tilesOf(strip).at(0)->isCapturing());
    // sendKey() is used here because QTest::keyClick() cannot set the native key code, from which
    // the name "Delete" is taken.
    sendKey(QApplication::focusWidget(), QEvent::KeyPress, XKB_KEY_DELETE, Qt::Key_Delete, {});
    QTRY_COMPARE(surfaceOf(editor)->actions().at(0).keyCode, QStringLiteral("Delete"));
    QCOMPARE(surfaceOf(editor)->actions().size(), 3);
    QTRY_COMPARE(focused(), 0);

    // Deleting the last tile hands the focus to the record control.
    tilesOf(strip).at(2)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(surfaceOf(editor)->actions().size(), 2);
    QVERIFY(recordButton(strip)->hasFocus());
}

void TestMacroEditor::recordingFollowsTheNewestTile()
{
    Fixture f;
    QVERIFY(f.opened);
    QVERIFY(f.seed({actionsMacro(QStringLiteral("Long"), 0, 100)}));
    MacroEditor *editor = f.tab()->openEditor(0);
    const auto *scroll = child<QScrollArea>(editor, "macroStripScroll");
    QPushButton *record = recordButton(editor);
    // The scroll range is set only once the 200 tiles have been laid out, so the test waits for it
    // before it looks at what is in view.
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QVERIFY(!inView(scroll, record)); // the strip is longer than its area
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QTest::mouseClick(record, Qt::LeftButton);
    QVERIFY(surfaceOf(editor)->isRecording());
    // 80 key events, added to a strip that is already at its lower end. The strip has to keep
    // scrolling while it grows, without any help from the test.
    for (int i = 0; i < 40; ++i) { // several new lines of tiles
        sendKey(surfaceOf(editor), QEvent::KeyPress, XKB_KEY_A, Qt::Key_A, QStringLiteral("a"));
        sendKey(surfaceOf(editor), QEvent::KeyRelease, XKB_KEY_A, Qt::Key_A, QStringLiteral("a"));
    }
    // The newest tile and the record control must both be in view, so that the user can see what
    // is being recorded and can stop it. Scrolling follows the layout, hence the retries.
    QTRY_VERIFY(inView(scroll, tilesOf(editor).last()));
    QTRY_VERIFY(inView(scroll, record));
    QTest::mouseClick(record, Qt::LeftButton);
    QVERIFY(!surfaceOf(editor)->isRecording());
}

void TestMacroEditor::pressesOnTheViewsControlsAreNotRecorded_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("recorded");
    // "scrollBar" is a word of this test, since the bar is reached through its scroll area; the
    // other targets are object names. The label is the counter-check: a press on a part that is no
    // control still has to be recorded, or a surface that ignored all presses would pass.
    QTest::newRow("strip's scroll bar") << "scrollBar" << false;
    QTest::newRow("Save, disabled") << "macroSaveButton" << false;
    QTest::newRow("tile's mouse picture") << "macroMousePicture" << false;
    QTest::newRow("a label") << "macroCreateType" << true;
}

void TestMacroEditor::pressesOnTheViewsControlsAreNotRecorded()
{
    QFETCH(QString, target);
    QFETCH(bool, recorded);
    Fixture f;
    QVERIFY(f.opened);
    Macro m = actionsMacro(QStringLiteral("Long"), 0, 100);
    m.actions.append(MacroAction::mouseButton(2, true)); // in view beside the record control
    QVERIFY(f.seed({m}));
    MacroEditor *editor = f.tab()->openEditor(0);
    QScrollBar *bar = child<QScrollArea>(editor, "macroStripScroll")->verticalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    QTest::mouseClick(recordButton(editor), Qt::LeftButton);
    QVERIFY(surfaceOf(editor)->isRecording());
    bar->setValue(bar->maximum()); // the record control and the last tiles in view
    const int before = bar->value();
    // A bar standing at 0 could not page up, and the last check of the scroll bar row would have
    // nothing to show.
    QVERIFY(before > 0);
    QWidget *widget =
        target == QLatin1String("scrollBar") ? bar : editor->findChild<QWidget *>(target);
    QVERIFY(widget);
    // The scroll bar's groove near its top: a page up.
    const QPoint at =
        widget == bar ? QPoint(bar->width() / 2, 2 + bar->width()) : widget->rect().center();
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    // Counted against the 201 seeded actions, because the recording adds to the macro that was
    // opened. A recorded click makes it 205.
    const qsizetype added = surfaceOf(editor)->actions().size() - m.actions.size();
    QCOMPARE(added, recorded ? 4 : 0); // pause, press, pause, release
    if (widget == bar)
        QVERIFY(bar->value() < before);
}

void TestMacroEditor::headerButtonsLookDisabledWhileRecording_data()
{
    QTest::addColumn<bool>("wizard");
    QTest::newRow("editor") << false;
    QTest::newRow("wizard") << true;
}

// The buttons are compared as pictures because isEnabled() alone does not show whether the style
// makes the state visible. One differing pixel is enough to pass; the pictures have to be taken
// before the recording starts.
void TestMacroEditor::headerButtonsLookDisabledWhileRecording()
{
    QFETCH(bool, wizard);
    Fixture f;
    QVERIFY(f.opened);
    QVERIFY(f.seed({actionsMacro(QStringLiteral("Look"), 0, 2)}));
    MacroEditor *view = wizard ? wizardUpTo(f, QStringLiteral("New"), 0) : f.tab()->openEditor(0);
    QList<QPushButton *> buttons{child<QPushButton>(view, "macroSaveButton"), exitButton(view)};
    QList<QImage> enabled;
    for (QPushButton *b : std::as_const(buttons))
        enabled.append(b->grab().toImage());
    QTest::mouseClick(recordButton(view), Qt::LeftButton);
    QVERIFY(surfaceOf(view)->isRecording());
    for (int i = 0; i < buttons.size(); ++i) {
        QVERIFY(!buttons.at(i)->isEnabled());
        QVERIFY2(buttons.at(i)->grab().toImage() != enabled.at(i),
                 qPrintable(buttons.at(i)->objectName()));
    }
    QTest::mouseClick(recordButton(view), Qt::LeftButton);
    // Once the recording is over, Save must look exactly as it did before, pixel by pixel.
    QCOMPARE(buttons.first()->grab().toImage(), enabled.first());
}

void TestMacroEditor::delayTileField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("committed");
    // Typed one character at a time, 2000 is still accepted and the last 0 takes it past the
    // bound, so the field changes to 16000 before Enter is pressed.
    QTest::newRow("above the bound") << "20000"
                                     << "16000" << 16000;
    // No letter gets into the field. Enter on an empty field then gives the pause 50 ms.
    QTest::newRow("no number") << "abc"
                               << "" << 50;
    QTest::newRow("zero") << "0"
                          << "1" << 1;
    QTest::newRow("leading number") << "120ms"
                                    << "120" << 120;
}

// Each row is checked twice: the text right after typing, which shows the correction made while
// typing, and the delay stored in the macro after Enter.
void TestMacroEditor::delayTileField()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, committed);
    Fixture f;
    QVERIFY(f.opened);
    // The actions are B down, 20 ms, the pause of 0 and B up, which puts the tile under test at
    // index 2.
    Macro m = actionsMacro(QStringLiteral("Delays"), 0, 1);
    m.actions.append(MacroAction::pause(0, true));
    m.actions.append(MacroAction::key(QStringLiteral("KeyB"), false));
    QVERIFY(f.seed({m}));
    MacroEditor *editor = f.tab()->openEditor(0);
    MacroActionTile *tile = tilesOf(editor).at(2);
    QLineEdit *field = tile->findChild<QLineEdit *>(QStringLiteral("macroDelayField"));
    QVERIFY(field); // a pause of 0 shows its field at once
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), shown);
    QVERIFY(showsWholeText(field));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(surfaceOf(editor)->actions().at(2).delay.value_or(-1), double(committed));
}

void TestMacroEditor::standardDelayField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // as typed, before Enter
    QTest::addColumn<int>("committed");
    QTest::newRow("in range") << "120"
                              << "120" << 120;
    QTest::newRow("the longest") << "16000"
                                 << "16000" << 16000;
    // Past the longest the field shows the longest at once, as the tiles do.
    QTest::newRow("above the bound") << "20000"
                                     << "16000" << 16000;
    // Out of range below or not a number: the previous value stays.
    QTest::newRow("zero") << "0"
                          << "0" << 50;
    // A refused character does not delete the selected text either, so the old 50 is still shown.
    QTest::newRow("not a number") << "x"
                                  << "50" << 50;
    // The minus is refused and the selection stays; the 5 then replaces it and is a valid delay of
    // its own.
    QTest::newRow("sign") << "-5"
                          << "5" << 5;
}

void TestMacroEditor::standardDelayField()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, committed);
    Fixture f;
    QVERIFY(f.opened);
    MacroEditor *wizard = wizardUpTo(f, QStringLiteral("Std"), 0);
    QLineEdit *field = child<QLineEdit>(wizard, "macroStandardDelayField");
    // The field starts out with the current delay. Selecting it makes the typed text replace the
    // 50 instead of joining it.
    field->selectAll();
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), shown);
    QVERIFY(showsWholeText(field));
    QTest::keyClick(field, Qt::Key_Return);
    // Enter brings the field and the surface back to one value. After "0" the field returns to 50,
    // because the refused entry must not stay on show as if it were in force.
    QCOMPARE(field->text(), QString::number(committed));
    QCOMPARE(surfaceOf(wizard)->standardDelay(), committed);
}

void TestMacroEditor::saveThatDoesNotFitIsRefusedBeforeSending()
{
    Fixture f;
    QVERIFY(f.opened);
    // 240 events take 960 bytes: two fit one bank of 2,048 bytes, three do not.
    QVERIFY(f.seed({actionsMacro(QStringLiteral("Big1"), 0, 240),
                    actionsMacro(QStringLiteral("Big2"), 0, 240)}));
    const QList<Macro> before = f.store()->macro()->macroList();
    MacroEditor *wizard = wizardUpTo(f, QStringLiteral("Big3"), 0);
    Macro big = actionsMacro(QStringLiteral("Big3"), 0, 240);
    // Sets the actions on the strip directly instead of recording 240 key events.
    stripOf(wizard)->setActions(big.actions);
    // One such macro is far below the bank size, so memoryUse() can exceed it only by counting the
    // stored macros as well. This is the condition the refusal depends on, checked before the save
    // is tried.
    QVERIFY(wizard->memoryUse() > MacroEncoder::BankSize);
    auto saving = wizard->save();
    QVERIFY(!QCoro::waitFor(saving));
    // The refusal has to come before the first command: a write that stopped halfway would leave
    // the mouse with a list that differs from the store.
    QCOMPARE(f.sent(), QList<int>{});
    QCOMPARE(f.store()->macro()->macroList(), before);
    QCOMPARE(f.toastTexts(ToastKind::Success), QStringList{});
    const QStringList errors = f.toastTexts(ToastKind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(QStringLiteral("Save fail")) &&
                 errors.first().contains(QStringLiteral("/ 2048")),
             qPrintable(errors.first()));
}

void TestMacroEditor::exitDirectlyKeepsTheStoredMacro()
{
    Fixture f;
    QVERIFY(f.opened);
    QVERIFY(f.seed({actionsMacro(QStringLiteral("Keep"), 0, 2)}));
    const QList<Macro> before = f.store()->macro()->macroList();
    QPointer<MacroEditor> editor = f.tab()->openEditor(0);
    editor->resetActions();
    QVERIFY(surfaceOf(editor)->actions().isEmpty());
    // The answer is queued before the click, because the exit button asks its question while the
    // click is being handled.
    f.pages.dialogs()->queueChoice(2); // Cancel: the view stays
    QTest::mouseClick(exitButton(editor), Qt::LeftButton);
    QVERIFY(editor);
    f.pages.dialogs()->queueChoice(1); // Exit directly
    QTest::mouseClick(exitButton(editor), Qt::LeftButton);
    QTRY_VERIFY(!editor);
    QCOMPARE(f.pages.dialogs()->choicesAsked().size(), 2);
    // resetActions() emptied only the editor's own copy. Leaving without a save must keep the
    // stored actions and send nothing to the mouse.
    QCOMPARE(f.store()->macro()->macroList(), before);
    QCOMPARE(f.sent(), QList<int>{});
}

void TestMacroEditor::exitDialogAnswers_data()
{
    QTest::addColumn<QString>("answer"); // a button's name, or empty for Escape
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("closed");
    QTest::newRow("Save and exit") << "macroExitSave" << true << true;
    QTest::newRow("Exit directly") << "macroExitDirectly" << false << true;
    QTest::newRow("Cancel") << "macroExitCancel" << false << false;
    QTest::newRow("Escape") << "" << false << false;
}

// Here no answer is queued, so the dialog itself opens and is worked by mouse or keyboard. The
// editor is emptied first, which gives it an unsaved change to ask about.
void TestMacroEditor::exitDialogAnswers()
{
    QFETCH(QString, answer);
    QFETCH(bool, saved);
    QFETCH(bool, closed);
    Fixture f;
    QVERIFY(f.opened);
    QVERIFY(f.seed({actionsMacro(QStringLiteral("Ask"), 0, 2)}));
    QPointer<MacroEditor> editor = f.tab()->openEditor(0);
    editor->resetActions();
    QTest::mouseClick(exitButton(editor), Qt::LeftButton);
    QPointer<QDialog> dialog;
    // The search is repeated at every retry and its result kept in `dialog`. As a QPointer it
    // turns null if the dialog is deleted, which the wait after Cancel and Escape accepts as
    // closed.
    QTRY_VERIFY((dialog = editor->findChild<QDialog *>()) && dialog->isVisible());
    QCOMPARE(child<QLabel>(dialog, "macroExitTitle")->text(), QStringLiteral("Prompt"));
    QCOMPARE(child<QPushButton>(dialog, "macroExitSave")->text(), QStringLiteral("Save and exit"));
    if (answer.isEmpty())
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        QTest::mouseClick(child<QPushButton>(dialog, answer.toLatin1().constData()),
                          Qt::LeftButton);
    if (closed)
        QTRY_VERIFY(!editor);
    else
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(bool(editor), !closed);
    // The editor held no actions when the dialog was answered, so an empty stored macro means that
    // it was saved, and a filled one that it was not.
    QCOMPARE(f.store()->macro()->macroList().at(0).actions.isEmpty(), saved);
}

void TestMacroEditor::emptyNameFieldShowsItsPlaceholder()
{
    Fixture f;
    QVERIFY(f.opened);
    MacroEditor *wizard = f.tab()->openWizard();
    f.pages.host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.pages.host));
    QLineEdit *field = child<QLineEdit>(wizard, "macroNameStepField");
    QTRY_VERIFY(field->hasFocus()); // the name step starts in its field
    QCOMPARE(field->placeholderText(), QStringLiteral("Naming the macro"));
    const int flash = QApplication::cursorFlashTime();
    // The setting applies to the whole application, so it is put back once both pictures are
    // taken.
    QApplication::setCursorFlashTime(0); // a caret that does not blink between the pictures
    // The area is taken from the wizard and not from the field alone, so the text is pictured on
    // the background it really stands on.
    const QRect area(field->mapTo(wizard, QPoint()), field->size());
    const QImage shown = wizard->grab(area).toImage();
    // With the caret steady, the placeholder is the only thing that differs between the two
    // pictures, so every differing pixel belongs to its text.
    field->setPlaceholderText({});
    const QImage without = wizard->grab(area).toImage();
    QApplication::setCursorFlashTime(flash);
    QVERIFY(shown != without);
    // Readable on the view: its brightest pixel against the background beside it, 3:1 at least
    // for text this large.
    const auto luminance = [](QRgb rgb) {
        // Turns an sRGB channel into linear light: 0 stays 0, 255 becomes 1 and 128 about 0.216.
        // The weights below add up to 1, so white has luminance 1.
        const auto channel = [](int c) {
            const double v = c / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
               0.0722 * channel(qBlue(rgb));
    };
    double text = 0;
    // Smoothed edges mix the text with the background, so the brightest differing pixel comes
    // closest to the text's own colour. This assumes light text on a darker view.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != without.pixel(x, y))
                text = std::max(text, luminance(shown.pixel(x, y)));
    const double background = luminance(without.pixel(1, 1));
    // The ratio runs from 1 for equal colours to 1.05 / 0.05 = 21 for white on black. On a
    // background of 0.01 the text needs a luminance of at least 3 * 0.06 - 0.05 = 0.13.
    const double contrast = (text + 0.05) / (background + 0.05);
    QVERIFY2(contrast >= 3, qPrintable(QString::number(contrast)));
}

void TestMacroEditor::takenNameIsWarnedAbout()
{
    Fixture f;
    QVERIFY(f.opened);
    QVERIFY(f.seed({actionsMacro(QStringLiteral("Taken"), 0, 1),
                    actionsMacro(QStringLiteral("Other"), 0, 1)}));
    // Opens "Other", so that "Taken" is the name of a different macro and "Other" is the editor's
    // own.
    MacroEditor *editor = f.tab()->openEditor(1);
    MacroNameField *name = child<MacroNameField>(editor, "macroNameField");
    name->startEditing();
    QTest::keyClicks(child<QLineEdit>(name, "macroNameEdit"), QStringLiteral("Tak"));
    // isVisibleTo() asks whether the label would show inside the editor, whatever the state of the
    // window around it. "Tak" is only the beginning of a taken name and must not warn; the match
    // has to be complete.
    QVERIFY(!child<QLabel>(name, "macroNameWarning")->isVisibleTo(editor));
    QTest::keyClicks(child<QLineEdit>(name, "macroNameEdit"), QStringLiteral("en"));
    QVERIFY(child<QLabel>(name, "macroNameWarning")->isVisibleTo(editor));
    // Its own name is not "taken".
    child<QLineEdit>(name, "macroNameEdit")->selectAll();
    QTest::keyClicks(child<QLineEdit>(name, "macroNameEdit"), QStringLiteral("Other"));
    QVERIFY(!child<QLabel>(name, "macroNameWarning")->isVisibleTo(editor));
    // An empty entry gives the unnamed name.
    child<QLineEdit>(name, "macroNameEdit")->clear();
    QTest::keyClick(child<QLineEdit>(name, "macroNameEdit"), Qt::Key_Return);
    QCOMPARE(editor->copy().name, MacroNameField::unnamed());
}

void TestMacroEditor::leftButtonIsRefused()
{
    Fixture f;
    QVERIFY(f.opened);
    QVERIFY(f.seed({actionsMacro(QStringLiteral("M"), 0, 1)}));
    // Slot 0 is the mouse's left button. A click on a macro's row assigns it to the selected slot,
    // but here it must end in a notice, with no command sent.
    f.store()->setSelKeyIndex(0);
    QTest::mouseClick(f.rows().at(0), Qt::LeftButton);
    QCOMPARE(f.toastTexts(ToastKind::Info),
             QStringList{QStringLiteral("Left button modification not allowed")});
    QCOMPARE(f.sent(), QList<int>{});
}

// Creates the QApplication that initTestCase() hands to the theme, then runs the test slots.
QTEST_MAIN(TestMacroEditor)
#include "test_macro_editor.moc"
