// SPDX-License-Identifier: GPL-3.0-or-later
// The DPI panel over the simulated mouse: committing typed and dragged values, selecting a
// group, following the mouse's own DPI button, restoring the product's groups, taking a record
// whose stage lies past its count, and what zt460rxctl reads back after a change in the window.
#include "i18n/language_service.h"
#include "panels/dpi/dpi_panel.h"
#include "panels/dpi/dpi_tile.h"
#include "panels/dpi/marked_slider.h"
#include "panels/dpi/round_selector.h"
#include "sim/simulated_memory_file.h"
#include "state/state_store.h"
#include "tests/support/find_child.h"
#include "tests/support/panel_test_support.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QTest>

using namespace zt;
using namespace zt::test;

namespace {

/// The product's six groups as the mouse holds them after a factory reset.
const QList<int> ProductValues{800, 1600, 2400, 3200, 6500, 10000};

// Reads all six stage slots whatever dpi_count says. A stage for which dpiValue() has nothing
// becomes -1, so the list keeps its length and a failed comparison still points at the right
// stage.
QList<int> dpiValues(const DeviceSettings &record)
{
    QList<int> values;
    for (int stage = 0; stage < 6; ++stage)
        values.append(record.dpiValue(stage).value_or(-1));
    return values;
}

/// A device page on the cable with the settings panels, its mouse holding `record` if given.
struct DpiPage
{
    explicit DpiPage(std::optional<DeviceSettings> record = {})
        : pages(SimulatedBackend::Mode::Cable, settingsPanels())
    {
        // The record has to be in the simulated mouse before openDevice(), so that the page meets
        // it as the mouse's own content and not as a later change.
        if (record)
            store(mouse(), *record);
        pages.openDevice();
    }
    SimulatedMouse *mouse() const { return pages.backend.cable(); }
    DpiPanel *panel() const { return pages.panel<DpiPanel>(TabKey::MouseDpi); }
    /// The shown groups' `T`s named `name`, in position order; the columns of an earlier
    /// count, let go later by the panel, are gone first.
    template <class T> QList<T *> shown(const char *name) const
    {
        // Columns the panel released with deleteLater() remain its children until their deferred
        // deletion is delivered. Without this call a lookup right after a rebuild would find old
        // and new columns together, and counts and positions would be wrong.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return children<T>(panel(), name);
    }
    QList<DpiTile *> tiles() const { return shown<DpiTile>("dpiTile"); }
    QList<RoundSelector *> selectors() const { return shown<RoundSelector>("dpiSelector"); }
    /// The active group: the one whose selector is checked.
    int selected() const
    {
        // Gives the position among the shown selectors, counted from 0, or -1 if none is checked.
        const QList<RoundSelector *> all = selectors();
        const auto checked = std::find_if(all.cbegin(), all.cend(),
                                          [](const RoundSelector *s) { return s->isChecked(); });
        return checked == all.cend() ? -1 : int(checked - all.cbegin());
    }
    // The selector's position is used as the tile's, so both lists must come in the same column
    // order. It needs a checked selector, since -1 is out of range for at(). Tests call this
    // afresh instead of keeping the pointer, because a rebuild of the columns replaces the tiles.
    DpiTile *activeTile() const { return tiles().at(selected()); }
    MarkedSlider *slider() const { return child<MarkedSlider>(panel(), "dpiSlider"); }

