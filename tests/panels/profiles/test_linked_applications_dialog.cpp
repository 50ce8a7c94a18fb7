// SPDX-License-Identifier: GPL-3.0-or-later
// The linked applications of a configuration in the window: the row menu's entry and its
// dialog over the simulated mouse (adding from the running applications and by a chosen
// program, removing, the default check, refusals, a desktop that cannot tell the application
// in front, the keyboard), and the mark of the rows that link applications.
#include "i18n/language_service.h"
#include "panels/dpi/dpi_panel.h"
#include "panels/profiles/linked_applications_dialog.h"
#include "panels/profiles/profile_list.h"
#include "panels/profiles/profile_row.h"
#include "state/state_store.h"
#include "tests/support/find_child.h"
#include "tests/support/page_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace zt;
using namespace zt::test;

namespace {

// The two applications that the simulated desktop reports as running. The last part of a path
// serves as the name, so GAME is listed as "quake".
const QString GAME = QStringLiteral("/usr/games/quake");
const QString EDITOR = QStringLiteral("/usr/bin/editor");

// Builds a fresh set for each page, with the configuration list and the DPI panel registered.
DevicePanels listPanels()
{
    DevicePanels panels;
    registerDpiPanel(panels);
    registerProfileList(panels);
    return panels;
}

// Takes the name from the last part of the path, "editor" for "/usr/bin/editor". The default
// colour is invalid and leaves the icon null, which gives an application without an icon.
RunningApplication running(const QString &path, const QString &title, QColor iconColor = {})
{
    RunningApplication app;
    app.application.path = path;
    app.application.name = path.section(QLatin1Char('/'), -1);
    app.title = title;
    if (iconColor.isValid()) {
        app.icon = QImage(32, 32, QImage::Format_ARGB32);
        app.icon.fill(iconColor);
    }
    return app;
}

/// The device page with its configuration list and a second configuration, "Game".
struct LinksPage
{
    // The running applications are set before any dialog is opened, so the box is filled from
    // them. The first has a red icon that can be recognised later, the second has none.
    explicit LinksPage(const QString &language = {})
        : pages(SimulatedBackend::Mode::Cable, listPanels(), language)
    {
        pages.bridge.running = {running(GAME, QStringLiteral("Quake"), Qt::red),
                                running(EDITOR, QStringLiteral("notes.txt"))};
    }
    // Has to succeed before the other helpers are used. The new configuration comes after the one
    // already there, so position 1 is "Game" and position 0 the first configuration. The chain
    // stops at the first step that fails.
    bool open()
    {
        return pages.openDevice() && pages.sidePanel<ProfileList>() &&
               store()->createProfile(QStringLiteral("Game")).ok();
    }
    StateStore *store() const { return pages.store(); }
    const Profile &profile(int position) const
    {
        return store()->profile()->profiles().at(position);
    }
    // Reads the links from the store and not from the dialog, so a test sees what was really
    // changed.
    QStringList links(int position) const
    {
        QStringList out;
        for (const LinkedApplication &a : profile(position).applications)
            out << a.application;
        return out;
    }
    // Rows waiting for their deferred deletion would still be found as children and shift the
    // positions, so they are let go first. For the same reason the tests ask for the row again
    // after a change and don't keep the pointer.
    ProfileRow *row(int position) const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return children<ProfileRow>(pages.sidePanel<ProfileList>(), "profileRow").at(position);
    }
    /// Opens the dialog from the row's menu.
    LinkedApplicationsDialog *openDialog(int position) const
    {
        // The trigger has to return while the dialog is still open, since the tests go on to work
        // its controls. A dialog that is absent or hidden gives null, which the callers check with
        // QVERIFY.
        child<QAction>(row(position), "linkAction")->trigger();
        auto *dialog = pages.host.findChild<LinkedApplicationsDialog *>();
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }
    QString t(const QString &key, const QVariantMap &args = {}) const
    {
        return pages.document()->language()->t(key, args);
    }

    PageFixture pages;
};

// Finds a control of the dialog by its object name; the names are thus part of what these tests
// rely on.
template <typename T> T *in(LinkedApplicationsDialog *dialog, const char *name)
{
    return child<T>(dialog, name);
}

} // namespace

// Each test opens a page with a second configuration, opens the dialog from that row's menu and
// works its controls by mouse or key. The results are read back from the store, the dialog and the
// mark on the row, which all have to agree. Changes made in the store itself must reach the open
// dialog as well. The simulated desktop bridge supplies the running applications and the answers
// of the file dialog, so nothing depends on the real desktop.
class TestLinkedApplicationsDialog : public QObject
{
    Q_OBJECT
private slots:
    void addFromTheRunningApplications()
    {
        LinksPage page;
        QVERIFY(page.open());
        QVERIFY(!child<QLabel>(page.row(1), "profileLinkMark")->isVisibleTo(page.row(1)));
        QCOMPARE(child<QAction>(page.row(1), "linkAction")->text(), page.t("linkedApplications"));
        LinkedApplicationsDialog *dialog = page.openDialog(1);
        QVERIFY(dialog);

        auto *box = in<QComboBox>(dialog, "runningApps");
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QStringLiteral("quake — Quake"));
        // The entry shows only the name and title, so the full path has to be in its tooltip.
        QCOMPARE(box->itemData(1, Qt::ToolTipRole).toString(), EDITOR);
        box->setCurrentIndex(0);
        QTest::mouseClick(in<QPushButton>(dialog, "linkedAppsAdd"), Qt::LeftButton);
        QCOMPARE(page.links(1), QStringList{GAME});
        // The link belongs to the configuration whose row opened the dialog; the first one stays
        // without links.
        QCOMPARE(page.links(0), QStringList());

