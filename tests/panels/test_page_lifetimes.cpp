// SPDX-License-Identifier: GPL-3.0-or-later
// The window's questions and the mouse going away: every dialog, question and menu of the
// window, open when the mouse is removed and answered after it; the keyboard while a view
// covers the device page; the update's outcome on the page where the user lands; toasts that
// let clicks through; the focus after a macro is deleted.

#include "buttons/macro.h"
#include "device/device_link.h"
#include "device/device_monitor.h"
#include "i18n/language_service.h"
#include "panels/buttons/assignment_panel.h"
#include "panels/macros/macro_editor.h"
#include "panels/macros/macro_list_row.h"
#include "panels/macros/macro_tab.h"
#include "panels/others/others_card.h"
#include "panels/others/others_tab.h"
#include "panels/others/reset_dialog.h"
#include "panels/others/update_dialog.h"
#include "panels/panels.h"
#include "panels/profiles/profile_row.h"
#include "sim/simulated_updater.h"
#include "state/state_store.h"
#include "tests/support/find_child.h"
#include "tests/support/page_fixture.h"
#include "ui/primary_button.h"
#include "ui/tab_frame.h"
#include "ui/toast.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>

using namespace zt;
using namespace zt::test;
using namespace std::chrono_literals;
using Mode = SimulatedBackend::Mode;

namespace {

DevicePanels windowPanels()
{
    DevicePanels panels;
    // Set after registerPanels, so that this factory is the one that stands for the tab; the other
    // panels stay as registered.
    registerPanels(panels);
    // Short waits for the mouse's return after an update.
    panels.setTabPanel(TabKey::MouseSetting, [](const PanelContext &context) -> QWidget * {
        return new OthersTab(context, FirmwareUpdateTimeouts{300ms, 600ms, 5s});
    });
    return panels;
}

/// The window over a cabled mouse with an older firmware and its updater, every panel, file
/// dialogs shown until answered, a second configuration and a stored macro.
struct Window
{
    // Members are built in the order they are declared: the fixture has to come first, because the
    // updater is made from its cabled mouse.
    PageFixture pages{Mode::Cable, windowPanels()};
    SimulatedUpdater *updater = new SimulatedUpdater(pages.backend.cable());
    // Keeps kind and text of every toast from the start, so a test can still read the first one
    // after it has left the screen.
    QList<QPair<ToastKind, QString>> shown;

    Window()
    {
        // The version is set before open() connects the page, so the page meets the mouse with the
        // older firmware already on it.
        pages.backend.cable()->setFirmwareVersion(QStringLiteral("3.1.9"));
        pages.bridge.showsDialogs = true;
        QObject::connect(&pages.toasts, &ToastOverlay::toastShown, &pages.toasts,
                         [this](Toast *toast) {
                             shown.append({toast->kind(), toast->text()});
                         });
    }
    SimulatedMouse *mouse() const { return pages.backend.cable(); }
    // Opens the device page and fills in what the questions need: position 1 for rename, delete
    // and export, and macro 0 for the editor. What is already there is kept. Returns null if the
    // page does not open or the macro is not saved, so callers check the result before going on.
    DevicePage *open()
    {
        if (!pages.openDevice())
            return nullptr;
        StateStore *store = pages.store();
        if (store->profile()->profiles().size() < 2)
            store->createProfile(QStringLiteral("Second"));
        if (store->macro()->macroList().isEmpty()) {
            Macro macro;
            macro.name = QStringLiteral("Stored");
            macro.type = MacroLoopMode::Repeat;
            macro.actions = {MacroAction::key(QStringLiteral("KeyA"), true),
                             MacroAction::key(QStringLiteral("KeyA"), false)};
            // Waits for the save to end, so that no write of the setup is still under way when a
            // test takes its first written().
            auto saving = store->saveMacros(0, {macro});
            if (!QCoro::waitFor(saving).ok())
                return nullptr;
        }
        return pages.device();
    }
    /// What a change would have written: the store's file and the mouse's memory.
    QList<QByteArray> written() const
    {
        // An unreadable file counts as empty bytes. The number of bridge writes is part of the
        // list, so a write that leaves the contents as they were still makes two results differ.
        QFile file(pages.storage.filePath());
        const QByteArray stored = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return {stored, mouse()->settingsMemory(), mouse()->buttonTable(), mouse()->macroMemory(),
                QByteArray::number(pages.bridge.writes.size())};
    }
    QString t(const char *key) const
    {
        return pages.document()->language()->t(QString::fromLatin1(key));
    }
};

/// The windows of the program shown now, but the page host's.
QList<QWidget *> windowsShown(const Window &window)
{
    // Dialogs and menus are windows of their own even when they have a parent, so a question left
    // open shows up here while the page host is left out.
    QList<QWidget *> shown;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != &window.pages.host)
            shown.append(top);
    return shown;
}

