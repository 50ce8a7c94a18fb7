// SPDX-License-Identifier: GPL-3.0-or-later
// The window by keyboard: the Tab key runs header, tabs, the panel top to bottom, then the side
// panel's configurations on each tab of the device page, header then cards on the home page;
// Enter presses the focused button as Space does.

#include "panels/panels.h"
#include "state/profile_store.h"
#include "state/state_store.h"
#include "tests/support/page_fixture.h"
#include "ui/focus_ring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <algorithm>

using namespace zt;
using namespace zt::test;

namespace {

/// How the test names a control: its object name, else its class and what it says.
QString label(const QWidget *widget)
{
    // Qt reports no focus widget as null, for instance when the window is not active. The walk
    // then records "(none)" and the comparison shows where the focus was lost.
    if (!widget)
        return QStringLiteral("(none)");
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    // For a control without an object name the accessible name comes first and a button's own text
    // second, so an unnamed QPushButton reading "OK" gives "QPushButton:OK". A stray stop in the
    // order can thus be recognised in the failure output.
    QString text = widget->accessibleName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget);
        text.isEmpty() && button)
        text = button->text();
    return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(':') + text;
}

// The target is looked up again on every call, so a run of presses follows the focus as it moves.
// Something must hold the focus beforehand, which is why the tests wait for the window to be
// active first.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target, key, modifiers);
}

/// The controls `key` (Tab or Shift+Tab) visits from `first`, until it comes back there.
QStringList tabOrder(QWidget *first, Qt::Key key = Qt::Key_Tab)
{
    // The start is focused and listed before any key is sent; it takes the first place whichever
    // direction is walked.
    first->setFocus(Qt::TabFocusReason);
    QStringList order{label(first)};
    // The bound ends a walk that never returns to its start. Such a walk gives 101 labels, far
    // more than the longest expected list of 47, so the comparison fails and the test does not
    // hang.
    for (int i = 0; i < 100; ++i) {
        // Qt delivers Shift+Tab as Key_Backtab with the shift modifier held, so both are sent
        // together.
        press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget *now = QApplication::focusWidget();
        // The end is found by pointer and not by label, since many controls share a name: seven
        // hot spots are all called "hotSpotLabel".
        if (now == first)
            return order;
        order.append(label(now));
    }
    return order;
}

DevicePanels windowPanels()
{
    DevicePanels panels;
    registerPanels(panels);
    return panels;
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void devicePageFollowsThePage_data();
    void devicePageFollowsThePage();
    void homePageFollowsThePage();
    void enterOpensTheLanguageMenu();
    void enterOnARowNameSwitchesToIt_data();
    void enterOnARowNameSwitchesToIt();
};

// Columns: the tab to select, the mouse button to choose (-1 leaves none chosen), the number of
// configurations to create once the page is open, and the labels expected from the back button
// onwards.
void TestKeyboard::devicePageFollowsThePage_data()
{
    QTest::addColumn<TabKey>("tab");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("added");
    QTest::addColumn<QStringList>("expected");
    const QStringList header{QStringLiteral("backButton")};
    // The side panel's stops with a single configuration: its two buttons, then the name and menu
    // button of the one row. A further configuration adds another name and menu button.
    const QStringList side{QStringLiteral("createConfigButton"),
                           QStringLiteral("importConfigButton"), QStringLiteral("profileName"),
                           QStringLiteral("profileMenuButton")};
    const QStringList hotSpots(7, QStringLiteral("hotSpotLabel"));
    // Repeats the shared name of the entries, as the groups differ in the walk by their length
    // alone.
    const auto entries = [](int count) {
        return QStringList(count, QStringLiteral("keyEntry"));
    };
    const QString group = QStringLiteral("groupHeader");
    // The button's box stands left of the picture: its tabs, then its groups in turn.
    const QStringList box = QStringList{QStringLiteral("qt_tabwidget_tabbar"), group} + entries(8) +
                            QStringList{group} + entries(3) + QStringList{group} + entries(8) +
                            QStringList{group} + entries(10);
    QTest::newRow("keys") << TabKey::MouseKey << -1 << 0
                          << header + QStringList{QStringLiteral("tab_mousekey")} + hotSpots + side;
    // Same tab with button 2 chosen: the box adds 34 stops (the tab bar, 4 group headers and 8 + 3
    // + 8 + 10 entries) between the page's tab and the hot spots, so 13 stops become 47.
    QTest::newRow("keys, a button chosen")
        << TabKey::MouseKey << 2 << 0
        << header + QStringList{QStringLiteral("tab_mousekey")} + box + hotSpots + side;
    // The selector of the current stage stands above its tile; the slider below the tiles.
    QTest::newRow("dpi") << TabKey::MouseDpi << -1 << 0
                         << header +
                                QStringList{QStringLiteral("tab_mousedpi"),
                                            QStringLiteral("dpiRestoreButton"),
                                            QStringLiteral("dpiSelector")} +
                                QStringList(6, QStringLiteral("dpiTile")) +
                                QStringList{QStringLiteral("dpiSlider")} + side;
    QTest::newRow("performance") << TabKey::MouseConfig << -1 << 0
                                 << header +
                                        QStringList{QStringLiteral("tab_mouseconfig"),
                                                    QStringLiteral("sleepSlider"),
                                                    QStringLiteral("neverSleep")} +
                                        QStringList(3, QStringLiteral("performanceChoice")) + side;
    QTest::newRow("others") << TabKey::MouseSetting << -1 << 0
                            << header + QStringList{QStringLiteral("tab_mousesetting")} +
                                   QStringList(2, QStringLiteral("othersCardButton")) + side;
    // Rows made after the page take their place in the list, not the end of the window.
    const QStringList row{QStringLiteral("profileName"), QStringLiteral("profileMenuButton")};
    QTest::newRow("performance, two configurations added")
        << TabKey::MouseConfig << -1 << 2
        << header +
               QStringList{QStringLiteral("tab_mouseconfig"), QStringLiteral("sleepSlider"),
                           QStringLiteral("neverSleep")} +
               QStringList(3, QStringLiteral("performanceChoice")) + side + row + row;
}

