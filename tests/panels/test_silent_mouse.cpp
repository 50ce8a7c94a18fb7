// SPDX-License-Identifier: GPL-3.0-or-later
// A receiver whose mouse is switched off: the device page says so, takes no edits, and takes
// the mouse's values once it answers, however it learns that it does.

#include "i18n/language_service.h"
#include "panels/panels.h"
#include "protocol/device_settings.h"
#include "state/state_store.h"
#include "tests/support/find_child.h"
#include "tests/support/page_fixture.h"
#include "ui/tab_frame.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

using namespace zt;
using namespace zt::test;
using Mode = SimulatedBackend::Mode;

namespace {

DevicePanels windowPanels()
{
    DevicePanels panels;
    registerPanels(panels);
    return panels;
}

enum class SwitchedOn
{
    ReceiverReports, ///< the receiver pushes the connection status
    ProbeFinds,      ///< nothing is pushed; the store's probe asks
    MousePushes,     ///< the mouse's own battery report
};

} // namespace

Q_DECLARE_METATYPE(SwitchedOn)

class TestSilentMouse : public QObject
{
    Q_OBJECT

private slots:
    void pageWaitsForTheMouse_data();
    void pageWaitsForTheMouse();
};

void TestSilentMouse::pageWaitsForTheMouse_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<SwitchedOn>("switchedOn");
    QTest::addColumn<QString>("notice");
    QTest::newRow("receiver reports it")
        << QString() << SwitchedOn::ReceiverReports << QStringLiteral("switched off");
    QTest::newRow("probe finds it, Turkish")
        << QStringLiteral("tr_TR") << SwitchedOn::ProbeFinds << QStringLiteral("Fare kapalı");
    QTest::newRow("mouse pushes a report")
        << QString() << SwitchedOn::MousePushes << QStringLiteral("switched off");
}

void TestSilentMouse::pageWaitsForTheMouse()
{
    QFETCH(QString, language);
    QFETCH(SwitchedOn, switchedOn);
    QFETCH(QString, notice);
    PageFixture pages(Mode::Receiver, windowPanels(), language);
    SimulatedMouse *mouse = pages.backend.receiver();
    // The mouse holds values of its own: stage 5 active, sleep after 5 minutes.
    QByteArray held = SimulatedMouse::factorySettings();
    held[4] = char(4 + 1);
    held[44] = char(5);
    mouse->setSettingsMemory(held);
    mouse->setMouseOff(true);

    DevicePage *page = pages.openDevice(Mode::Receiver);
    QVERIFY(page);
    StateStore *store = page->store();
    QVERIFY(!store->mouseAnswers());
    QVERIFY(page->silentNotice()->isVisible());
    QVERIFY(child<QLabel>(page, "statusDot")->property("silent").toBool());
    QVERIFY2(page->silentNotice()->text().contains(notice),
             qPrintable(page->silentNotice()->text()));
    for (TabKey key : TAB_KEYS) {
        QVERIFY(!page->tabFrame()->panel(key)->isEnabled());
        // The tabs still lead to the panels the mouse will fill.
        QVERIFY(page->tabFrame()->tabButton(key)->isEnabled());
    }
    QVERIFY(!child<QWidget>(page, "sideContent")->isEnabled());

    // A click on a disabled control changes nothing and sends nothing.
    page->tabFrame()->tabButton(TabKey::MouseConfig)->click();
    auto *neverSleep = child<QCheckBox>(page, "neverSleep");
    QVERIFY(neverSleep->isVisible());
    QTest::mouseClick(neverSleep, Qt::LeftButton);
    QVERIFY(!neverSleep->isChecked());
    QVERIFY(!mouse->receivedCommands().contains(15));
    QVERIFY(!store->mouseConfigInfo());

    switch (switchedOn) {
    case SwitchedOn::ReceiverReports:
        mouse->setMouseOff(false);
        break;
    case SwitchedOn::ProbeFinds: {
        SimOptions on = mouse->options();
        on.mouseOff = false;
        mouse->setOptions(on);
        break;
    }
    case SwitchedOn::MousePushes: {
        SimOptions on = mouse->options();
        on.mouseOff = false;
        mouse->setOptions(on);
        mouse->pushBattery(80, 0);
        break;
    }
    }
    QTRY_VERIFY(store->mouseAnswers());
    QVERIFY(!page->silentNotice()->isVisible());
    QVERIFY(!child<QLabel>(page, "statusDot")->property("silent").toBool());
    for (TabKey key : TAB_KEYS)
        QVERIFY(page->tabFrame()->panel(key)->isEnabled());
    QVERIFY(child<QWidget>(page, "sideContent")->isEnabled());
    QVERIFY(store->mouseConfigInfo());
    QCOMPARE(store->mouseConfigInfo()->dpi_index, 4);
    QCOMPARE(store->mouseConfigInfo()->sleep_light, 5);
    QCOMPARE(store->profile()->profiles().first().defaultConfig.sleep_light, 5);
    QCOMPARE(store->mouseStatus(), SimulatedMouse::STATUS_ONLINE);

    // The mouse answers, so what the user does now reaches it.
    QTest::mouseClick(neverSleep, Qt::LeftButton);
    QTRY_COMPARE(int(quint8(mouse->settingsMemory().at(44))), 0);
}

QTEST_MAIN(TestSilentMouse)
#include "test_silent_mouse.moc"