    PageFixture pages;
};

// Replaces the tile's text by key events, as a user would. The old text is removed first,
// otherwise the new digits would join it; with an empty `text` no digit is sent and Return commits
// an empty tile.
void typeAndEnter(DpiTile *tile, const QString &text)
{
    tile->selectAll();
    tile->del();
    QTest::keyClicks(tile, text);
    QTest::keyClick(tile, Qt::Key_Return);
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared here. A slot ending in _data is
// not a test itself but supplies the rows for the test of the same name, which then runs once per
// row.
class TestDpiPanel : public QObject
{
    Q_OBJECT
private slots:
    void showsTheMousesGroups();
    void commitsTypedValue_data();
    void commitsTypedValue();
    void leavingAnyTileCommitsTheActiveValueAgain();
    void releasingTheSliderCommits();
    void selectingWritesOnlyTheStage();
    void recordWithStagePastItsCount();
    void followingTheMouseWritesNothing();
    void restoreWritesTheProductGroups();
    void withoutGroupsShowsTheNotice();
    void markOpacity_data();
    void markOpacity();
    void commandLineReadsTheChange();
    void followsWhatTheCommandLineChanged();
    void refusedValuesInTheMouseAreSaid();
    void unconfirmedChangeIsShown();
};

void TestDpiPanel::showsTheMousesGroups()
{
    DpiPage page;
    QVERIFY(page.panel());
    QCOMPARE(page.tiles().size(), 6);
    // Stage positions count from 0, so position 1 is the second product group, 1600. The tile, the
    // selector's caption and the slider below must all agree on it.
    QCOMPARE(page.selected(), 1);
    QCOMPARE(page.activeTile()->text(), QStringLiteral("1600"));
    QVERIFY(page.activeTile()->isActive());
    QVERIFY(page.tiles().at(0)->isReadOnly());
    QCOMPARE(page.selectors().at(1)->text(), QStringLiteral("Current DPI"));
    QVERIFY(page.selectors().at(0)->text().isEmpty());
    QCOMPARE(page.slider()->value(), 1600);
    QCOMPARE(page.slider()->minimum(), 200);
    QCOMPARE(page.slider()->maximum(), 10000);
    QCOMPARE(page.slider()->effectiveFillColor(), QColor(0x00, 0x00, 0xff));
}

void TestDpiPanel::commitsTypedValue_data()
{
    // Committed values lie in 200 to 10000 on steps of 50. 199 is raised to 200 and 10001 lowered
    // to 10000; 1234 lies between 1200 and 1250 and becomes 1250, while 1250 stays as it is. An
    // empty tile counts as the minimum.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("committed");
    QTest::newRow("below min") << "199" << 200;
    QTest::newRow("rounds up to the step") << "1234" << 1250;
    QTest::newRow("on a step") << "1250" << 1250;
    QTest::newRow("above max") << "10001" << 10000;
    QTest::newRow("empty") << "" << 200;
}

void TestDpiPanel::commitsTypedValue()
{
    QFETCH(QString, typed);
    QFETCH(int, committed);
    DpiPage page;
    typeAndEnter(page.activeTile(), typed);

    QCOMPARE(page.activeTile()->text(), QString::number(committed));
    QCOMPARE(page.slider()->value(), committed);
    // Every group's value goes to the mouse, those past the count too.
    QList<int> expected = ProductValues;
    // The typed value belongs to position 1, the active group; the other five must arrive at the
    // mouse unchanged.
    expected[1] = committed;
    // The write reaches the mouse through the event loop, so the test polls here. Once it has
    // arrived, the store's current record and the first configuration's saved record must hold the
    // same six values.
    QTRY_COMPARE(dpiValues(received(page.mouse())), expected);
    QCOMPARE(received(page.mouse()).dpi_index, 1);
    QCOMPARE(dpiValues(*page.pages.store()->mouseConfigInfo()), expected);
    QCOMPARE(dpiValues(page.pages.store()->profile()->profiles().at(0).defaultConfig), expected);
}

void TestDpiPanel::leavingAnyTileCommitsTheActiveValueAgain()
{
    DpiPage page;
    typeAndEnter(page.activeTile(), QStringLiteral("3000"));
    // The first write must have arrived before the focus event is sent; otherwise a count of 2
    // could not be put down to leaving the tile.
    QTRY_COMPARE(settingsWrites(page.mouse()), 1);

    // The event is made by hand and delivered straight to the tile, so the test does not depend on
    // which widget really has the focus. Tile 4 is not the active one: its 6500 must stay, while
    // the active group's 3000 is written a second time.
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(page.tiles().at(4), &leave);
    QTRY_COMPARE(settingsWrites(page.mouse()), 2);
    QCOMPARE(received(page.mouse()).dpi2_value, 3000);
    QCOMPARE(page.tiles().at(4)->text(), QStringLiteral("6500"));
}

void TestDpiPanel::releasingTheSliderCommits()
{
    DpiPage page;
    MarkedSlider *slider = page.slider();
    // Holding the slider down and moving its position plays a drag without mouse events. Letting
    // go with setSliderDown(false) emits sliderReleased, and the value is then brought to a step:
    // 3330 becomes 3350 in the tile and in the mouse.
    slider->setSliderDown(true);
    slider->setSliderPosition(3330);
    // While dragged the tile follows and nothing is written.
    QCOMPARE(page.activeTile()->text(), QStringLiteral("3330"));
    QCOMPARE(settingsWrites(page.mouse()), 0);
    slider->setSliderDown(false);
    QCOMPARE(page.activeTile()->text(), QStringLiteral("3350"));
    QTRY_COMPARE(received(page.mouse()).dpi2_value, 3350);
}

void TestDpiPanel::selectingWritesOnlyTheStage()
{
    DpiPage page;
    page.selectors().at(3)->click();
    QCOMPARE(page.selected(), 3);
    QCOMPARE(page.activeTile()->text(), QStringLiteral("3200"));
    QCOMPARE(page.selectors().at(3)->text(), QStringLiteral("Current DPI"));
    QTRY_COMPARE(received(page.mouse()).dpi_index, 3);
    // The record sent with the new stage must still carry the product's six values; a selection
    // changes dpi_index alone.
    QCOMPARE(dpiValues(received(page.mouse())), ProductValues);
}

void TestDpiPanel::recordWithStagePastItsCount()
{
    DeviceSettings record = DeviceSettings::productDefaults();
    // Stage 7 does not exist among four groups. The panel shows the last one, position 3 with
    // 3200, but the store keeps the 7 as read and opening the page writes nothing back to the
    // mouse.
    record.dpi_index = 7;
    record.dpi_count = 4;
    record.dpi3_value = 0; // read as 50 by the mouse's clamp, so it shows as 50
    DpiPage page(record);

    QCOMPARE(page.tiles().size(), 4);
    QCOMPARE(page.selected(), 3);
    QCOMPARE(page.activeTile()->text(), QStringLiteral("3200"));
    QCOMPARE(page.pages.store()->mouseConfigInfo()->dpi_index, 7);
    QCOMPARE(page.pages.store()->dpiSyncData(), false);
    QCOMPARE(settingsWrites(page.mouse()), 0);
}

void TestDpiPanel::followingTheMouseWritesNothing()
{
    DpiPage page;
    const DeviceSettings before = *page.pages.store()->mouseConfigInfo();
    // The simulated mouse reports stage 4 by itself, as after a press of its DPI button. The panel
    // moves to the fifth group, 6500.
    page.mouse()->pushStatus(4, 3);
    QTRY_COMPARE(page.selected(), 4);
    QCOMPARE(page.activeTile()->text(), QStringLiteral("6500"));
    QCOMPARE(page.slider()->value(), 6500);
    // The reported stage changes what is shown, not the stored record. Were it taken for an edit,
    // the panel would send back to the mouse what the mouse had just announced.
    QCOMPARE(*page.pages.store()->mouseConfigInfo(), before);
    QCOMPARE(settingsWrites(page.mouse()), 0);
}

void TestDpiPanel::restoreWritesTheProductGroups()
{
    DeviceSettings record = DeviceSettings::productDefaults();
    record.dpi_index = 0;
    record.dpi_count = 3;
    record.dpi1_value = 400;
    record.dpi2_value = 900;
    // A setting outside the DPI groups with an unusual value. The restore writes a whole record,
    // so this shows that the other settings are carried over and not reset with the groups.
    record.sleep_light = 42;
    DpiPage page(record);
    QCOMPARE(page.tiles().size(), 3);
    QCOMPARE(page.activeTile()->text(), QStringLiteral("400"));

    child<QPushButton>(page.panel(), "dpiRestoreButton")->click();
    // The panel goes from three columns to six. tiles() clears away the three old ones first, so
    // the count covers the new columns alone.
    QCOMPARE(page.tiles().size(), 6);
    QCOMPARE(page.selected(), 1);
    QCOMPARE(page.slider()->value(), 1600);
    QTRY_COMPARE(dpiValues(received(page.mouse())), ProductValues);
    // Read after the polling above has seen the product's values, so stage, count and sleep_light
    // are checked on the restored record and not on the one the test stored.
    const DeviceSettings written = received(page.mouse());
    QCOMPARE(written.dpi_index, 1);
    QCOMPARE(written.dpi_count, 6);
    QCOMPARE(written.sleep_light, 42);
}

void TestDpiPanel::withoutGroupsShowsTheNotice()
{
    DpiPage page;
    // Emptying the product's groups in the store takes away both the columns and what a restore
    // would go back to.
    page.pages.store()->setMouseDPIGroups({});
    QVERIFY(page.tiles().isEmpty());
    auto *notice = page.panel()->findChild<QLabel *>(QStringLiteral("dpiEmpty"));
    // isHidden() asks about the label itself, whereas isVisible() would also depend on its
    // ancestors being on screen.
    QVERIFY(!notice->isHidden());
    QCOMPARE(notice->text(), QStringLiteral("No DPI groups available."));
    // Nothing to restore to, and nothing is written.
    page.panel()->restoreDefaults();
    QVERIFY(page.tiles().isEmpty());
    QCOMPARE(settingsWrites(page.mouse()), 0);
}

void TestDpiPanel::markOpacity_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<qreal>("opacity");
    // The mark stands at 2000 and the distance of 50 is inclusive on both sides: 1950 and 2050
    // give full opacity, 2051 already gives 0.8.
    QTest::newRow("on the mark") << 2000 << 1.0;
    QTest::newRow("50 above") << 2050 << 1.0;
    QTest::newRow("50 below") << 1950 << 1.0;
    QTest::newRow("51 above") << 2051 << 0.8;
    QTest::newRow("far") << 5000 << 0.8;
}

void TestDpiPanel::markOpacity()
{
    QFETCH(int, value);
    QFETCH(qreal, opacity);
    QCOMPARE(MarkedSlider::markOpacity(2000, value), opacity);
}

void TestDpiPanel::commandLineReadsTheChange()
{
    DpiPage page;
    typeAndEnter(page.activeTile(), QStringLiteral("4321"));
    // 4321 is nearer to 4300 than to 4350, so this also shows that a value between steps goes up
    // and not to the nearest step.
    QTRY_COMPARE(received(page.mouse()).dpi2_value, 4350);

    // The tool keeps the simulated mouse's memory beside its store: hand it this mouse's.
    const QString dir = QFileInfo(page.pages.storage.filePath()).absolutePath();
    // QSaveFile puts the file in place on commit(), so it must be committed before the tool starts
    // or the tool would not find this mouse's memory.
    QSaveFile memory(dir + QStringLiteral("/simulated-mouse.json"));
    QVERIFY(memory.open(QIODevice::WriteOnly));
    // Both memory areas go in as hex strings under the key of the connection, which matches the
    // --simulate=cable given to the tool below.
    const QJsonObject cable{
        {QStringLiteral("settings"), QString::fromLatin1(page.mouse()->settingsMemory().toHex())},
        {QStringLiteral("buttons"), QString::fromLatin1(page.mouse()->buttonTable().toHex())}};
    memory.write(QJsonDocument(QJsonObject{{QStringLiteral("cable"), cable}}).toJson());
    QVERIFY(memory.commit());

    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The three variables point into the test's own directory, so that paths the tool derives from
    // them do not lead to the files of the user running the tests.
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        env.insert(QString::fromLatin1(name), dir + QStringLiteral("/home"));
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(ZT460RXCTL_PATH),
               {QStringLiteral("--simulate=cable"), QStringLiteral("--storage"), dir,
                QStringLiteral("--json"), QStringLiteral("settings")});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    const QJsonObject shown = QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
    QCOMPARE(shown.value(QStringLiteral("dpi2_value")).toInt(), 4350);
    QCOMPARE(shown.value(QStringLiteral("dpi_index")).toInt(), 1);
}

