// SPDX-License-Identifier: GPL-3.0-or-later
// The performance panel over the simulated mouse: the sleep slider and "Never sleep" with the
// remembered time, the report rate through the receiver and on the cable, the wake-up method
// and the wheel direction, each checked in what the mouse received.
#include "panels/performance/performance_panel.h"
#include "state/state_store.h"
#include "tests/support/find_child.h"
#include "tests/support/panel_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QSlider>
#include <QTest>

using namespace zt;
using namespace zt::test;

namespace {

/// A device page with the settings panels over the mouse on `connection`, holding `record`.
struct PerformancePage
{
    // The record goes into the simulated mouse before the page opens, so the first read already
    // finds it. Stored after openDevice, it would leave the panel showing the mouse's earlier
    // settings. Without a record the mouse keeps what it starts with.
    explicit PerformancePage(SimulatedBackend::Mode connection = SimulatedBackend::Mode::Cable,
                             std::optional<DeviceSettings> record = {})
        : pages(connection, settingsPanels())
    {
        if (record)
            store(mouse(), *record);
        pages.openDevice(connection);
    }
    // The backend holds the mouse under its connection, so the cable one is tried first and the
    // receiver's is taken otherwise.
    SimulatedMouse *mouse() const
    {
        return pages.backend.cable() ? pages.backend.cable() : pages.backend.receiver();
    }
    PerformancePanel *panel() const { return pages.panel<PerformancePanel>(TabKey::MouseConfig); }
    // Acts out a drag: pressing, moving and letting go make the slider emit its pressed, moved and
    // released signals. A plain setValue would emit only the value change and miss whatever hangs
    // on the release.
    void releaseSlider(int minutes) const
    {
        QSlider *slider = sleepSlider();
        slider->setSliderDown(true);
        slider->setSliderPosition(minutes);
        slider->setSliderDown(false);
    }
    void toggleNeverSleep() const { neverSleepBox()->click(); }
    QSlider *sleepSlider() const { return child<QSlider>(panel(), "sleepSlider"); }
    QCheckBox *neverSleepBox() const { return child<QCheckBox>(panel(), "neverSleep"); }
    /// The choices of the card `name`, in the order of their values (the report-rate choices
    /// of an earlier connection mode, let go later by the panel, are gone first).
    QList<QAbstractButton *> choices(const char *name) const
    {
        // A button given to deleteLater is still found as a child until its event is handled.
        // Without this the old choices would be counted too, and an index would no longer equal
        // the value it stands for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return children<QAbstractButton>(child<QFrame>(panel(), name), "performanceChoice");
    }
    /// Four through the receiver, "1000" alone on the cable.
    QList<QAbstractButton *> rateChoices() const { return choices("rateCard"); }

    PageFixture pages;
};

// Product defaults with only the sleep time changed; 0 stands for "never sleep".
DeviceSettings withSleep(int minutes)
{
    DeviceSettings record = DeviceSettings::productDefaults();
    record.sleep_light = minutes;
    return record;
}

} // namespace

// Each test opens a page of its own, works the controls and then compares what the simulated mouse
// received, and in places what the store holds. Writes reach the mouse through the event loop, so
// those checks use the QTRY macros, which keep it running until the value arrives or the time is
// up. State such as the remembered sleep time therefore never passes from one test to the next.
class TestPerformancePanel : public QObject
{
    Q_OBJECT
private slots:
    void showsTheRecord();
    void sleepSliderAndNeverSleep();
    void clickOnTheGrooveJumpsThere_data();
    void clickOnTheGrooveJumpsThere();
    void releasingAtZeroSetsNeverSleep();
    void clearingNeverSleepFromZeroWritesTen();
    void laterRecordKeepsTheRememberedTime();
    void wiredRateWritesNothing();
    void receiverRates_data();
    void receiverRates();
    void followsTheMousesRate();
    void wakeUpAndDirection_data();
    void wakeUpAndDirection();
};

void TestPerformancePanel::showsTheRecord()
{
    DeviceSettings record = withSleep(30);
    record.scroll_flag = 1;
    record.wakeup_flag = 1;
    PerformancePage page(SimulatedBackend::Mode::Receiver, record);
    QVERIFY(page.panel());
    QCOMPARE(page.sleepSlider()->value(), 30);
    QVERIFY(!page.neverSleepBox()->isChecked());
    // The choices stand in the order of their values, so a flag of 1 has to check the button at
    // index 1.
    QVERIFY(page.choices("directionCard").at(1)->isChecked());
    QVERIFY(page.choices("wakeUpCard").at(1)->isChecked());
    QCOMPARE(page.rateChoices().size(), 4);
    // The record leaves the rate at the product default, which is the fourth choice.
    QVERIFY(page.rateChoices().at(3)->isChecked());
}

