// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration list in the device page's side panel over the simulated mouse: its buttons
// at six configurations, the create, rename and delete dialogs with their name rules, import
// and export through the queued native bridge, switching, and the on-board names.
#include "i18n/language_service.h"
#include "panels/dpi/dpi_panel.h"
#include "panels/performance/performance_panel.h"
#include "panels/profiles/profile_actions.h"
#include "panels/profiles/profile_dialogs.h"
#include "panels/profiles/profile_list.h"
#include "panels/profiles/profile_menu_button.h"
#include "panels/profiles/profile_row.h"
#include "sim/simulated_mouse.h"
#include "state/profile_store.h"
#include "state/state_store.h"
#include "storage/storage.h"
#include "tests/support/find_child.h"
#include "tests/support/page_fixture.h"
#include "ui/toast.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace zt;
using namespace zt::test;

namespace {

// Registers only the panels these tests touch: the configuration list itself, plus the DPI and
// performance panels. The fixture receives this set when the page is built.
DevicePanels listPanels()
{
    DevicePanels panels;
    registerDpiPanel(panels);
    registerPerformancePanel(panels);
    registerProfileList(panels);
    return panels;
}

/// The device page with its configuration list, open on the cable, and the window's toasts.
struct ListPage
{
    // An empty language is handed straight on to the fixture. The tests that need another language
    // start from this default and switch later with setLanguage(), so that the change happens
    // while the page is open.
    explicit ListPage(const QString &language = {})
        : pages(SimulatedBackend::Mode::Cable, listPanels(), language)
    {
    }
    // False if either the page fails to open or its side panel holds no ProfileList. The helpers
    // below dereference list() without a check, so a test has to verify open() before using them.
    bool open() { return pages.openDevice() && list(); }

    // Looked up on each call instead of being kept, so it still finds the right list after a test
    // has gone home and opened the page again.
    ProfileList *list() const { return pages.sidePanel<ProfileList>(); }
    StateStore *store() const { return pages.store(); }
    LanguageService *language() const { return pages.document()->language(); }
    /// The rows, in list order; those the list let go of later are gone first.
    QList<ProfileRow *> rows() const
    {
        // Rows released with deleteLater() stay children of the list until the event loop deletes
        // them, and a plain child search would still count them. A null receiver delivers the
        // pending deletions of all objects, so a row pointer kept from before a change may dangle
        // after this call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return children<ProfileRow>(list(), "profileRow");
    }
    // The position must be below rows().size(), because at() does no recovery. Position 0 is the
    // on-board configuration and created ones follow, so after adding A and B, row(2) is B.
    ProfileRow *row(int position) const { return rows().at(position); }
    /// The entry `name` ("renameAction", "exportAction", "deleteAction") of a row's menu.
    QAction *entry(int position, const char *name) const
    {
        // The action is found as a child object of the row, so a test can trigger it without
        // opening the menu.
        return child<QAction>(row(position), name);
    }
    QPushButton *createButton() const { return child<QPushButton>(list(), "createConfigButton"); }
    QPushButton *importButton() const { return child<QPushButton>(list(), "importConfigButton"); }
    QString t(const QString &key) const { return language()->t(key); }
    /// The configuration dialog shown over the window, if it is a `T`.
    template <typename T> T *dialog() const
    {
        // The first visible frame decides the answer: if it is of another type the cast yields
        // null and the search ends. Closed dialogs that still exist are skipped by the visibility
        // test. Asking for ProfileDialogFrame itself matches a dialog of whichever kind.
        for (ProfileDialogFrame *shown : pages.host.findChildren<ProfileDialogFrame *>())
            if (shown->isVisible())
                return qobject_cast<T *>(shown);
        return nullptr;
    }
    QStringList names() const
    {
        // These are the names as stored, not as displayed, so the on-board configuration appears
        // as its key. With Game added and the first one active the result is {"onboardConfig*",
        // "Game"}.
        QStringList out;
        for (const Profile &p : store()->profile()->profiles())
            out << p.name + (p.active ? QStringLiteral("*") : QString());
        return out;
    }
    void add(const QStringList &names) const
    {
        // Creates through the store, without the dialog. A failing QVERIFY here leaves only this
        // helper: the test is marked as failed but its body goes on.
        for (const QString &name : names)
            QVERIFY(store()->createProfile(name).ok());
    }
    /// The last toast, or null.
    Toast *lastToast() const
    {
        return toasts.toasts().isEmpty() ? nullptr : toasts.toasts().last();
    }

