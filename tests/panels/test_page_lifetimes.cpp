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
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace zt;
using namespace zt::test;
using namespace std::chrono_literals;
using Mode = SimulatedBackend::Mode;

namespace {

DevicePanels windowPanels()
{
    DevicePanels panels;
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
    PageFixture pages{Mode::Cable, windowPanels()};
    SimulatedUpdater *updater = new SimulatedUpdater(pages.backend.cable());
    QList<QPair<ToastKind, QString>> shown;

    Window()
    {
        pages.backend.cable()->setFirmwareVersion(QStringLiteral("3.1.9"));
        pages.bridge.showsDialogs = true;
        QObject::connect(&pages.toasts, &ToastOverlay::toastShown, &pages.toasts,
                         [this](Toast *toast) {
                             shown.append({toast->kind(), toast->text()});
                         });
    }
    SimulatedMouse *mouse() const { return pages.backend.cable(); }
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
            auto saving = store->saveMacros(0, {macro});
            if (!QCoro::waitFor(saving).ok())
                return nullptr;
        }
        return pages.device();
    }
    /// What a change would have written: the store's file and the mouse's memory.
    QList<QByteArray> written() const
    {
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
    QList<QWidget *> shown;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != &window.pages.host)
            shown.append(top);
    return shown;
}

template <class T> T *shownOver(const QWidget *page, const char *name = nullptr)
{
    for (T *widget : page->findChildren<T *>())
        if (widget->isVisible() && (!name || widget->objectName() == QLatin1String(name)))
            return widget;
    return nullptr;
}

ProfileRow *rowAt(const DevicePage *page, int position)
{
    const QList<ProfileRow *> rows = page->findChildren<ProfileRow *>();
    return position < rows.size() ? rows.at(position) : nullptr;
}

/// The macro tab of the assignment box, which a selected button opens.
MacroTab *macroTab(const DevicePage *page)
{
    if (page->store()->selKeyIndex() < 0)
        page->store()->setSelKeyIndex(2);
    return page->findChildren<MacroTab *>().value(0);
}

/// The wizard of a new macro at its editing step.
MacroEditor *wizardAtEditing(const DevicePage *page)
{
    MacroEditor *view = macroTab(page)->openWizard();
    auto *name = child<QLineEdit>(view, "macroNameStepField");
    name->setText(QStringLiteral("Late"));
    QTest::keyClick(name, Qt::Key_Return);
    children<QPushButton>(view, "macroModeCard").first()->click();
    return view;
}

PrimaryButton *othersButton(const DevicePage *page, const char *card)
{
    for (OthersCard *found : page->findChildren<OthersCard *>())
        if (found->property("card").toString() == QLatin1String(card))
            return child<PrimaryButton>(found, "othersCardButton");
    return nullptr;
}

/// Opens one question of the window and yields it; `answer` then says yes to it.
struct Question
{
    std::function<QWidget *(Window &)> open;
    std::function<void(QWidget *)> answer;
    bool onHome = false; ///< asked on the home page, which the mouse's removal leaves alone
};

void clickChild(QWidget *dialog, const char *name)
{
    child<QAbstractButton>(dialog, name)->click();
}

void accept(QWidget *dialog)
{
    QMetaObject::invokeMethod(dialog, "accept");
}

QMap<QString, Question> questions()
{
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
            QTest::keyClick(dialog, Qt::Key_Escape);
        }};
    all[QStringLiteral("macro exit")] = {[](Window &w) -> QWidget * {
                                             MacroEditor *view = wizardAtEditing(w.pages.device());
                                             view->exit();
                                             return shownOver<QDialog>(view);
                                         },
                                         [](QWidget *dialog) {
                                             clickChild(dialog, "choice0");
                                         }};
    all[QStringLiteral("macro reset")] = {[](Window &w) -> QWidget * {
                                              MacroEditor *view =
                                                  macroTab(w.pages.device())->openEditor(0);
                                              child<QPushButton>(view, "macroResetButton")->click();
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
            for (QAction *action : static_cast<QMenu *>(menu)->actions())
                if (!action->isChecked()) {
                    action->trigger();
                    return;
                }
        },
        true};
    return all;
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
            language = w.pages.document()->language()->language();
        } else {
            QVERIFY(w.open());
            // The file the import would read and the export would write.
            const QByteArray exported = w.pages.store()->exportProfile(1);
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(exported) == exported.size());
            out.close();
            w.pages.bridge.queueOpenPath(file);
            w.pages.bridge.queueSavePath(dir.filePath(QStringLiteral("out.json")));
        }
        QPointer<QWidget> shown = asked.open(w);
        QVERIFY(shown && shown->isVisible());

        // The answer comes right after the removal, before the page is gone, and once more
        // after it: neither may reach the store or the mouse.
        QList<QByteArray> before;
        QObject::connect(w.pages.document()->link()->monitor(), &DeviceMonitor::deviceRemoved,
                         shown, [&] {
                             before = w.written();
                             if (shown && shown->isVisible())
                                 asked.answer(shown);
                         });
        w.pages.backend.unplug(w.mouse());
        QTRY_VERIFY(!before.isEmpty());
        if (asked.onHome) {
            // The home page stays: its menu is answered as ever.
            if (shown && shown->isVisible())
                asked.answer(shown);
            QTRY_VERIFY(windowsShown(w).isEmpty());
            QVERIFY(w.pages.document()->language()->language() != language);
            return;
        }
        QTRY_VERIFY(w.pages.home());
        if (shown && shown->isVisible())
            asked.answer(shown);
        QTRY_VERIFY(!shown);
        QVERIFY(windowsShown(w).isEmpty());
        // Whatever was on its way when the mouse went has ended; nothing came after.
        QVERIFY(QTest::qWaitFor([&] { return w.pages.document()->link()->isIdle(); }));
        QCOMPARE(w.written(), before);
    }
};

QTEST_MAIN(TestPageLifetimes)
#include "test_page_lifetimes.moc"