        // The list shows it with the running application's icon and its path below the name.
        auto *list = in<QListWidget>(dialog, "linkedAppsList");
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("quake\n") + GAME);
        QCOMPARE(list->item(0)->toolTip(), GAME);
        // The middle pixel is compared, away from the edges, where scaling could blend the red.
        const QImage icon = list->item(0)->icon().pixmap(16, 16).toImage();
        QCOMPARE(icon.pixelColor(8, 8), QColor(Qt::red));
        QVERIFY(!in<QLabel>(dialog, "linkedAppsEmpty")->isVisibleTo(dialog));

        // The row wears the mark, naming what it links.
        auto *mark = child<QLabel>(page.row(1), "profileLinkMark");
        QVERIFY(mark->isVisibleTo(page.row(1)));
        QCOMPARE(mark->toolTip(), page.t("linkedAppsMark", {{"names", QStringLiteral("quake")}}));
        QVERIFY(!child<QLabel>(page.row(0), "profileLinkMark")->isVisibleTo(page.row(0)));
    }

    void addByChoosingAProgram()
    {
        LinksPage page;
        QVERIFY(page.open());
        LinkedApplicationsDialog *dialog = page.openDialog(1);
        QVERIFY(dialog);
        auto *choose = in<QPushButton>(dialog, "linkedAppsChoose");
        // An empty answer stands for a file dialog that was cancelled.
        page.pages.bridge.queueOpenPath(std::nullopt);
        QTest::mouseClick(choose, Qt::LeftButton);
        // Waits until the file dialog has been asked for; checking the links earlier would pass
        // before anything had happened.
        QTRY_COMPARE(page.pages.bridge.openDialogs.size(), 1);
        QCOMPARE(page.links(1), QStringList());

        page.pages.bridge.queueOpenPath(QStringLiteral("/opt/tool/run"));
        QTest::mouseClick(choose, Qt::LeftButton);
        QTRY_COMPARE(page.links(1), QStringList{QStringLiteral("/opt/tool/run")});
        QCOMPARE(dialog->linked(), QStringList{QStringLiteral("/opt/tool/run")});
    }

    void removeByButtonAndKey()
    {
        LinksPage page;
        QVERIFY(page.open());
        // Linked before the dialog opens, so it has to list links that already exist. "steam"
        // shows that a bare name is accepted as well as a path.
        for (const QString &a : {GAME, EDITOR, QStringLiteral("steam")})
            QVERIFY(page.store()->linkApplication(1, a).ok());
        LinkedApplicationsDialog *dialog = page.openDialog(1);
        QVERIFY(dialog);
        auto *list = in<QListWidget>(dialog, "linkedAppsList");
        auto *remove = in<QPushButton>(dialog, "linkedAppsRemove");
        QCOMPARE(list->count(), 3);
        // Nothing is selected yet, so there is nothing to remove.
        QVERIFY(!remove->isEnabled());
        list->setCurrentRow(0);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(page.links(1), QStringList({EDITOR, QStringLiteral("steam")}));
        // The next one takes the place, so that removing goes on from the keyboard.
        QCOMPARE(list->currentItem()->data(Qt::UserRole).toString(), EDITOR);
        // Two presses with no new selection between them: the first removes the editor and the
        // second "steam", which works only because the selection moves on after each removal.
        QTest::keyClick(list, Qt::Key_Delete);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(page.links(1), QStringList());
        QVERIFY(in<QLabel>(dialog, "linkedAppsEmpty")->isVisibleTo(dialog));
        QVERIFY(!remove->isEnabled());
        QVERIFY(!child<QLabel>(page.row(1), "profileLinkMark")->isVisibleTo(page.row(1)));
    }

    void defaultCheck()
    {
        LinksPage page;
        QVERIFY(page.open());
        LinkedApplicationsDialog *dialog = page.openDialog(1);
        QVERIFY(dialog);
        auto *check = in<QCheckBox>(dialog, "followDefaultCheck");
        QVERIFY(!check->isChecked());
        check->click();
        // Read from the store right after the click: the check takes effect at once, without
        // waiting for the dialog to be confirmed.
        QVERIFY(page.profile(1).followDefault);
        QVERIFY(!page.profile(0).followDefault);

        // The dialog follows the list when another configuration becomes the default.
        QVERIFY(page.store()->setFollowDefault(0).ok());
        // Only one configuration can be the default, so giving it to the first one clears the
        // check here.
        QVERIFY(!check->isChecked());
        QVERIFY(page.store()->setFollowDefault(1).ok());
        QVERIFY(check->isChecked());
        // Unchecked, no configuration is the default: the one in use stays.
        check->click();
        QVERIFY(!page.profile(0).followDefault && !page.profile(1).followDefault);
    }

    void refusalShownInTheDialog()
    {
        LinksPage page;
        QVERIFY(page.open());
        // Fills the configuration up to its limit with "game0", "game1" and so on, so that one
        // more must be refused.
        for (int i = 0; i < Profile::MaxApplications; ++i)
            QVERIFY(page.store()->linkApplication(1, QStringLiteral("game%1").arg(i)).ok());
        LinkedApplicationsDialog *dialog = page.openDialog(1);
        QVERIFY(dialog);
        auto *error = in<QLabel>(dialog, "profileDialogError");
        QVERIFY(!error->isVisibleTo(dialog));
        // Tries to add the running application in the box, which isn't linked yet, so the limit is
        // what refuses it.
        QTest::mouseClick(in<QPushButton>(dialog, "linkedAppsAdd"), Qt::LeftButton);
        QVERIFY(error->isVisibleTo(dialog));
        QCOMPARE(error->text(), page.t("maxApplications", {{"count", Profile::MaxApplications}}));
        // The refusal must leave the full list as it was and not put the link elsewhere.
        QVERIFY(page.links(1).size() == Profile::MaxApplications && page.links(0).isEmpty());

        // A change that goes through takes the error away.
        QTest::keyClick(in<QListWidget>(dialog, "linkedAppsList"), Qt::Key_Down);
        QTest::keyClick(in<QListWidget>(dialog, "linkedAppsList"), Qt::Key_Delete);
        QVERIFY(!error->isVisibleTo(dialog));
    }

    void unavailableDesktopSaysSoAndStillLinks()
    {
        LinksPage page(QStringLiteral("tr_TR"));
        // Both are set before the dialog is opened, so that it is built for a desktop without this
        // information.
        page.pages.bridge.running.clear();
        page.pages.bridge.unavailableKey = QStringLiteral("followUnavailable");
        QVERIFY(page.open());
        LinkedApplicationsDialog *dialog = page.openDialog(1);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), page.t("linkedApplications"));
        // Comparing with the key's translation alone would also pass in a wrong language; the
        // written Turkish title proves which one is loaded.
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Bağlı uygulamalar"));
        auto *note = in<QLabel>(dialog, "linkedAppsUnavailable");
        QVERIFY(note->isVisibleTo(dialog));
        QCOMPARE(note->text(), page.t("followUnavailable"));
        auto *box = in<QComboBox>(dialog, "runningApps");
        QVERIFY(!box->isEnabled());
        // The disabled box says why it is empty.
        QCOMPARE(box->currentText(), page.t("linkedAppsNoneRunning"));
        QVERIFY(!in<QPushButton>(dialog, "linkedAppsAdd")->isEnabled());

        // Choosing a program needs no list of running applications, so linking must still work
        // here.
        page.pages.bridge.queueOpenPath(GAME);
        QTest::mouseClick(in<QPushButton>(dialog, "linkedAppsChoose"), Qt::LeftButton);
        QTRY_COMPARE(page.links(1), QStringList{GAME});
    }

    void keyboardReachesEveryControl()
    {
        LinksPage page;
        QVERIFY(page.open());
        // Keyboard focus exists only in an active window, so the main window is activated first
        // and the dialog after it. Without the waits, focusWidget could be null or belong to the
        // wrong window.
        page.pages.host.show();
        page.pages.host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page.pages.host));
        LinkedApplicationsDialog *dialog = page.openDialog(1);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTRY_COMPARE(QApplication::focusWidget(), in<QListWidget>(dialog, "linkedAppsList"));

        // Sends Tab to whatever has the focus and returns the name of the control that gets it
        // next, so the checks below spell out the tab order.
        const auto tab = [] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            return QApplication::focusWidget()->objectName();
        };
        // Remove is passed over while nothing is selected.
        QCOMPARE(tab(), QStringLiteral("runningApps"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // adds the first one
        QCOMPARE(page.links(1), QStringList{GAME});
        // Return in the box must only add the application and not also press the dialog's OK
        // button.
        QVERIFY(dialog->isVisible());
        QCOMPARE(tab(), QStringLiteral("linkedAppsAdd"));
        QCOMPARE(tab(), QStringLiteral("linkedAppsChoose"));
        QCOMPARE(tab(), QStringLiteral("followDefaultCheck"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(page.profile(1).followDefault);
        QCOMPARE(tab(), QStringLiteral("profileDialogOk"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Escape closes the dialog, and it must then be destroyed and not just hidden. The
        // deletion may come later from the event loop, so this waits for it.
        QTRY_VERIFY(!page.pages.host.findChild<LinkedApplicationsDialog *>());
    }
};

QTEST_MAIN(TestLinkedApplicationsDialog)
#include "test_linked_applications_dialog.moc"