    PageFixture pages;
    // A reference into pages, so it has to be declared after it: members are initialised in the
    // order of their declaration.
    ToastOverlay &toasts = pages.toasts;
};

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A failed open or a short write gives an empty path. Empty content is no failure, since 0
    // bytes written equals a size of 0. The file is closed when the function returns, before the
    // caller hands the path on.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace

// The slots share no state: those that need the page build their own ListPage, so configurations
// and toasts from one test don't reach the next. A slot ending in _data supplies the rows for the
// slot of the same name.
class TestProfileList : public QObject
{
    Q_OBJECT
private slots:
    void sixConfigurationsDisableBothButtons()
    {
        ListPage page;
        QVERIFY(page.open());
        QVERIFY(page.createButton()->isEnabled());
        // Four added to the on-board one make five, one short of the limit, so importing is still
        // possible. The next one makes six and closes both ways of adding.
        page.add({"P1", "P2", "P3", "P4"});
        QVERIFY(page.importButton()->isEnabled());
        page.add({"P5"});
        QCOMPARE(page.rows().size(), 6);
        QVERIFY(!page.createButton()->isEnabled());
        QVERIFY(!page.importButton()->isEnabled());

        // Position 3 is P3, after the on-board one, P1 and P2. It is not the active configuration,
        // so the dialog opens. trigger() has to return while the dialog is still up, or the lines
        // after it could not click its button.
        page.entry(3, "deleteAction")->trigger();
        auto *dialog = page.dialog<ProfileDeleteDialog>();
        QVERIFY(dialog);
        QTest::mouseClick(child<QPushButton>(dialog, "profileDeleteConfirm"), Qt::LeftButton);
        QCOMPARE(page.rows().size(), 5);
        QVERIFY(page.createButton()->isEnabled());
        QVERIFY(page.importButton()->isEnabled());
    }