// Walks the window forwards and backwards from the back button and holds both walks against one
// expected list.
void TestKeyboard::devicePageFollowsThePage()
{
    QFETCH(TabKey, tab);
    QFETCH(int, button);
    QFETCH(int, added);
    QFETCH(QStringList, expected);
    PageFixture pages(SimulatedBackend::Mode::Cable, windowPanels());
    pages.host.resize(1530, 865);
    pages.host.show();
    // QApplication::focusWidget() yields a widget only while a window of the program is active, so
    // the walk can't start before this.
    QVERIFY(QTest::qWaitForWindowActive(&pages.host));
    DevicePage *page = pages.openDevice();
    QVERIFY(page);
    page->tabFrame()->select(tab);
    if (button >= 0)
        page->store()->setSelKeyIndex(button);
    // The configurations are created after the page is shown, which is the case that could put
    // their rows at the end of the focus chain.
    for (int i = 0; i < added; ++i)
        QVERIFY(page->store()->createProfile(QStringLiteral("Extra %1").arg(i)).ok());
    // Counts the visible names alone, because a row can exist before it is shown and Tab passes
    // over hidden widgets.
    const auto shownRows = [page] {
        const QList<QWidget *> names = zt::test::children<QWidget>(page, "profileName");
        return std::count_if(names.begin(), names.end(), [](QWidget *w) { return w->isVisible(); });
    };
    // One configuration is there from the start, so two added ones make three rows. Walking before
    // they are all visible would miss stops.
    QTRY_COMPARE(shownRows(), 1 + added);
    const QStringList order = tabOrder(child<QWidget>(page, "backButton"));
    QCOMPARE(order, expected);
    QStringList backwards = tabOrder(child<QWidget>(page, "backButton"), Qt::Key_Backtab);
    // Going backwards from A through A, B, C gives A, C, B. Reversing everything after the first
    // entry restores A, B, C, which can be compared with the same expected list.
    std::reverse(backwards.begin() + 1, backwards.end());
    QCOMPARE(backwards, expected);
}

void TestKeyboard::homePageFollowsThePage()
{
    PageFixture pages(SimulatedBackend::Mode::Both);
    pages.host.show();
    QVERIFY(QTest::qWaitForWindowActive(&pages.host));
    QVERIFY(pages.openHome());
    // Both connections of the mouse: a card each, made after the page, after the header.
    QTRY_COMPARE(pages.home()->cards().size(), 2);
    const QStringList expected{QStringLiteral("languageButton"), QStringLiteral("addDeviceButton"),
                               QStringLiteral("deviceCard"), QStringLiteral("deviceCard")};
    // This button is the first stop of the home page, so the walk starts here as the device page's
    // walk starts at its back button.
    QWidget *language = child<QWidget>(pages.home(), "languageButton");
    QCOMPARE(tabOrder(language), expected);
    QStringList backwards = tabOrder(language, Qt::Key_Backtab);
    std::reverse(backwards.begin() + 1, backwards.end());
    QCOMPARE(backwards, expected);
}

void TestKeyboard::enterOpensTheLanguageMenu()
{
    PageFixture pages(SimulatedBackend::Mode::Cable);
    pages.host.show();
    QVERIFY(QTest::qWaitForWindowActive(&pages.host));
    QVERIFY(pages.openHome());
    auto *language = child<QWidget>(pages.home(), "languageButton");
    auto *menu = child<QMenu>(pages.home(), "languageMenu");
    language->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    QTRY_VERIFY(menu->isVisible());
    // The menu has to be closed and seen hidden first, or the check after Ctrl+Enter would find it
    // still open from the plain press.
    menu->close();
    QTRY_VERIFY(!menu->isVisible());
    // With a modifier Enter is someone else's shortcut.
    language->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Enter, Qt::ControlModifier);
    QVERIFY(!menu->isVisible());
}

void TestKeyboard::enterOnARowNameSwitchesToIt_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
    // The keypad's Enter arrives with KeypadModifier set, so it must count as a plain press
    // although its modifiers are not empty. Space is the reference that both Enter keys have to
    // match.
    QTest::newRow("Enter of the keypad")
        << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers();
}

void TestKeyboard::enterOnARowNameSwitchesToIt()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    PageFixture pages(SimulatedBackend::Mode::Cable, windowPanels());
    pages.host.show();
    QVERIFY(QTest::qWaitForWindowActive(&pages.host));
    DevicePage *page = pages.openDevice();
    QVERIFY(page);
    QVERIFY(page->store()->createProfile(QStringLiteral("Second")).ok());
    QTRY_COMPARE(zt::test::children<QWidget>(page, "profileName").size(), 2);
    // The list holds one name for each configuration, so index 1 is the row just created; the same
    // position is expected to be active at the end.
    QWidget *second = zt::test::children<QWidget>(page, "profileName").at(1);
    QTRY_VERIFY(second->isVisible());
    second->setFocus(Qt::TabFocusReason);
    press(key, modifiers);
    // Polled, since the switch need not be finished when the key press returns.
    QTRY_COMPARE(ProfileStore::activePosition(page->store()->profile()->profiles()), 1);
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