// The first visible T below `page` at any depth, or null. Hidden ones are passed over, so a dialog
// that exists but is not open does not count as shown. Without a name any T will do.
template <class T> T *shownOver(const QWidget *page, const char *name = nullptr)
{
    for (T *widget : page->findChildren<T *>())
        if (widget->isVisible() && (!name || widget->objectName() == QLatin1String(name)))
            return widget;
    return nullptr;
}

// Positions follow the order in which findChildren meets the rows. A position past the end gives
// null.
ProfileRow *rowAt(const DevicePage *page, int position)
{
    const QList<ProfileRow *> rows = page->findChildren<ProfileRow *>();
    return position < rows.size() ? rows.at(position) : nullptr;
}

/// The macro tab of the assignment box, which a selected button opens, shown.
MacroTab *macroTab(const DevicePage *page)
{
    // The box that holds the tab needs a chosen button. Button 2 is taken only when none is
    // chosen, so a second call leaves the selection alone.
    if (page->store()->selKeyIndex() < 0)
        page->store()->setSelKeyIndex(2);
    MacroTab *tab = page->findChildren<MacroTab *>().value(0);
    // Focus and clicks need the tab to be the visible one. Both lookups may come back null, in
    // which case the caller gets what was found, possibly null.
    if (auto *tabs = page->findChild<QTabWidget *>(); tabs && tab)
        tabs->setCurrentWidget(tab);
    return tab;
}

/// The wizard of a new macro at its editing step.
MacroEditor *wizardAtEditing(const DevicePage *page)
{
    // Walks the steps before the editing one as a user would: a name confirmed with Return, then a
    // click on the first loop mode.
    MacroEditor *view = macroTab(page)->openWizard();
    auto *name = child<QLineEdit>(view, "macroNameStepField");
    name->setText(QStringLiteral("Late"));
    QTest::keyClick(name, Qt::Key_Return);
    children<QPushButton>(view, "macroModeCard").first()->click();
    return view;
}

PrimaryButton *othersButton(const DevicePage *page, const char *card)
{
    // The cards share one class and one button name, so they are told apart by their "card"
    // property, such as "reset" or "version".
    for (OthersCard *found : page->findChildren<OthersCard *>())
        if (found->property("card").toString() == QLatin1String(card))
            return child<PrimaryButton>(found, "othersCardButton");
    return nullptr;
}

/// Opens one question of the window and yields it; `answer` then says yes to it.
struct Question
{
    // `open` must return while its question is still on screen, so that the test can remove the
    // mouse underneath it. Null means that it did not appear, which fails the test. `answer` gets
    // the same widget later and may be called twice.
    std::function<QWidget *(Window &)> open;
    std::function<void(QWidget *)> answer;
    bool onHome = false; ///< asked on the home page, which the mouse's removal leaves alone
};

void clickChild(QWidget *dialog, const char *name)
{
    // click() goes through the button's own handling, so a disabled button stays silent, as it
    // would under the pointer.
    child<QAbstractButton>(dialog, name)->click();
}

void accept(QWidget *dialog)
{
    // accept() is a slot of QDialog, so it can be called by name on a plain QWidget, and the
    // function fits the `answer` member without a cast.
    QMetaObject::invokeMethod(dialog, "accept");
}