namespace {

/// Runs zt460rxctl over the simulated cable with the store and mouse memory in `dir`.
int runTool(const QString &dir, QStringList args)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        env.insert(QString::fromLatin1(name), dir + QStringLiteral("/home"));
    tool.setProcessEnvironment(env);
    args << QStringLiteral("--simulate=cable") << QStringLiteral("--storage") << dir;
    tool.start(QStringLiteral(ZT460RXCTL_PATH), args);
    // False means that the tool did not start or did not end within 60 seconds. The callers expect
    // 0, so -1 makes their comparison fail.
    if (!tool.waitForFinished(60000))
        return -1;
    return tool.exitCode();
}

} // namespace

void TestDpiPanel::followsWhatTheCommandLineChanged()
{
    DpiPage page;
    const QString store = page.pages.storage.filePath();
    const QString dir = QFileInfo(store).absolutePath();
    // The window and the tool act on one simulated mouse, as on the hardware.
    page.pages.backend.shareMemory(
        std::make_shared<SimulatedMemoryFile>(SimulatedMemoryFile::besideStore(store)));
    // Looks the configuration up anew at each call, since the tool changes the profiles while the
    // test runs.
    const auto stored = [&page](int position) {
        return page.pages.store()->profile()->profiles().at(position).defaultConfig;
    };

    // A change of the record's content reaches the tab, and the next edit keeps it.
    QCOMPARE(runTool(dir, {QStringLiteral("set"), QStringLiteral("dpi1_value=1700")}), 0);
    // The tool has already ended here, but the page learns of the change later through the event
    // loop. The edit of the second group must wait for that, as it sends a whole record and has to
    // include the new 1700.
    QTRY_COMPARE(page.tiles().at(0)->text(), QStringLiteral("1700"));
    typeAndEnter(page.activeTile(), QStringLiteral("3000"));
    QTRY_COMPARE(received(page.mouse()).dpi2_value, 3000);
    QCOMPARE(received(page.mouse()).dpi1_value, 1700);
    QCOMPARE(stored(0).dpi1_value, 1700);

    // A switch made by the tool: the window shows and edits the configuration now in use.
    QCOMPARE(runTool(dir, {QStringLiteral("profile-create"), QStringLiteral("Game")}), 0);
    // Changes configuration 1 while configuration 0 is still in use; the switch that follows
    // brings its 900 to the window.
    QCOMPARE(runTool(dir, {QStringLiteral("--profile"), QStringLiteral("1"), QStringLiteral("set"),
                           QStringLiteral("dpi1_value=900")}),
             0);
    QCOMPARE(runTool(dir, {QStringLiteral("profile-switch"), QStringLiteral("1")}), 0);
    // The new index and then the tile's text are awaited before typing, so the edit starts from
    // configuration 1. Its 3500 must be saved there, while configuration 0 keeps the 3000 typed
    // earlier.
    QTRY_COMPARE(page.pages.store()->profileIndex(), 1);
    QTRY_COMPARE(page.tiles().at(0)->text(), QStringLiteral("900"));
    typeAndEnter(page.activeTile(), QStringLiteral("3500"));
    QTRY_COMPARE(received(page.mouse()).dpi2_value, 3500);
    QCOMPARE(received(page.mouse()).dpi1_value, 900);
    QCOMPARE(stored(1).dpi2_value, 3500);
    QCOMPARE(stored(0).dpi2_value, 3000);

    // A page opened afresh shows and edits the configuration in use, not the on-board one.
    QVERIFY(page.pages.openDevice());
    QCOMPARE(page.pages.store()->profileIndex(), 1);
    QTRY_COMPARE(page.tiles().at(0)->text(), QStringLiteral("900"));
    typeAndEnter(page.activeTile(), QStringLiteral("4000"));
    // Edits made after reopening must also go to configuration 1; the 3000 in configuration 0
    // shows that it was left alone.
    QTRY_COMPARE(stored(1).dpi2_value, 4000);
    QCOMPARE(stored(0).dpi2_value, 3000);
}

