// SPDX-License-Identifier: GPL-3.0-or-later
// The button assignment panel over the simulated mouse: what a click or a drop gives to which
// slot, the left button's refusal, the labels kept as translated text, and both resets, each
// checked in the simulated mouse's button table.
#include "buttons/button_table.h"
#include "buttons/key_code_mime.h"
#include "i18n/language_service.h"
#include "panels/buttons/assignment_box.h"
#include "panels/buttons/assignment_panel.h"
#include "panels/buttons/hot_spot_label.h"
#include "panels/buttons/key_entry_button.h"
#include "panels/buttons/key_list_tab.h"
#include "panels/buttons/mouse_picture.h"
#include "panels/buttons/reset_keys_dialog.h"
#include "state/state_store.h"
#include "tests/support/find_child.h"
#include "tests/support/page_fixture.h"
#include "ui/toast.h"

#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <memory>

using namespace zt;
using namespace zt::test;

namespace {

// Registers the assignment panel alone, so the page under test is built without the program's
// other panels.
DevicePanels buttonPanels()
{
    DevicePanels panels;
    registerAssignmentPanel(panels);
    return panels;
}

/// The list of one of the box's first three tabs.
KeyListTab *listIn(const AssignmentBox *box, KeyListTab::Kind kind)
{
    for (KeyListTab *list : children<KeyListTab>(box, "keyListTab"))
        if (list->kind() == kind)
            return list;
    // The tests call straight into the result, so a kind that has no list here ends in a null
    // dereference, not in a failed check.
    return nullptr;
}

/// The header row of a list's group `group` (click folds or unfolds it).
QPushButton *groupHeader(const KeyListTab *list, int group)
{
    // value() gives null for a group past the end, where at() would assert.
    return children<QPushButton>(list, "groupHeader").value(group);
}

/// The slots the picture draws a label for, in slot order.
QList<int> drawnSlots(const MousePicture *picture)
{
    QList<int> drawn;
    for (const HotSpotLabel *label : children<HotSpotLabel>(picture, "hotSpotLabel"))
        drawn.append(label->slot());
    // The child search returns the labels in the order of the widget tree. Sorting lets a test
    // compare the result with a plain list of slots.
    std::sort(drawn.begin(), drawn.end());
    return drawn;
}

/// The device page with the assignment panel over the cabled mouse, toasts shown in its window.
struct Fixture
{
    // The order matters: the table goes into the mouse before the page opens, so that the panel
    // starts from it, and the frames are cleared last, so that the traffic of opening is not taken
    // for a test's own. An empty `mouseTable` leaves the mouse as the simulation made it.
    explicit Fixture(const QString &language = {}, const QByteArray &mouseTable = {})
        : pages(SimulatedBackend::Mode::Cable, buttonPanels(), language)
    {
        if (!mouseTable.isEmpty())
            mouse()->setButtonTable(mouseTable);
        // Kept as a flag for the test to check first: a QVERIFY here would return from the
        // constructor alone and the test would run on.
        opened = pages.openDevice() != nullptr;
        if (AssignmentPanel *shown = panel())
            shown->resize(1200, 760);
        mouse()->clearFrames();
    }

    SimulatedMouse *mouse() const { return pages.backend.cable(); }
    StateStore *store() const { return pages.store(); }
    AssignmentPanel *panel() const { return pages.panel<AssignmentPanel>(TabKey::MouseKey); }
    MousePicture *picture() const { return child<MousePicture>(panel(), "mousePicture"); }
    QPushButton *resetAllButton() const { return child<QPushButton>(panel(), "resetAllButton"); }
    /// The assignment box; null while no slot is selected.
    AssignmentBox *box() const
    {
        return panel()->findChild<AssignmentBox *>(QStringLiteral("assignmentBox"));
    }
    // Needs a selected slot, since box() is null without one.
    KeyListTab *list(KeyListTab::Kind kind) const { return listIn(box(), kind); }
    /// The four bytes of slot `slot` in the mouse's own memory.
    QByteArray slotBytes(int slot) const { return mouse()->buttonTable().mid(4 * slot, 4); }
    // One entry for each write command the mouse received since the frames were cleared, so the
    // size tells whether an action wrote once, twice or not at all.
    QList<int> tableWrites() const
    {
        QList<int> writes;
        for (int command : mouse()->receivedCommands())
            if (command == ButtonSlots::WriteCommand)
                writes.append(command);
        return writes;
    }
    // Tests compare the whole list, so an extra or repeated toast fails them as well as a missing
    // one.
    QStringList toastTexts() const
    {
        QStringList texts;
        for (Toast *toast : toasts.toasts())
            texts.append(toast->text());
        return texts;
    }