    // The error columns hold translation keys, and an empty one means the name is accepted.
    // Creating is stricter than renaming: "a/b" and three spaces are refused for a new
    // configuration but allowed as a new name for an existing one.
    void createRulesAndRenameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("createError");
        QTest::addColumn<QString>("renameError");
        QTest::newRow("special characters") << "a/b"
                                            << "nameNoSpecial"
                                            << "";
        QTest::newRow("three spaces") << "   "
                                      << "lengthNotAllowEmpty"
                                      << "";
        // The longest name allowed, with the counter at 20/20. This row is accepted on creation,
        // so it ends there and does not reach the rename half.
        QTest::newRow("twenty characters") << QString(20, QLatin1Char('n')) << ""
                                           << "";
        // Refused by both dialogs, but under a different key in each.
        QTest::newRow("another's name") << "Work"
                                        << "haveSameName"
                                        << "isHave";
    }
    // Walks one name through both dialogs. A name accepted on creation ends the test early; a
    // refused one must leave the list untouched and is then tried as a new name for Game.
    void createRulesAndRenameRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, createError);
        QFETCH(QString, renameError);
        ListPage page;
        QVERIFY(page.open());
        page.add({"Game", "Work"});

        QTest::mouseClick(page.createButton(), Qt::LeftButton);
        auto *create = page.dialog<ProfileNameDialog>();
        QVERIFY(create);
        QVERIFY(child<QLineEdit>(create, "profileNameField")->text().isEmpty());
        QTest::keyClicks(child<QLineEdit>(create, "profileNameField"), name);
        // The error and the counter are compared before OK is clicked, so both have to follow the
        // typing.
        QCOMPARE(child<QLabel>(create, "profileDialogError")->text(),
                 createError.isEmpty() ? QString() : page.t(createError));
        QCOMPARE(child<QLabel>(create, "profileNameCounter")->text(),
                 QStringLiteral("%1/20").arg(name.size()));
        QTest::mouseClick(child<QPushButton>(create, "profileDialogOk"), Qt::LeftButton);
        if (createError.isEmpty()) {
            QVERIFY(!create->isVisible());
            QCOMPARE(page.names().last(), name);
            QCOMPARE(page.lastToast()->text(), page.t("createSuccess"));
            QCOMPARE(page.lastToast()->kind(), ToastKind::Success);
            QVERIFY(page.lastToast()->findChild<QToolButton *>(QStringLiteral("toastClose")));
            QCOMPARE(page.lastToast()->options().duration.count(), 3000);
            return;
        }
        // Clicking OK on a refused name neither closes the dialog nor creates anything.
        QVERIFY(create->isVisible());
        QCOMPARE(page.names(), (QStringList{"onboardConfig*", "Game", "Work"}));
        // The create dialog has to be gone before the rename one opens, because dialog() looks no
        // further than the first visible frame.
        QTest::keyClick(create, Qt::Key_Escape);
        QVERIFY(!create->isVisible());

        // Renaming Game to the same name: only the rename rules hold.
        page.entry(1, "renameAction")->trigger();
        auto *rename = page.dialog<ProfileNameDialog>();
        QVERIFY(rename);
        QCOMPARE(child<QLineEdit>(rename, "profileNameField")->text(), QStringLiteral("Game"));
        // A field with nothing in it disables OK even though a name of three spaces passes the
        // rename rules.
        child<QLineEdit>(rename, "profileNameField")->clear();
        QVERIFY(!child<QPushButton>(rename, "profileDialogOk")->isEnabled());
        QTest::keyClicks(child<QLineEdit>(rename, "profileNameField"), name);
        QCOMPARE(child<QLabel>(rename, "profileDialogError")->text(),
                 renameError.isEmpty() ? QString() : page.t(renameError));
        QCOMPARE(child<QPushButton>(rename, "profileDialogOk")->isEnabled(), renameError.isEmpty());
        if (!renameError.isEmpty())
            return;
        QTest::mouseClick(child<QPushButton>(rename, "profileDialogOk"), Qt::LeftButton);
        QCOMPARE(page.names().at(1), name);
        QCOMPARE(page.lastToast()->text(), page.t("succeededRename"));
        QVERIFY(!page.lastToast()->options().offset);
    }

    void nameRuleFollowsTheLanguage()
    {
        ListPage page;
        QVERIFY(page.open());
        QTest::mouseClick(page.createButton(), Qt::LeftButton);
        auto *create = page.dialog<ProfileNameDialog>();
        QTest::keyClicks(child<QLineEdit>(create, "profileNameField"), QStringLiteral("a:b"));
        // Kept in the starting language for the comparison below. The name is not typed again
        // after this, so the open dialog has to translate its error by itself.
        const QString english = child<QLabel>(create, "profileDialogError")->text();
        page.language()->setLanguage(QStringLiteral("tr_TR"));
        QCOMPARE(child<QLabel>(create, "profileDialogError")->text(), page.t("nameNoSpecial"));
        // Without this the previous check would also pass if both the label and the lookup had
        // stayed in the first language.
        QVERIFY(child<QLabel>(create, "profileDialogError")->text() != english);
        page.language()->setLanguage(QStringLiteral("zh_CN"));
        QCOMPARE(child<QLabel>(create, "profileDialogError")->text(),
                 QStringLiteral("配置名称不能包含特殊字符"));
    }

    void importNumbersATakenName()
    {
        ListPage page;
        QVERIFY(page.open());
        // Both Game and Game(1) are taken, so the import has to go on counting until it reaches a
        // free name, Game(2).
        page.add({"Game", "Game(1)"});
        // An export of the active configuration renamed Game, as another installation made it.
        QJsonDocument doc = QJsonDocument::fromJson(page.store()->exportProfile(0));
        QJsonObject file = doc.object();
        // toObject() returns a copy, so the changed profileData has to be put back into the file
        // object before it is written out.
        QJsonObject data = file[QStringLiteral("profileData")].toObject();
        data[QStringLiteral("name")] = QStringLiteral("Game");
        // Makes sure the file claims to be active. The list checked after the import still has its
        // star on onboardConfig, so that claim must not switch configurations.
        QVERIFY(data[QStringLiteral("active")].toBool());
        file[QStringLiteral("profileData")] = data;
        QTemporaryDir dir;
        const QString path = writeFile(dir, "game.json", QJsonDocument(file).toJson());
        // The bridge answers the file dialog from this queue, so the path has to be queued before
        // the click that opens it.
        page.pages.bridge.queueOpenPath(path);

        QTest::mouseClick(page.importButton(), Qt::LeftButton);
        QCOMPARE(page.pages.bridge.openDialogs.size(), 1);
        QCOMPARE(page.pages.bridge.openDialogs.first().filters.first().extensions,
                 QStringList{"json"});
        QCOMPARE(page.names(), (QStringList{"onboardConfig*", "Game", "Game(1)", "Game(2)"}));
        QCOMPARE(page.row(3)->displayName(), QStringLiteral("Game(2)"));
        QCOMPARE(page.lastToast()->text(), page.t("importSuccess"));
        QCOMPARE(page.lastToast()->kind(), ToastKind::Success);
    }

    void importRefusals_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        // A refused file shows the reason, which names the member and the rule.
        QTest::newRow("not JSON") << QByteArray("{ not json") << "importFail"
                                  << "not valid JSON: ";
        QTest::newRow("value out of range")
            << QByteArray("report_rate 9") << "importFail"
            << "profileData.defaultConfig.report_rate: 9 is outside 0 to 3";
        // Valid JSON without the required member gets a title of its own and no description.
        QTest::newRow("no profileData")
            << QByteArray(R"({"deviceModel":"ZT460RX Gaming Mouse"})") << "errorType"
            << "";
        // An empty title stands for no toast at all; the list must still be unchanged.
        QTest::newRow("empty file: silent") << QByteArray() << ""
                                            << "";
    }
    void importRefusals()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, title);
        QFETCH(QString, description);
        ListPage page;
        QVERIFY(page.open());
        // This text is only a marker. The real file is made from a fresh export with one member
        // changed, so the range rule is the one thing it can fail on.
        if (text == "report_rate 9") {
            QJsonObject file = QJsonDocument::fromJson(page.store()->exportProfile(0)).object();
            QJsonObject data = file[QStringLiteral("profileData")].toObject();
            QJsonObject config = data[QStringLiteral("defaultConfig")].toObject();
            config[QStringLiteral("report_rate")] = 9;
            data[QStringLiteral("defaultConfig")] = config;
            file[QStringLiteral("profileData")] = data;
            text = QJsonDocument(file).toJson();
        }
        QTemporaryDir dir;
        page.pages.bridge.queueOpenPath(writeFile(dir, "in.json", text));
        const QStringList before = page.names();
        QTest::mouseClick(page.importButton(), Qt::LeftButton);
        QCOMPARE(page.names(), before);
        if (title.isEmpty()) {
            QVERIFY(!page.lastToast());
            return;
        }
        // The toast puts the reason on a second line under the title. Only the beginning is
        // compared, because a JSON error goes on with the parser's own message after "not valid
        // JSON: ".
        const QString shown =
            description.isEmpty() ? page.t(title) : page.t(title) + '\n' + page.t(description);
        QVERIFY2(page.lastToast()->text().startsWith(shown), qPrintable(page.lastToast()->text()));
        QCOMPARE(page.lastToast()->kind(), ToastKind::Error);
        QVERIFY(page.lastToast()->findChild<QToolButton *>(QStringLiteral("toastClose")));
    }

    void exportOfTheOnboardConfiguration()
    {
        ListPage page;
        QVERIFY(page.open());
        page.pages.bridge.queueSavePath(QStringLiteral("/chosen/Onboard configuration.json"));
        page.entry(0, "exportAction")->trigger();

        QCOMPARE(page.pages.bridge.saveDialogs.size(), 1);
        const FileDialogOptions asked = page.pages.bridge.saveDialogs.first();
        // The suggested file name comes from the displayed name, not from the stored key
        // onboardConfig.
        QCOMPARE(asked.defaultPath, QStringLiteral("Onboard configuration.json"));
        QCOMPARE(asked.filters.size(), 1);
        QCOMPARE(asked.filters.first().name, QStringLiteral("JSON files"));
        QCOMPARE(asked.filters.first().extensions, QStringList{"json"});
        QCOMPARE(page.pages.bridge.writes.size(), 1);
        const QString text = page.pages.bridge.writes.first().text;
        QCOMPARE(page.pages.bridge.writes.first().path,
                 QStringLiteral("/chosen/Onboard configuration.json"));
        // Compared as text because parsing would lose what matters here: the indent of two spaces
        // and the order of members, with the name first inside profileData. QJsonDocument would
        // indent by four and sort the keys.
        QVERIFY(text.startsWith(QStringLiteral("{\n  \"deviceModel\": \"ZT460RX Gaming Mouse\",\n"
                                               "  \"profileData\": {\n    \"name\": ")));
        QVERIFY(!text.endsWith(QLatin1Char('\n')));
        QCOMPARE(page.lastToast()->kind(), ToastKind::Success);
        QVERIFY(page.lastToast()->text().startsWith(page.t("exportSuccess")));
        QVERIFY(!page.lastToast()->findChild<QToolButton *>(QStringLiteral("toastClose")));

        // Cancelled: nothing written, nothing said; a failed write: exportFail for 5 s.
        page.toasts.clear();
        page.entry(0, "exportAction")->trigger();
        QCOMPARE(page.pages.bridge.writes.size(), 1);
        QVERIFY(!page.lastToast());
        page.pages.bridge.queueSavePath(QStringLiteral("/nowhere/x.json"));
        page.pages.bridge.failNextWrite(QStringLiteral("no access"));
        page.entry(0, "exportAction")->trigger();
        QCOMPARE(page.lastToast()->kind(), ToastKind::Error);
        QCOMPARE(page.lastToast()->options().duration.count(), 5000);
        QCOMPARE(page.lastToast()->text(), page.t("exportFail") + '\n' + "no access");
    }

    void switchingWritesButtonsThenSettings()
    {
        ListPage page;
        QVERIFY(page.open());
        page.add({"Game"});
        SimulatedMouse *mouse = page.pages.backend.cable();
        // Opening the page has already sent commands of its own, so only those after this count
        // belong to the switch.
        const qsizetype before = mouse->receivedCommands().size();

        QTest::mouseClick(page.row(1)->nameButton(), Qt::LeftButton);
        QVERIFY(page.list()->isSwitching());
        // The loading label appears on the row being left, not on the one clicked. isVisibleTo()
        // asks about the label relative to its row, whatever the state of the window around it.
        QVERIFY(child<QLabel>(page.row(0), "profileLoading")->isVisibleTo(page.row(0)));
        // A click while the switch runs is ignored.
        QTest::mouseClick(page.row(0)->nameButton(), Qt::LeftButton);
        QTRY_VERIFY(!page.list()->isSwitching());
        // Exactly two commands in this order. A third would mean that the click on row 0 during
        // the switch had not been ignored.
        QCOMPARE(mouse->receivedCommands().mid(before), (QList<int>{9, 15}));
        QCOMPARE(page.store()->profileIndex(), 1);
        QVERIFY(page.row(1)->isActive());
        QVERIFY(!page.row(0)->isActive());
        QVERIFY(!child<QLabel>(page.row(1), "profileLoading")->isVisibleTo(page.row(1)));

        // The active row: nothing happens.
        QTest::mouseClick(page.row(1)->nameButton(), Qt::LeftButton);
        QVERIFY(!page.list()->isSwitching());
        QCOMPARE(mouse->receivedCommands().size(), before + 2);
    }

    void deleteBeforeTheEditedOneKeepsItsEdits()
    {
        ListPage page;
        QVERIFY(page.open());
        page.add({"A", "B"});
        QTest::mouseClick(page.row(2)->nameButton(), Qt::LeftButton);
        QTRY_VERIFY(!page.list()->isSwitching());
        // B is now the edited configuration at index 2, with A before it at index 1.
        QCOMPARE(page.store()->profileIndex(), 2);

        // The one in use cannot go: a toast, no dialog.
        page.entry(2, "deleteAction")->trigger();
        // Asking for the base class catches a dialog of whichever kind.
        QVERIFY(!page.dialog<ProfileDialogFrame>());
        QCOMPARE(page.lastToast()->text(), page.t("noAllowDel"));
        QVERIFY(!page.lastToast()->findChild<QToolButton *>(QStringLiteral("toastClose")));

        page.entry(1, "deleteAction")->trigger();
        auto *dialog = page.dialog<ProfileDeleteDialog>();
        QVERIFY(dialog);
        QVERIFY(child<QLabel>(dialog, "profileDeleteText")
                    ->text()
                    .contains(QStringLiteral("<b>A</b>")));
        QTest::mouseClick(child<QPushButton>(dialog, "profileDeleteConfirm"), Qt::LeftButton);
        QCOMPARE(page.names(), (QStringList{"onboardConfig", "B*"}));
        // Removing A moves B from index 2 to 1. The store's index has to move along with it, or it
        // would point past the end of the two that are left.
        QCOMPARE(page.store()->profileIndex(), 1);
        QCOMPARE(page.lastToast()->text(), page.t("deleteSuccess"));
    }

    void followsAnotherProgramsChange()
    {
        ListPage page;
        QVERIFY(page.open());
        // The command-line tool's own store over the same file.
        Storage other(page.pages.storage.filePath());
        ProfileStore tool(&other);
        // The same storage name makes both stores work on the same device's configurations.
        tool.initProfiles(page.store()->profile()->storageName());
        QVERIFY(tool.createProfile(QStringLiteral("FromTool"), 0).ok());
        // The two stores share nothing but the file, so the change arrives through the event loop
        // and has to be waited for. rows() is read afresh on each try.
        QTRY_COMPARE(page.rows().size(), 2);
        QCOMPARE(page.row(1)->displayName(), QStringLiteral("FromTool"));
    }

    void firstRowOffersOnlyExport()
    {
        ListPage page;
        QVERIFY(page.open());
        page.add({"Game"});
        // The on-board configuration can be neither renamed nor deleted. Game is added so that a
        // row with renaming enabled stands beside it for comparison.
        QVERIFY(!page.entry(0, "renameAction")->isEnabled());
        QVERIFY(!page.entry(0, "deleteAction")->isEnabled());
        QVERIFY(page.entry(0, "exportAction")->isEnabled());
        QVERIFY(page.entry(1, "renameAction")->isEnabled());
        QVERIFY(page.row(1)->isEnabled());
    }

    // The rows differ only in how the button first gets the focus; lit is expected both then and
    // after the focus has been handed back.
    void menuButtonStaysLitOnlyForTheKeyboard_data()
    {
        QTest::addColumn<int>("firstReason");
        QTest::addColumn<bool>("lit");
        QTest::newRow("clicked") << int(Qt::MouseFocusReason) << false;
        QTest::newRow("reached by Tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("reached by Backtab") << int(Qt::BacktabFocusReason) << true;
    }
    void menuButtonStaysLitOnlyForTheKeyboard()
    {
        QFETCH(int, firstReason);
        QFETCH(bool, lit);
        QWidget window;
        auto *button = new ProfileMenuButton(&window);
        auto *other = new QLineEdit(&window);
        button->move(120, 120); // away from the pointer
        window.resize(200, 200);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The field takes the focus first so that the button really gains it on the next line,
        // with the reason under test.
        other->setFocus(Qt::MouseFocusReason);
        button->setFocus(Qt::FocusReason(firstReason));
        QCOMPARE(button->isLit(), lit);
        // A dialog came and went: the focus is handed back as the window becomes active again.
        QDialog dialog(&window);
        dialog.show();
        // Window activation is settled with the window system and not at once, so it is polled for
        // here and again after the dialog closes.
        QTRY_VERIFY(dialog.isActiveWindow());
        dialog.close();
        window.activateWindow();
        QTRY_VERIFY(button->hasFocus());
        // The focus returns with a reason of its own, neither mouse nor Tab. The button therefore
        // has to remember how it was first reached: judging by the latest focus event alone would
        // lose the difference between the rows.
        QCOMPARE(button->isLit(), lit);
        // Moving the focus to another widget in the same window does put the light out, unlike the
        // detour through the dialog.
        other->setFocus(Qt::MouseFocusReason);
        QVERIFY(!button->isLit());
    }

    void earlierOnboardNamesBecomeTheKey()
    {
        ListPage page;
        QVERIFY(page.open());
        page.add({"Game"});
        // The store keeps this on-board name from another language as it was typed. Only the
        // language change below turns it into the key, after which the row shows the name in the
        // current language.
        QVERIFY(page.store()->renameProfile(1, QStringLiteral("オンボード設定")).ok());
        QCOMPARE(page.names().at(1), QStringLiteral("オンボード設定"));
        page.language()->setLanguage(QStringLiteral("tr_TR"));
        QCOMPARE(page.names().at(1), QStringLiteral("onboardConfig"));
        QCOMPARE(page.row(1)->displayName(), page.t("onboardConfig"));
        QCOMPARE(page.createButton()->text(), page.t("createConfig"));

        // Stored under an earlier name, the next page's list shows it as the on-board one.
        QVERIFY(page.store()->renameProfile(1, QStringLiteral("板载配置")).ok());
        // Going home and opening the page again builds a new list. The conversion has to happen
        // then too, without a language change to set it off.
        QVERIFY(page.pages.openHome());
        QVERIFY(page.open());
        QCOMPARE(page.names().at(1), QStringLiteral("onboardConfig"));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestProfileList)
#include "test_profile_list.moc"