QMap<QString, Question> questions()
{
    // Keyed by the name of the data row: the data function lists the keys and the test looks its
    // entry up again, so a question added here is tested without further changes.
    QMap<QString, Question> all;
    all[QStringLiteral("create")] = {
        [](Window &w) -> QWidget * {
            child<QPushButton>(w.pages.device(), "createConfigButton")->click();
            return shownOver<QDialog>(w.pages.device());
        },
        [](QWidget *dialog) {
            child<QLineEdit>(dialog, "profileNameField")->setText(QStringLiteral("Late"));
            clickChild(dialog, "profileDialogOk");
        }};
    all[QStringLiteral("rename")] = {
        [](Window &w) -> QWidget * {
            // Emits the row's own signal, which skips the row's menu and asks for position 1, the
            // configuration that open() makes sure of.
            emit rowAt(w.pages.device(), 1)->renameRequested(1);
            return shownOver<QDialog>(w.pages.device());
        },
        [](QWidget *dialog) {
            child<QLineEdit>(dialog, "profileNameField")->setText(QStringLiteral("Late"));
            clickChild(dialog, "profileDialogOk");
        }};
    all[QStringLiteral("delete")] = {[](Window &w) -> QWidget * {
                                         emit rowAt(w.pages.device(), 1)->deleteRequested(1);
                                         return shownOver<QDialog>(w.pages.device());
                                     },
                                     [](QWidget *dialog) {
                                         clickChild(dialog, "profileDeleteConfirm");
                                     }};
    all[QStringLiteral("import")] = {
        [](Window &w) -> QWidget * {
            child<QPushButton>(w.pages.device(), "importConfigButton")->click();
            // Looked up by name, as file dialogs stay open until answered with showsDialogs set.
            // The path that accepting yields is queued by the test before the dialog opens.
            return shownOver<QDialog>(w.pages.device(), "fileDialog");
        },
        accept};
    all[QStringLiteral("export")] = {[](Window &w) -> QWidget * {
                                         emit rowAt(w.pages.device(), 1)->exportRequested(1);
                                         return shownOver<QDialog>(w.pages.device(), "fileDialog");
                                     },
                                     accept};
    all[QStringLiteral("reset keys")] = {
        [](Window &w) -> QWidget * {
            w.pages.device()->findChild<AssignmentPanel *>()->resetAll();
            return shownOver<QDialog>(w.pages.device());
        },
        accept};
    all[QStringLiteral("restore factory settings")] = {
        [](Window &w) -> QWidget * {
            othersButton(w.pages.device(), "reset")->click();
            return shownOver<ResetDialog>(w.pages.device());
        },
        [](QWidget *dialog) {
            static_cast<ResetDialog *>(dialog)->restoreButton()->click();
        }};
    all[QStringLiteral("update confirm")] = {
        [](Window &w) -> QWidget * {
            othersButton(w.pages.device(), "version")->click();
            return shownOver<UpdateDialog>(w.pages.device());
        },
        [](QWidget *dialog) {
            static_cast<UpdateDialog *>(dialog)->confirmButton()->click();
        }};
    all[QStringLiteral("update running")] = {
        [](Window &w) -> QWidget * {
            othersButton(w.pages.device(), "version")->click();
            auto *dialog = shownOver<UpdateDialog>(w.pages.device());
            dialog->confirmButton()->click();
            // Removed while the image goes out.
            if (!QTest::qWaitFor([&] { return w.updater->blocksTaken() >= 2; }))
                return nullptr;
            return dialog;
        },
        [](QWidget *dialog) {
            // A running update has no yes left to give, so the answer here is Escape, the key a
            // user would try.
            QTest::keyClick(dialog, Qt::Key_Escape);
        }};
    all[QStringLiteral("macro exit")] = {[](Window &w) -> QWidget * {
                                             MacroEditor *view = wizardAtEditing(w.pages.device());
                                             view->exit();
                                             // The question belongs to the editor and not to the
                                             // page, so it is searched for below the view.
                                             return shownOver<QDialog>(view);
                                         },
                                         [](QWidget *dialog) {
                                             clickChild(dialog, "choice0");
                                         }};
    all[QStringLiteral("macro reset")] = {[](Window &w) -> QWidget * {
                                              MacroEditor *view =
                                                  macroTab(w.pages.device())->openEditor(0);
                                              child<QPushButton>(view, "macroResetButton")->click();
                                              // This question is a QFrame inside the editor, not a
                                              // dialog, hence the different type and the name to
                                              // tell it from other frames.
                                              return shownOver<QFrame>(view, "macroResetPopup");
                                          },
                                          [](QWidget *popup) {
                                              clickChild(popup, "macroResetConfirm");
                                          }};
    all[QStringLiteral("language menu")] = {
        [](Window &w) -> QWidget * {
            child<QPushButton>(w.pages.home(), "languageButton")->click();
            return shownOver<QMenu>(w.pages.home(), "languageMenu");
        },
        [](QWidget *menu) {
            // Picks the first language that is not the current one, since the test expects the
            // language to have changed. It stops after one, so that the menu is answered once.
            for (QAction *action : static_cast<QMenu *>(menu)->actions())
                if (!action->isChecked()) {
                    action->trigger();
                    return;
                }
        },
        true};
    return all;
}