    // Must stay declared before `toasts`, which is bound to a member of it; members are
    // initialised in the order of declaration.
    PageFixture pages;
    ToastOverlay &toasts = pages.toasts;
    bool opened = false;
};

// Takes ints so that callers need no casts, and keeps zero bytes, at which a plain string literal
// would end: bytes({16, 1, 29, 0}) is the four bytes 10 01 1d 00.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values)
        out.append(char(value));
    return out;
}

/// The factory table with slot `slot` holding `action` instead.
QByteArray tableWith(int slot, const QByteArray &action)
{
    // Slot 6, for example, covers bytes 24 to 27. `action` must be four bytes long, or the slots
    // behind it would shift.
    QByteArray table = SimulatedMouse::factoryButtonTable();
    table.replace(4 * slot, 4, action);
    return table;
}

} // namespace

// Each test builds its own Fixture, acts through the widgets, the store or dropOnSlot(), and then
// compares the mouse's memory with what the store, the labels and the toasts say. What arrives
// only after an exchange with the mouse is awaited with QTRY_COMPARE, which keeps the event loop
// running; the plain comparisons behind it rely on that wait.
class TestAssignmentPanel : public QObject
{
    Q_OBJECT
private slots:
    void leftButtonRefuses_data();
    void leftButtonRefuses();
    void dropAssignsTheSlotDroppedOn();
    void unreadableDropChangesNothing_data();
    void unreadableDropChangesNothing();
    void systemEntryStoresTranslatedText_data();
    void systemEntryStoresTranslatedText();
    void resetAllGreyedWhileEveryoneIsFactory();
    void resetAllAsksThenRestoresEverySlot();
    void resetAllDialogAnswers_data();
    void resetAllDialogAnswers();
    void restoreDefaultsOfOneSlot();
    void boxOpensAfreshOnEachSelection();
    void keyboardWalksHotSpotsAndLists();
};

void TestAssignmentPanel::leftButtonRefuses_data()
{
    QTest::addColumn<bool>("byDrop");
    QTest::newRow("click") << false;
    QTest::newRow("drop") << true;
}

// Both ways of assigning must end alike: one toast, no write, and the old action in the mouse as
// well as in the store.
void TestAssignmentPanel::leftButtonRefuses()
{
    QFETCH(bool, byDrop);
    Fixture f;
    QVERIFY(f.opened);
    if (byDrop) {
        // Another slot is selected, so the refusal has to come from the slot dropped on and not
        // from the selection.
        f.store()->setSelKeyIndex(1);
        // No drag takes over the data in this test, so the test owns and frees it.
        const auto data = std::unique_ptr<QMimeData>(
            makeKeyCodeMimeData({QStringLiteral("Ctrl + Z"), {16, 1, 29, 0}}));
        f.panel()->dropOnSlot(0, *data);
    } else {
        // Selecting the left button is allowed and opens the box; the refusal comes when an entry
        // is clicked.
        QTest::mouseClick(f.picture()->hotSpot(0), Qt::LeftButton);
        QCOMPARE(f.store()->selKeyIndex(), 0);
        f.list(KeyListTab::Kind::System)->entryNamed(QStringLiteral("middleButton"))->click();
    }
    QCOMPARE(f.toastTexts(), QStringList{QStringLiteral("Left button modification not allowed")});
    QVERIFY(f.tableWrites().isEmpty());
    QCOMPARE(f.slotBytes(0), bytes({32, 1, 0, 0}));
    QCOMPARE(f.store()->mouseKeys().at(0).action(), (ButtonAction{32, 1, 0, 0}));
}