void TestDpiPanel::refusedValuesInTheMouseAreSaid()
{
    // Seven stages: no panel sets that, and the page must say so rather than show it.
    DeviceSettings odd = DeviceSettings::productDefaults();
    odd.dpi_count = 7;
    DpiPage page(odd);
    QTRY_COMPARE(page.pages.toasts.toasts().size(), 1);
    const Toast *toast = page.pages.toasts.toasts().first();
    QCOMPARE(toast->kind(), ToastKind::Error);
    // The expected text comes from the page's own language service, so the check does not depend
    // on the language in use. The toast must begin with it and also name the refused field.
    const QString message =
        page.pages.document()->language()->t(QStringLiteral("mouseValuesRefused"));
    QVERIFY2(toast->text().startsWith(message), qPrintable(toast->text()));
    QVERIFY2(toast->text().contains(QLatin1String("dpi_count")), qPrintable(toast->text()));
}

void TestDpiPanel::unconfirmedChangeIsShown()
{
    // The mouse takes the record but its answer, and that of the record sent once more, is lost.
    DpiPage page;
    // The options are changed after the page has opened, so the lost answers hit the edit and not
    // the reading at the start. Two drops cover the first sending and its one repeat.
    SimOptions lost = page.mouse()->options();
    lost.dropAnswers = 2;
    page.mouse()->setOptions(lost);
    typeAndEnter(page.activeTile(), QStringLiteral("3000"));

    QTRY_COMPARE(page.pages.toasts.toasts().size(), 1);
    const Toast *toast = page.pages.toasts.toasts().first();
    QCOMPARE(toast->kind(), ToastKind::Error);
    QCOMPARE(toast->text(), page.pages.document()->language()->t(QStringLiteral("notConfirmed")));
    // The mouse counts both sendings, as it takes the record each time and merely its answers are
    // lost. A third write would mean one repeat too many.
    QCOMPARE(settingsWrites(page.mouse()), 2);
}

QTEST_MAIN(TestDpiPanel)
#include "test_dpi_panel.moc"