/// The names of the stored macros.
QStringList macroNames(const StateStore *store)
{
    QStringList names;
    for (const Macro &macro : store->macro()->macroList())
        names.append(macro.name);
    return names;
}

/// A visible toast of `kind` whose text starts with `text`.
bool toastShown(const ToastOverlay &toasts, ToastKind kind, const QString &text)
{
    // Matches the beginning of the text, so a toast that adds details after the translated
    // sentence still counts. Kind and visibility must fit as well.
    const QList<Toast *> shown = toasts.toasts();
    return std::any_of(shown.cbegin(), shown.cend(), [&](const Toast *toast) {
        return toast->isVisible() && toast->kind() == kind && toast->text().startsWith(text);
    });
}

} // namespace

class TestPageLifetimes : public QObject
{
    Q_OBJECT
private slots:
    void questionOpenAsTheMouseGoes_data()
    {
        QTest::addColumn<QString>("question");
        for (const QString &name : questions().keys())
            QTest::newRow(qPrintable(name)) << name;
    }
    void questionOpenAsTheMouseGoes()
    {
        QFETCH(QString, question);
        const Question asked = questions().value(question);
        Window w;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("late.json"));
        QString language;
        if (asked.onHome) {
            QVERIFY(w.pages.openHome());
            // Remembered so that the end of the test can show that the home page's menu still
            // works.
            language = w.pages.document()->language()->language();
        } else {
            QVERIFY(w.open());
            // The file the import would read and the export would write.
            const QByteArray exported = w.pages.store()->exportProfile(1);
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(exported) == exported.size());
            out.close();
            // Both paths are queued for every device page question, though just the import and the
            // export use them; "out.json" does not exist yet.
            w.pages.bridge.queueOpenPath(file);
            w.pages.bridge.queueSavePath(dir.filePath(QStringLiteral("out.json")));
        }
        // A guarded pointer, because the question is destroyed along with the page. It turns null
        // by itself, and each later use checks it first.
        QPointer<QWidget> shown = asked.open(w);
        QVERIFY(shown && shown->isVisible());

        // The answer comes right after the removal, before the page is gone, and once more
        // after it: neither may reach the store or the mouse.
        QList<QByteArray> before;
        // The question is the context object, so the connection ends with it. The snapshot is
        // taken before the answer is given: whatever that answer wrote would then differ from
        // `before` at the end.
        QObject::connect(w.pages.document()->link()->monitor(), &DeviceMonitor::deviceRemoved,
                         shown, [&] {
                             before = w.written();
                             if (shown && shown->isVisible())
                                 asked.answer(shown);
                         });
        w.pages.backend.unplug(w.mouse());
        // written() has five entries even when all of them are blank, so a list that is not empty
        // means the removal was signalled.
        QTRY_VERIFY(!before.isEmpty());
        if (asked.onHome) {
            // The home page stays: its menu is answered as ever.
            if (shown && shown->isVisible())
                asked.answer(shown);
            QTRY_VERIFY(windowsShown(w).isEmpty());
            QVERIFY(w.pages.document()->language()->language() != language);
            return;
        }
        // The home page is back once the device page has been left. A question that outlived the
        // change is answered a second time, and then it has to be destroyed, not merely hidden.
        QTRY_VERIFY(w.pages.home());
        if (shown && shown->isVisible())
            asked.answer(shown);
        QTRY_VERIFY(!shown);
        QVERIFY(windowsShown(w).isEmpty());
        // Whatever was on its way when the mouse went has ended; nothing came after.
        QVERIFY(QTest::qWaitFor([&] { return w.pages.document()->link()->isIdle(); }));
        QCOMPARE(w.written(), before);
    }

    void coveredPageTakesNoKey_data()
    {
        QTest::addColumn<bool>("wizard");
        QTest::newRow("wizard") << true;
        QTest::newRow("editor") << false;
    }
    void coveredPageTakesNoKey()
    {
        QFETCH(bool, wizard);
        Window w;
        DevicePage *page = w.open();
        QVERIFY(page);
        w.pages.host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.pages.host));
        MacroTab *tab = macroTab(page);
        QVERIFY(tab);
        // The row stands for the macro that open() stored. It is both the starting focus for the
        // editor case and the target of the Delete key sent directly further down.
        auto *row = tab->findChild<MacroListRow *>();
        auto *create = child<QPushButton>(tab, "macroCreateButton");
        // Where the user was when the view came.
        QWidget *before = wizard ? static_cast<QWidget *>(create) : row;
        before->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), before);
        // Tab, macro names and written data are noted before the view opens; the keys pressed
        // below must leave all of them as they are.
        const TabKey shownTab = page->tabFrame()->currentKey();
        const QString storedTab = w.pages.store()->currentTab();
        const QStringList stored = macroNames(w.pages.store());
        const QList<QByteArray> written = w.written();

        QPointer<MacroEditor> view = wizard ? tab->openWizard() : tab->openEditor(0);
        QVERIFY(view);
        QWidget *frame = child<QWidget>(page, "deviceFrame");
        // True for the frame itself and anything inside it. No focus at all counts as outside,
        // which is allowed while the view covers the page.
        const auto inFrame = [frame] {
            const QWidget *focus = QApplication::focusWidget();
            return focus && (focus == frame || frame->isAncestorOf(focus));
        };
        QVERIFY(!inFrame());
        // The keys of the window go where the focus is, and Tab walks the whole window.
        const Qt::Key keys[] = {Qt::Key_Tab,   Qt::Key_Delete,  Qt::Key_Left,
                                Qt::Key_Right, Qt::Key_Up,      Qt::Key_Down,
                                Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Delete};
        // Six rounds of nine keys make 54 presses. Two Tabs against one Backtab move the start of
        // the rounds along, so Delete and the arrows are tried on different controls.
        for (int round = 0; round < 6; ++round) {
            for (Qt::Key key : keys) {
                QWidget *target = QApplication::focusWidget();
                // Without a focused widget the key goes to the view, since keyClick needs a
                // target.
                QTest::keyClick(target ? target : static_cast<QWidget *>(view), key);
                QVERIFY2(!inFrame(), qPrintable(QApplication::focusWidget()->objectName()));
            }
        }
        // Not even a key sent to the hidden row itself.
        QTest::keyClick(row, Qt::Key_Delete);
        // Right on a tab button could switch the page's tab, so it is sent straight to the current
        // one, past the focus.
        QTest::keyClick(page->tabFrame()->tabButton(shownTab), Qt::Key_Right);
        // Lets reactions that were only queued run, as a late deletion or tab change would
        // otherwise escape the comparisons.
        QCoreApplication::processEvents();
        QCOMPARE(macroNames(w.pages.store()), stored);
        QCOMPARE(w.written(), written);
        QCOMPARE(page->tabFrame()->currentKey(), shownTab);
        QCOMPARE(w.pages.store()->currentTab(), storedTab);

        // Left without a save: the page takes the keyboard back where it was.
        w.pages.dialogs()->queueChoice(1);
        view->exit();
        // The view has to be gone before the frame and the focus are looked at, as the page gets
        // both back when it closes.
        QTRY_VERIFY(!view);
        QVERIFY(frame->isEnabled());
        QCOMPARE(QApplication::focusWidget(), before);
    }

    void updateOutcomeOnTheLandingPage_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("success");
        QTest::newRow("done") << QStringList{} << true;
        QTest::newRow("back with the old version") << QStringList{"ota-keep-version"} << false;
        QTest::newRow("cable pulled while sending")
            << QStringList{"ota-unplug-at-block=4"} << false;
    }
    void updateOutcomeOnTheLandingPage()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, success);
        Window w;
        QMap<QString, QString> ota;
        // "ota-unplug-at-block=4" becomes that key with the value "4"; "ota-keep-version" has no
        // equals sign and gets an empty value.
        for (const QString &option : options)
            ota.insert(option.section(QLatin1Char('='), 0, 0), option.section(QLatin1Char('='), 1));
        // Set before the update is confirmed, so that the simulated run takes its course from
        // these options. The result is dereferenced at once, so the rows must hold options that
        // parse.
        w.updater->setOptions(*SimulatedUpdater::parseOptions(ota));
        QVERIFY(w.open());
        const QString text = w.t(success ? "firmwareUpdateSuccess" : "firmwareUpdateFail");
        othersButton(w.pages.device(), "version")->click();
        shownOver<UpdateDialog>(w.pages.device())->confirmButton()->click();
        // The wait is well above the 5 s, the longest of the timeouts that windowPanels() sets, so
        // that a failure reported late is still caught.
        QTRY_VERIFY_WITH_TIMEOUT(!w.shown.isEmpty(), 15000);
        QCOMPARE(w.shown.first().first, success ? ToastKind::Success : ToastKind::Error);
        // Read on the home page the user lands on, not cleared with the page it came from.
        QTRY_VERIFY(w.pages.home());
        QVERIFY(toastShown(w.pages.toasts, w.shown.first().first, text));
        // Checked again after the pending events: a clearing queued by the change of page would
        // run here and take the toast away.
        QCoreApplication::processEvents();
        QVERIFY(toastShown(w.pages.toasts, w.shown.first().first, text));
    }

    void focusStaysInTheMacroList_data()
    {
        QTest::addColumn<int>("macros");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("focused"); ///< the row that has it after; -1: the list itself
        // `focused` counts in the shortened list. With row 0 of three deleted, the former row 1 is
        // the new row 0; with row 2 deleted, row 1 is the last one left.
        QTest::newRow("first of three") << 3 << 0 << 0;
        QTest::newRow("last of three") << 3 << 2 << 1;
        QTest::newRow("the only one") << 1 << 0 << -1;
    }
    void focusStaysInTheMacroList()
    {
        QFETCH(int, macros);
        QFETCH(int, deleted);
        QFETCH(int, focused);
        Window w;
        DevicePage *page = w.open();
        QVERIFY(page);
        w.pages.host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.pages.host));
        StateStore *store = w.pages.store();
        // Starts from what open() stored. For three macros that means saving at 1 and 2, each a
        // copy of the first under its own name, and nothing is added when one is enough.
        for (int k = int(store->macro()->macroList().size()); k < macros; ++k) {
            Macro macro = store->macro()->macroList().first();
            macro.name = QStringLiteral("Macro %1").arg(k);
            auto saving = store->saveMacros(k, {macro});
            QVERIFY(QCoro::waitFor(saving).ok());
        }
        MacroTab *tab = macroTab(page);
        QList<MacroListRow *> rows = zt::test::children<MacroListRow>(tab, "macroListRow");
        // Also shows that the tab has followed the saves, so the row indices below match the macro
        // positions.
        QCOMPARE(rows.size(), macros);
        rows.at(deleted)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(rows.at(deleted), Qt::Key_Delete);
        QTRY_COMPARE(store->macro()->macroList().size(), macros - 1);
        QTRY_VERIFY(QApplication::focusWidget());
        // Rows removed with deleteLater() are still children until this event is handled. Without
        // it the new list could contain dead rows and shift the expected index.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rows = zt::test::children<MacroListRow>(tab, "macroListRow");
        // With no row left the list itself takes the focus, so the keyboard stays in the macro
        // list and does not drop to another part of the window.
        QWidget *expected = focused < 0 ? child<QWidget>(tab, "macroList") : rows.at(focused);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
};

QTEST_MAIN(TestPageLifetimes)
#include "test_page_lifetimes.moc"