// Slot 1 is selected while the drop goes to slot 4. Only slot 4 may change; slot 1 keeps its
// action and stays selected.
void TestAssignmentPanel::dropAssignsTheSlotDroppedOn()
{
    Fixture f;
    QVERIFY(f.opened);
    QTest::mouseClick(f.picture()->hotSpot(1), Qt::LeftButton);
    KeyEntryButton *undo =
        f.list(KeyListTab::Kind::Command)->entryNamed(QStringLiteral("Ctrl + Z"));
    QVERIFY(undo);
    // The data a drag of the Instruction tab's entry carries.
    const auto data = std::unique_ptr<QMimeData>(makeKeyCodeMimeData(undo->payload()));
    f.panel()->dropOnSlot(4, *data);

    // Waits until the write has reached the mouse, so that the count on the next line is taken
    // after it.
    QTRY_COMPARE(f.slotBytes(4), bytes({16, 1, 29, 0}));
    QCOMPARE(f.tableWrites().size(), 1);
    QCOMPARE(f.slotBytes(1), bytes({32, 2, 0, 0}));
    QCOMPARE(f.store()->selKeyIndex(), 1);
    QCOMPARE(f.store()->mouseKeys().at(4).keyName, QStringLiteral("Ctrl + Z"));
    // Awaited on its own, because the toast need not be there at the moment the mouse's memory
    // changes.
    QTRY_COMPARE(f.toastTexts(), QStringList{QStringLiteral("Have set: Ctrl + Z")});
    QCOMPARE(f.picture()->hotSpot(4)->text(), QStringLiteral("Ctrl + Z"));
    // A drop highlights nothing in the lists.
    QCOMPARE(f.list(KeyListTab::Kind::Command)->highlighted(), nullptr);
}

// The rows fail at different stages: the wrong format name, text that does not parse, JSON that is
// an array, and a number out of range. In the last one 260 cut to a byte would be 4, which would
// pass for the valid action {16, 0, 4, 0}, so the value has to be rejected and not truncated.
void TestAssignmentPanel::unreadableDropChangesNothing_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("no keyCode item")
        << QStringLiteral("text/plain") << QByteArray(R"({"type":16,"code1":0,"code2":4})");
    QTest::newRow("not JSON") << QStringLiteral("keyCode") << QByteArray("{type:16");
    QTest::newRow("no object") << QStringLiteral("keyCode") << QByteArray("[16,0,4,0]");
    QTest::newRow("value past a byte")
        << QStringLiteral("keyCode")
        << QByteArray(R"({"type":16,"keyName":"A","code1":0,"code2":260,"code3":0})");
}

void TestAssignmentPanel::unreadableDropChangesNothing()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, text);
    Fixture f;
    QVERIFY(f.opened);
    QMimeData data;
    data.setData(format, text);
    // Slot 3 does accept assignments, so what is tested here is the data and not the left button's
    // refusal. Nothing is shown to the user either.
    f.panel()->dropOnSlot(3, data);
    QVERIFY(f.toastTexts().isEmpty());
    QVERIFY(f.tableWrites().isEmpty());
    QCOMPARE(f.store()->mouseKeys().at(3).action(), (ButtonAction{32, 8, 0, 0}));
}

void TestAssignmentPanel::systemEntryStoresTranslatedText_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("en_US");
    QTest::newRow("Turkish") << QStringLiteral("tr_TR");
}