void TestPerformancePanel::sleepSliderAndNeverSleep()
{
    PerformancePage page;
    page.releaseSlider(25);
    QTRY_COMPARE(received(page.mouse()).sleep_light, 25);
    // Going to "never sleep" writes 0 and moves the slider to 0, so the 25 that comes back below
    // can't be read off the slider: the panel has to remember it.
    page.toggleNeverSleep();
    QVERIFY(page.neverSleepBox()->isChecked());
    QCOMPARE(page.sleepSlider()->value(), 0);
    QTRY_COMPARE(received(page.mouse()).sleep_light, 0);
    page.toggleNeverSleep();
    QTRY_COMPARE(received(page.mouse()).sleep_light, 25);
    // The time must also end up in the first configuration of the store, not just in the mouse.
    QCOMPARE(page.pages.store()->profile()->profiles().at(0).defaultConfig.sleep_light, 25);
}

void TestPerformancePanel::clickOnTheGrooveJumpsThere_data()
{
    QTest::addColumn<double>("at");
    // Both far from the value held (30) and from a page step (10) away from it.
    QTest::newRow("right") << 0.8;
    // Five percent aims at 5, while one page step down from 30 would stop at 20. On the right the
    // aim is 80 and a page step would stop at 40, so the tolerance of 5 below can't mistake a step
    // for a jump.
    QTest::newRow("left") << 0.05;
}

void TestPerformancePanel::clickOnTheGrooveJumpsThere()
{
    QFETCH(double, at);
    PerformancePage page(SimulatedBackend::Mode::Cable, withSleep(30));
    // The tab has to be in front before the slider is visible and laid out, since the click point
    // is computed from its width and height.
    page.pages.device()->tabFrame()->tabButton(TabKey::MouseConfig)->click();
    QSlider *slider = page.sleepSlider();
    QTRY_VERIFY(slider->isVisible());
    QCOMPARE(slider->value(), 30);
    const QPoint point(qRound(slider->width() * at), slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, {}, point);
    // Held: nothing goes to the mouse until the button is let go.
    QVERIFY(slider->isSliderDown());
    // Read while the button is still down, then used as the exact value that the mouse and the
    // slider must have after the release.
    const int expected = slider->value();
    // The position along the groove is taken as a share of 100: 0.8 gives 80, and values from 75
    // to 85 pass. The margin leaves room for the handle's width and the style's rounding.
    QVERIFY2(qAbs(expected - qRound(100 * at)) <= 5, qPrintable(QString::number(expected)));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, point);
    QTRY_COMPARE(received(page.mouse()).sleep_light, expected);
    QCOMPARE(slider->value(), expected);
}

void TestPerformancePanel::releasingAtZeroSetsNeverSleep()
{
    PerformancePage page;
    page.releaseSlider(0);
    // Letting go at 0 checks the box by itself, with no click on it.
    QVERIFY(page.neverSleepBox()->isChecked());
    QTRY_COMPARE(received(page.mouse()).sleep_light, 0);
    // Remembered as 10: clearing "never sleep" writes that.
    page.toggleNeverSleep();
    QTRY_COMPARE(received(page.mouse()).sleep_light, 10);
}

void TestPerformancePanel::clearingNeverSleepFromZeroWritesTen()
{
    // The mouse starts at 0, so there is no earlier time to go back to and clearing the box falls
    // back to 10.
    PerformancePage page(SimulatedBackend::Mode::Cable, withSleep(0));
    QVERIFY(page.neverSleepBox()->isChecked());
    page.toggleNeverSleep();
    QTRY_COMPARE(received(page.mouse()).sleep_light, 10);
}

void TestPerformancePanel::laterRecordKeepsTheRememberedTime()
{
    PerformancePage page(SimulatedBackend::Mode::Cable, withSleep(30));
    // A copy of the record in the store with only the sleep time changed, applied through the
    // store and not by the slider.
    DeviceSettings later = *page.pages.store()->mouseConfigInfo();
    later.sleep_light = 45;
    auto loading = page.pages.store()->applyMouseConfig(later);
    // The change is finished only when the returned future is ready; the slider is compared after
    // that.
    QTRY_VERIFY(loading.isReady());
    QCOMPARE(page.sleepSlider()->value(), 45);

    page.toggleNeverSleep();
    QTRY_COMPARE(received(page.mouse()).sleep_light, 0);
    page.toggleNeverSleep();
    // It is 30 and not 45: the slider shows the later record, but the remembered time stays that
    // of the first one.
    QTRY_COMPARE(received(page.mouse()).sleep_light, 30);
}