void TestAssignmentPanel::systemEntryStoresTranslatedText()
{
    QFETCH(QString, language);
    Fixture f(language);
    QVERIFY(f.opened);
    LanguageService *texts = f.pages.document()->language();
    const QString copy = texts->t(QStringLiteral("copy"));
    // A key without a text shows as the key itself, so this makes sure that the table was loaded
    // before its text is used as the expected value.
    QVERIFY(copy != QStringLiteral("copy"));

    f.store()->setSelKeyIndex(2);
    KeyListTab *system = f.list(KeyListTab::Kind::System);
    // Found by message key and not by caption, so the same lookup works in both languages.
    KeyEntryButton *entry = system->entryNamed(QStringLiteral("copy"));
    QCOMPARE(entry->text(), copy);
    // Enter on the focused entry must assign just as a click does.
    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_Return);

    QTRY_COMPARE(f.slotBytes(2), bytes({16, 1, 6, 0}));
    QCOMPARE(f.store()->mouseKeys().at(2).keyName, copy);
    // Unlike a drop, choosing an entry in the list highlights it.
    QTRY_COMPARE(system->highlighted(), entry);
    QTRY_COMPARE(f.toastTexts(),
                 QStringList{texts->t(QStringLiteral("haveSet")) + QStringLiteral(": ") + copy});
    // The stored label keeps the language it was set in.
    texts->setLanguage(language == QStringLiteral("en_US") ? QStringLiteral("tr_TR")
                                                           : QStringLiteral("en_US"));
    QCOMPARE(f.store()->mouseKeys().at(2).keyName, copy);
    QCOMPARE(f.picture()->hotSpot(2)->text(), copy);
}

void TestAssignmentPanel::resetAllGreyedWhileEveryoneIsFactory()
{
    Fixture factory;
    QVERIFY(factory.opened);
    QVERIFY(!factory.resetAllButton()->isEnabled());
    for (int slot : drawnSlots(factory.picture())) {
        // With the slot at its factory action the offer must not open the popup. isHidden() reads
        // the popup's own state; isVisible() would also be false merely because a parent is not
        // shown.
        factory.picture()->offerRestore(slot);
        QVERIFY(child<QFrame>(factory.picture(), "restorePopup")->isHidden());
    }
    // Slots 5, 6 and 7 have no label. The check also proves that the loop above did not run over
    // an empty list.
    QCOMPARE(drawnSlots(factory.picture()), (QList<int>{0, 1, 2, 3, 4, 8, 9}));

    // A slot without a hot spot that is not at its factory action still counts.
    Fixture wheel({}, tableWith(6, bytes({33, 56, 3, 0})));
    QVERIFY(wheel.opened);
    QVERIFY(!wheel.picture()->hotSpot(6));
    QVERIFY(wheel.resetAllButton()->isEnabled());
}

// The changed slot 6 has no label in the picture, so comparing the whole table shows that the
// reset covers more than the slots one can see. "No" must leave both the mouse and the selection
// as they were.
void TestAssignmentPanel::resetAllAsksThenRestoresEverySlot()
{
    Fixture f({}, tableWith(6, bytes({16, 0, 4, 0})));
    QVERIFY(f.opened);
    f.store()->setSelKeyIndex(3);
    // The queued answer is given to the next question in place of a dialog, so it has to be set
    // before the click.
    f.pages.dialogs()->queueConfirm(false);
    f.resetAllButton()->click();
    QCOMPARE(f.pages.dialogs()->confirmsAsked().size(), 1);
    QCOMPARE(f.pages.dialogs()->confirmsAsked().at(0).confirmLabel, QStringLiteral("Reset"));
    QVERIFY(f.tableWrites().isEmpty());
    QCOMPARE(f.store()->selKeyIndex(), 3);

    f.pages.dialogs()->queueConfirm(true);
    f.resetAllButton()->click();
    QTRY_COMPARE(f.mouse()->buttonTable(), SimulatedMouse::factoryButtonTable());
    // The reset also clears the selection, which closes the box.
    QCOMPARE(f.store()->selKeyIndex(), -1);
    QVERIFY(!f.box());
    QTRY_VERIFY(!f.resetAllButton()->isEnabled());
}

void TestAssignmentPanel::resetAllDialogAnswers_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("reset") << "en_US"
                           << "reset" << true;
    QTest::newRow("cancel") << "en_US"
                            << "cancel" << false;
    QTest::newRow("cross") << "en_US"
                           << "cross" << false;
    QTest::newRow("escape") << "en_US"
                            << "escape" << false;
    // Enter goes to whatever has the focus when the dialog opens, and this must not be the button
    // that resets.
    QTest::newRow("enter keeps everything") << "en_US"
                                            << "enter" << false;
    QTest::newRow("Turkish reset") << "tr_TR"
                                   << "reset" << true;
}

// The panel's question is first answered "no" from the queue, just to get hold of its request. The
// dialog is then built from that request and operated by hand, so its result is checked apart from
// what the panel does with it.
void TestAssignmentPanel::resetAllDialogAnswers()
{
    QFETCH(QString, language);
    QFETCH(QString, answer);
    QFETCH(bool, accepted);
    Fixture f(language, tableWith(6, bytes({16, 0, 4, 0})));
    QVERIFY(f.opened);
    f.pages.dialogs()->queueConfirm(false);
    f.resetAllButton()->click();
    QCOMPARE(f.pages.dialogs()->confirmsAsked().size(), 1);
    // The dialog the question shows when nothing is queued.
    const ConfirmRequest request = f.pages.dialogs()->confirmsAsked().at(0);
    QVERIFY(request.dialog);
    // Declared after the fixture and therefore destroyed before it, while the panel handed to the
    // dialog still exists.
    const std::unique_ptr<QDialog> shown(request.dialog(f.panel()));
    auto *dialog = qobject_cast<ResetKeysDialog *>(shown.get());
    QVERIFY(dialog);
    QCOMPARE(dialog->size(), QSize(400, 300));
    LanguageService *texts = f.pages.document()->language();
    QCOMPARE(dialog->windowTitle(), texts->t(QStringLiteral("tips")));
    QCOMPARE(child<QLabel>(dialog, "resetKeysText")->text(),
             texts->t(QStringLiteral("restAllDefaultComfirm")));
    QCOMPARE(child<QPushButton>(dialog, "resetKeysConfirm")->text(),
             texts->t(QStringLiteral("reset")));
    QCOMPARE(child<QPushButton>(dialog, "resetKeysCancel")->text(),
             texts->t(QStringLiteral("cancel")));

    // open() returns at once; exec() would block here until the dialog closed, and the input below
    // would never be sent.
    dialog->open();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    if (answer == QLatin1String("reset"))
        QTest::mouseClick(child<QPushButton>(dialog, "resetKeysConfirm"), Qt::LeftButton);
    else if (answer == QLatin1String("cancel"))
        QTest::mouseClick(child<QPushButton>(dialog, "resetKeysCancel"), Qt::LeftButton);
    else if (answer == QLatin1String("cross"))
        QTest::mouseClick(child<QToolButton>(dialog, "resetKeysClose"), Qt::LeftButton);
    else if (answer == QLatin1String("escape"))
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    // Compared as a bool so that one line serves both outcomes: "reset" must accept, and the other
    // answers must close the dialog without accepting.
    QCOMPARE(dialog->result() == QDialog::Accepted, accepted);
    QVERIFY(f.tableWrites().isEmpty()); // the panel was answered "no" above
}

// Goes through the popup once in full: it opens for the changed slot 2, its button writes the
// factory action back, and afterwards the same offer opens nothing.
void TestAssignmentPanel::restoreDefaultsOfOneSlot()
{
    Fixture f({}, tableWith(2, bytes({16, 0, 4, 0})));
    QVERIFY(f.opened);
    MousePicture *picture = f.picture();
    QCOMPARE(picture->hotSpot(2)->text(), QStringLiteral("A"));
    f.store()->setSelKeyIndex(2);
    QVERIFY(f.box());
    picture->offerRestore(2);
    QVERIFY(!child<QFrame>(picture, "restorePopup")->isHidden());
    QCOMPARE(child<QPushButton>(picture, "restoreDefaultButton")->text(),
             QStringLiteral("Restore defaults"));

    child<QPushButton>(picture, "restoreDefaultButton")->click();
    // The popup and the box close at once, without waiting for the write that is awaited below.
    QVERIFY(child<QFrame>(picture, "restorePopup")->isHidden());
    QCOMPARE(f.store()->selKeyIndex(), -1);
    QVERIFY(!f.box());
    QTRY_COMPARE(f.slotBytes(2), bytes({32, 4, 0, 0}));
    QCOMPARE(f.tableWrites().size(), 1);
    // A restored slot stores the message key, and the picture shows its translation. This differs
    // from an assignment, where the translated text itself is stored.
    QCOMPARE(f.store()->mouseKeys().at(2).keyName, QStringLiteral("middleButton"));
    QCOMPARE(picture->hotSpot(2)->text(), QStringLiteral("Middle Button"));
    picture->offerRestore(2);
    QVERIFY(child<QFrame>(picture, "restorePopup")->isHidden());
}