void TestPerformancePanel::wiredRateWritesNothing()
{
    DeviceSettings record = DeviceSettings::productDefaults();
    // A rate other than the one the cable shows, so a write caused by the click would be seen in
    // the record.
    record.report_rate = 0;
    PerformancePage page(SimulatedBackend::Mode::Cable, record);
    const QList<QAbstractButton *> choices = page.rateChoices();
    QCOMPARE(choices.size(), 1);
    QCOMPARE(choices.at(0)->text(), QStringLiteral("1000"));
    // The only choice is checked although the record holds 0, and clicking it must not uncheck it.
    QVERIFY(choices.at(0)->isChecked());
    choices.at(0)->click();
    QVERIFY(choices.at(0)->isChecked());
    // A write would have put its record into the store before anything went to the mouse.
    QCOMPARE(page.pages.store()->mouseConfigInfo()->report_rate, 0);
    QCOMPARE(settingsWrites(page.mouse()), 0);
}

void TestPerformancePanel::receiverRates_data()
{
    QTest::addColumn<int>("choice");
    QTest::newRow("125 Hz") << 0;
    QTest::newRow("250 Hz") << 1;
    QTest::newRow("500 Hz") << 2;
    QTest::newRow("1000 Hz") << 3;
}

void TestPerformancePanel::receiverRates()
{
    QFETCH(int, choice);
    DeviceSettings record = DeviceSettings::productDefaults();
    // The starting rate must differ from the one clicked, or the click would change nothing:
    // choice 3 starts from 0, the others start from 3.
    record.report_rate = choice == 3 ? 0 : 3;
    // A mark to look for in the written record, to show that the other settings travel along with
    // the rate.
    record.dpi4_value = 4200;
    PerformancePage page(SimulatedBackend::Mode::Receiver, record);
    page.rateChoices().at(choice)->click();
    QTRY_COMPARE(settingsWrites(page.mouse()), 1);
    QTRY_COMPARE(received(page.mouse()).report_rate, choice);
    // The whole record goes: the DPI stages as the store holds them.
    QCOMPARE(received(page.mouse()).dpi4_value, 4200);
}

void TestPerformancePanel::followsTheMousesRate()
{
    PerformancePage page(SimulatedBackend::Mode::Receiver);
    page.mouse()->pushStatus(1, 1);
    QTRY_VERIFY(page.rateChoices().at(1)->isChecked());
    // Following a rate that the mouse reported must not send it back as a new setting.
    QCOMPARE(settingsWrites(page.mouse()), 0);
}

void TestPerformancePanel::wakeUpAndDirection_data()
{
    QTest::addColumn<bool>("wakeUp");
    QTest::addColumn<int>("value");
    QTest::newRow("click wake-up") << true << 0;
    QTest::newRow("move wake-up") << true << 1;
    QTest::newRow("forward") << false << 0;
    QTest::newRow("reverse") << false << 1;
}

void TestPerformancePanel::wakeUpAndDirection()
{
    QFETCH(bool, wakeUp);
    QFETCH(int, value);
    DeviceSettings record = DeviceSettings::productDefaults();
    // Both flags start at the opposite of the value clicked, so the click is a real change. For
    // "move wake-up" both start at 0, and afterwards the wake-up flag must be 1 and the direction
    // flag still 0.
    record.wakeup_flag = 1 - value;
    record.scroll_flag = 1 - value;
    PerformancePage page(SimulatedBackend::Mode::Cable, record);
    QAbstractButton *button = page.choices(wakeUp ? "wakeUpCard" : "directionCard").at(value);
    button->click();
    QTRY_COMPARE(settingsWrites(page.mouse()), 1);
    const DeviceSettings written = received(page.mouse());
    QCOMPARE(wakeUp ? written.wakeup_flag : written.scroll_flag, value);
    // The flag of the other card has to keep its starting value, which catches a card that writes
    // the wrong field.
    QCOMPARE(wakeUp ? written.scroll_flag : written.wakeup_flag, 1 - value);
}

QTEST_MAIN(TestPerformancePanel)
#include "test_performance_panel.moc"