void TestAssignmentPanel::boxOpensAfreshOnEachSelection()
{
    Fixture f;
    QVERIFY(f.opened);
    QVERIFY(!f.box());
    f.store()->setSelKeyIndex(1);
    AssignmentBox *box = f.box();
    QVERIFY(box);
    QCOMPARE(child<QTabWidget>(box, "assignmentTabs")->count(), 4);
    QCOMPARE(child<QTabWidget>(box, "assignmentTabs")->tabText(2), QStringLiteral("Instruction"));
    KeyListTab *keyboard = listIn(box, KeyListTab::Kind::Keyboard);
    // The folded group and the changed tab are marks left on this box; whether they are still
    // there later tells a kept box from a fresh one.
    groupHeader(keyboard, 0)->click();
    QVERIFY(!keyboard->isGroupUnfolded(0));
    child<QTabWidget>(box, "assignmentTabs")->setCurrentIndex(1);

    // Another label keeps the box as it is; a reset and a new selection open a fresh one.
    f.store()->setSelKeyIndex(4);
    QCOMPARE(f.box(), box);
    QVERIFY(f.picture()->hotSpot(4)->isSelected());
    QVERIFY(!f.picture()->hotSpot(1)->isSelected());
    // From here on `box` and `keyboard` may point to deleted widgets and must not be used. The
    // fresh box is recognised by its first tab and unfolded group, not by its address, which could
    // be reused.
    f.store()->setSelKeyIndex(-1);
    f.store()->setSelKeyIndex(4);
    QVERIFY(f.box());
    QCOMPARE(child<QTabWidget>(f.box(), "assignmentTabs")->currentIndex(), 0);
    QVERIFY(f.list(KeyListTab::Kind::Keyboard)->isGroupUnfolded(0));
}

void TestAssignmentPanel::keyboardWalksHotSpotsAndLists()
{
    Fixture f;
    QVERIFY(f.opened);
    // hasFocus() is true only inside the active window, so the focus checks below need the
    // activation to have finished.
    f.pages.host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.pages.host));
    MousePicture *picture = f.picture();
    // The arrows walk the labels from the top of the picture down: right, left, middle, ...
    picture->hotSpot(0)->setFocus();
    QTest::keyClick(picture->hotSpot(0), Qt::Key_Down);
    QVERIFY(picture->hotSpot(2)->hasFocus());
    QTest::keyClick(picture->hotSpot(2), Qt::Key_Up);
    // From the left button's label one step up leads to slot 1, the right button, and one step
    // down led to slot 2, the middle one.
    QTest::keyClick(picture->hotSpot(0), Qt::Key_Up);
    QVERIFY(picture->hotSpot(1)->hasFocus());
    QTest::keyClick(picture->hotSpot(1), Qt::Key_Return);
    QCOMPARE(f.store()->selKeyIndex(), 1);

    // In a list they go from a group's header to its entries; Enter assigns.
    KeyListTab *system = f.list(KeyListTab::Kind::System);
    groupHeader(system, 0)->setFocus();
    QTest::keyClick(groupHeader(system, 0), Qt::Key_Down);
    KeyEntryButton *left = system->entry(0, 0);
    QVERIFY(left->hasFocus());
    QTest::keyClick(left, Qt::Key_Right);
    QVERIFY(system->entry(0, 1)->hasFocus());
    // Key_Enter is the keypad's key, while the label above was chosen with Key_Return; both have
    // to work.
    QTest::keyClick(system->entry(0, 1), Qt::Key_Enter);
    QTRY_COMPARE(f.toastTexts(), QStringList{QStringLiteral("Have set: Right Button")});
    // Slot 1 is the right button's own slot, and assigning "Right Button" to it still sends
    // exactly one write.
    QCOMPARE(f.tableWrites().size(), 1);
}

// The panel consists of widgets, so the test needs the full QApplication that this macro creates.
QTEST_MAIN(TestAssignmentPanel)
#include "test_assignment_panel.moc"
