// SPDX-License-Identifier: GPL-3.0-or-later
// The device session end to end: the state store over the device link and the simulated mouse.
#include "assets/asset_store.h"
#include "buttons/macro_encoder.h"
#include "device/device_link.h"
#include "i18n/language_service.h"
#include "protocol/mouse_device.h"
#include "sim/simulated_backend.h"
#include "sim/simulated_mouse.h"
#include "state/state_store.h"
#include "storage/storage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

using namespace zt;
using namespace std::chrono_literals;

namespace {

// Short time-outs: a command without an answer gives up after 60 ms, the version after 100 ms.
constexpr auto ReadTimeout = 60ms;
constexpr auto VersionTimeout = 100ms;

// Both names also end the storage keys, as in tvn_mouse_profiles_ plus the name, so the storage
// checks below depend on the exact text.
const QString CableName = QStringLiteral("ZT460RX Gaming Mouse");
const QString DongleName = QStringLiteral("USB DONGLE");

/// One page: simulated mouse, device link, storage, language and state store.
struct Page
{
    // By default a page has a mouse on the cable. The initialiser list follows the declaration
    // order of the members, and that order decides what is built first.
    explicit Page(const QString &storagePath,
                  SimulatedBackend::Mode mode = SimulatedBackend::Mode::Cable,
                  SimOptions options = {})
        : backend(mode, options), link(&backend, ReadTimeout), storage(storagePath),
          language(&storage, &assets),
          store(&link, &storage, &language, AssetStore(), VersionTimeout)
    {
    }

    // waitFor runs the event loop until the opening has finished, so a test can go on in plain
    // sequence. An empty name states no preference.
    bool connect(const QString &name = {}) { return QCoro::waitFor(store.connectMouse({}, name)); }
    // The cable mouse wins when both devices exist. In Mode::Both this is therefore not the
    // receiver, even if the receiver is the one that was opened.
    SimulatedMouse *mouse() const { return backend.cable() ? backend.cable() : backend.receiver(); }

    // The order of these members matters. Each one is built after those it takes a pointer to, and
    // the store comes last because it uses the link, the storage and the language. Destruction
    // runs the other way, so the store goes before what it points to.
    AssetStore assets;
    SimulatedBackend backend;
    DeviceLink link;
    Storage storage;
    LanguageService language;
    StateStore store;
};

// Lays the given actions over the factory table from slot 0 on, four bytes to a slot: type, code1,
// code2, code3. With two actions, bytes 0 to 7 change and the later slots keep their factory
// bytes. The list must not hold more actions than the table has slots, or the index runs past its
// end.
QByteArray slotBytes(std::initializer_list<ButtonAction> actions)
{
    QByteArray bytes = SimulatedMouse::factoryButtonTable();
    int i = 0;
    for (const auto &a : actions) {
        bytes[4 * i] = char(a.type);
        bytes[4 * i + 1] = char(a.code1);
        bytes[4 * i + 2] = char(a.code2);
        bytes[4 * i + 3] = char(a.code3);
        ++i;
    }
    return bytes;
}

// The last n entries. The lower bound of 0 covers a list shorter than n, which comes back whole.
QList<int> tail(const QList<int> &list, qsizetype n)
{
    return list.mid(std::max<qsizetype>(0, list.size() - n));
}

// Here keys counts single events, not pairs: 6 gives KeyA with the flags true, false, true, false,
// true, false. An even number leaves each true event followed by a false one.
Macro macroNamed(const char *name, int keys)
{
    Macro m;
    m.name = QString::fromLatin1(name);
    for (int i = 0; i < keys; ++i)
        m.actions.append(MacroAction::key(QStringLiteral("KeyA"), i % 2 == 0));
    return m;
}

} // namespace

// Each test builds its own Page, so no connection or queue is carried over. A function ending in
// _data fills the table of rows with which Qt Test calls its namesake, once per row.
class TestStateStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Storage file of the current test or data row. Two pages built on it within one test share
    // what was saved.
    QString m_path;
    int m_run = 0;

private slots:
    // Qt Test calls this before each test function and before each data row. Counting up first
    // gives storage1.json, storage2.json and so on, so profiles and macros saved by one run cannot
    // turn up in the next.
    void init() { m_path = m_dir.filePath(QStringLiteral("storage%1.json").arg(++m_run)); }

    void initialFields()
    {
        // The page is not connected here, so these are the values a user interface sees before any
        // device has been opened.
        Page page(m_path);
        const StateStore &s = page.store;
        QCOMPARE(s.deviceStatus(), false);
        QCOMPARE(s.connectedMouse(), nullptr);
        QCOMPARE(s.deviceVersion(), QStringLiteral("1.0.1"));
        QCOMPARE(s.dongleVersion(), QStringLiteral("1.0.1"));
        QCOMPARE(s.connectMode(), QStringLiteral("USB"));
        QCOMPARE(s.connectionMode(), ConnectionMode::None);
        QVERIFY(!s.isOnCable());
        QVERIFY(!s.mouseConfigInfo());
        QCOMPARE(s.dpiSyncData(), true);
        QCOMPARE(s.mouseDPIInfo()["max"].toInt(), 12000);
        QCOMPARE(s.mouseDPIInfo()["sliderMarks"].toArray().size(), 6);
        QCOMPARE(s.selKeyIndex(), -1);
        QCOMPARE(s.currentTab(), QStringLiteral("home"));
        QCOMPARE(s.profileIndex(), 0);
        QVERIFY(s.mouseKeys().isEmpty());
    }

    void opensByCableAndReadsEverything()
    {
        Page page(m_path);
        // This has to come before connect, because the opening reads the button table. Slot 1 gets
        // 16, 1, 27, 0, and the store is expected to derive both the name Cut and the language key
        // 104 from those bytes.
        page.mouse()->setButtonTable(slotBytes({{32, 1, 0, 0}, {16, 1, 27, 0}}));
        QVERIFY(page.connect());
        const StateStore &s = page.store;
        // The whole list is compared, so an extra, missing or reordered command during the opening
        // fails here.
        QCOMPARE(page.mouse()->receivedCommands(), (QList<int>{237, 82, 4, 8, 14}));
        QVERIFY(s.deviceStatus());
        QVERIFY(s.connectedMouse());
        QCOMPARE(s.connectMode(), QStringLiteral("有线连接"));
        QCOMPARE(s.connectionMode(), ConnectionMode::Cable);
        QVERIFY(s.isOnCable());
        QCOMPARE(s.deviceName(), CableName);
        QCOMPARE(s.deviceId(), CableName);
        QCOMPARE(s.mouseStatus(), 1);
        QCOMPARE(s.deviceVersion(), QStringLiteral("3.1.9"));
        QVERIFY(s.hasMacroType4());
        QVERIFY(s.mouseConfigInfo());
        // The stage shown at first comes from the settings just read. Later, status reports can
        // move it away from dpi_index, as statusReportMovesTheStageOnly shows.
        QCOMPARE(s.mouseDpi(), *s.mouseConfigInfo()->dpi_index);
        QCOMPARE(s.mouseKeys().at(1).keyName, QStringLiteral("Cut"));
        QCOMPARE(s.mouseKeys().at(1).lang, QStringLiteral("104"));
        QCOMPARE(s.mouseDPIGroups().size(), 6);
        QCOMPARE(s.mouseLayout().size(), 10);

        // First opening: the built-in list, its on-board configuration holding what was read,
        // kept in memory until the first change.
        QVERIFY(!page.storage.getItem("tvn_mouse_profiles_" + CableName));
        const QList<Profile> &profiles = page.store.profile()->profiles();
        QCOMPARE(profiles.size(), 1);
        QCOMPARE(profiles[0].name, QStringLiteral("onboardConfig"));
        QCOMPARE(profiles[0].mouseKeys, s.mouseKeys());
        QCOMPARE(profiles[0].defaultConfig, *s.mouseConfigInfo());
    }

    void refusedOpenIsKnownBeforeAnyCommand()
    {
        // No permission: the opening ends at once with the fix, and shows no values.
        Page page(m_path);
        // The error is set before connect so that the open itself fails. deviceStatus and
        // mouseConfigInfo must then look as they did before the attempt.
        page.backend.setOpenError(page.backend.cable(), HidOpenError::PermissionDenied);
        QVERIFY(!page.connect());
        QVERIFY(!page.store.deviceStatus());
        QVERIFY(!page.store.mouseConfigInfo());
        QVERIFY(page.store.openError().contains(QLatin1String("70-zt460rx.rules")));
        QVERIFY(page.link.isIdle());
    }

    // The rows fix the rule of choice. With both devices present, an empty name takes the cable, a
    // known name takes its device and an unknown name opens nothing. With a single device the name
    // does not filter: the receiver opens although the cable's name was asked for.
    void choosesTheDevice_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("connectMode");
        QTest::newRow("both, empty name: cable")
            << int(SimulatedBackend::Mode::Both) << QString() << true << QStringLiteral("有线连接");
        QTest::newRow("both, USB DONGLE: receiver")
            << int(SimulatedBackend::Mode::Both) << DongleName << true
            << QStringLiteral("2.4G连接");
        QTest::newRow("both, other name: nothing")
            << int(SimulatedBackend::Mode::Both) << QStringLiteral("Other") << false
            << QStringLiteral("USB");
        QTest::newRow("receiver alone, cable's name")
            << int(SimulatedBackend::Mode::Receiver) << CableName << true
            << QStringLiteral("2.4G连接");
    }
    void choosesTheDevice()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(bool, opened);
        QFETCH(QString, connectMode);
        Page page(m_path, SimulatedBackend::Mode(mode));
        QCOMPARE(page.connect(name), opened);
        QCOMPARE(page.store.deviceStatus(), opened);
        QCOMPARE(page.store.connectMode(), connectMode);
        QCOMPARE(page.store.isOnCable(), connectMode == QStringLiteral("有线连接"));
        QCOMPARE(page.store.connectionMode() == ConnectionMode::Receiver,
                 connectMode == QStringLiteral("2.4G连接"));
        // The row that opens nothing uses Mode::Both, so both pointers can be followed. cable()
        // can be null in other modes, as mouse() allows for, so a new failing row with one device
        // would need its own check.
        if (!opened) {
            QVERIFY(page.backend.cable()->receivedCommands().isEmpty());
            QVERIFY(page.backend.receiver()->receivedCommands().isEmpty());
        }
    }

    // Opening succeeds although the mouse gives no values: deviceStatus describes the opened
    // device, mouseStatus the mouse behind it. The same five commands go out as with a live mouse,
    // and those without an answer end by their time-out.
    void receiverWithItsMouseOffShowsDefaults()
    {
        SimOptions off;
        off.mouseOff = true;
        Page page(m_path, SimulatedBackend::Mode::Receiver, off);
        QVERIFY(page.connect());
        const StateStore &s = page.store;
        QVERIFY(s.deviceStatus());
        QCOMPARE(s.mouseStatus(), 0);
        QCOMPARE(s.battery(), 0);
        QVERIFY(!s.mouseConfigInfo());
        QCOMPARE(s.deviceTimeId(), QString());
        // With no version read, the initial value stays. The buttons likewise fall back to the
        // factory records.
        QCOMPARE(s.deviceVersion(), QStringLiteral("1.0.1"));
        QCOMPARE(s.mouseKeys(), ButtonSlots::factoryRecords());
        QCOMPARE(s.mouseDPIGroups().size(), 6);
        // The default maximum after such an opening differs from the 12000 that initialFields
        // expects before any opening.
        QCOMPARE(s.mouseDPIInfo()["max"].toInt(), 10000);
        QCOMPARE(page.mouse()->receivedCommands(), (QList<int>{237, 82, 4, 8, 14}));
        // Nothing was read, so the on-board configuration keeps the built-in values.
        QCOMPARE(page.store.profile()->profiles(), ProfileStore::builtInProfiles());
    }

    void statusReportMovesTheStageOnly()
    {
        Page page(m_path);
        QVERIFY(page.connect());
        // A copy, so that the later comparison sets the settings after the report against those
        // before it.
        const DeviceSettings before = *page.store.mouseConfigInfo();
        page.mouse()->pushStatus(4, 2);
        // A pushed report reaches the store through the event loop, hence the retrying compare.
        // The report rate comes with the same report, so a plain compare is enough for it
        // afterwards.
        QTRY_COMPARE(page.store.mouseDpi(), 4);
        QCOMPARE(page.store.mouseReportRate(), 2);
        QCOMPARE(*page.store.mouseConfigInfo(), before);
        page.mouse()->pushBattery(77, 1);
        QTRY_COMPARE(page.store.battery(), 77);
        QCOMPARE(page.store.chargeFlag(), 1);
        page.mouse()->pushConnectStatus(0);
        QTRY_COMPARE(page.store.mouseStatus(), 0);
    }

    void editsGoToTheStoreTheConfigurationAndTheMouse()
    {
        Page page(m_path);
        QVERIFY(page.connect());
        QVERIFY(page.store.createProfile(QStringLiteral("Game")).ok());
        // Creating a profile does not make it the active one. The on-board configuration is entry
        // 0 and Game entry 1, and the edits below must land in entry 1.
        QVERIFY(QCoro::waitFor(page.store.switchProfile(1)).ok());
        DeviceSettings s = *page.store.mouseConfigInfo();
        s.scroll_flag = 1;
        QCoro::waitFor(page.store.applyMouseConfig(s));
        // The settings memory starts at frame byte 8: the factory reset test pairs frame byte 54
        // with index 46. Index 40 is thus frame byte 48, which carries scroll_flag.
        QCOMPARE(page.mouse()->settingsMemory().at(40), char(1));
        QCOMPARE(page.store.profile()->profiles().at(1).defaultConfig, s);
        // Entry 0 must not follow the edit, which would happen if the store wrote to a fixed entry
        // instead of the active one.
        QVERIFY(page.store.profile()->profiles().at(0).defaultConfig != s);

        QCoro::waitFor(page.store.changeButton(4, QStringLiteral("mute"), {48, 226, 0, 0}));
        // Slot 4 starts at byte 4 * 4 = 16. The action 48, 226, 0, 0 is 30 e2 00 00 in
        // hexadecimal.
        QCOMPARE(page.mouse()->buttonTable().mid(16, 4), QByteArray::fromHex("30e20000"));
        QCOMPARE(page.store.profile()->profiles().at(1).mouseKeys.at(4).keyName,
                 QStringLiteral("mute"));
        QCOMPARE(page.store.mouseKeys().at(4).lang, QStringLiteral("106"));

        QCoro::waitFor(page.store.resetSingleKey(4));
        // Slot 4 was the one slot changed, so resetting it brings the whole table back to the
        // factory bytes.
        QCOMPARE(page.mouse()->buttonTable(), SimulatedMouse::factoryButtonTable());
        QCOMPARE(page.store.mouseKeys().at(4).keyName, QStringLiteral("forward"));
    }

    // Two kinds of refusal: slot 0 exists but may not be changed, while 10 lies just past the ten
    // entries of the mouse layout.
    void leftButtonKeepsItsAction_data()
    {
        QTest::addColumn<int>("slot");
        QTest::newRow("left button") << 0;
        QTest::newRow("no such slot") << 10;
    }
    void leftButtonKeepsItsAction()
    {
        QFETCH(int, slot);
        Page page(m_path);
        QVERIFY(page.connect());
        const ButtonTable before = page.store.mouseKeys();
        // The number of commands so far. An equal number afterwards proves that the refusal came
        // before anything was sent, not after a write that was undone.
        const qsizetype sent = page.mouse()->receivedCommands().size();
        QVERIFY(
            !QCoro::waitFor(page.store.changeButton(slot, QStringLiteral("copy"), {16, 1, 6, 0})));
        QCOMPARE(page.store.mouseKeys(), before);
        QCOMPARE(page.mouse()->receivedCommands().size(), sent);
        // reassignRefusal returns a message key when the slot may not be changed and an empty
        // string when it may, so empty means permission.
        QCOMPARE(ButtonSlots::reassignRefusal(0), QStringLiteral("leftBtnNoChange"));
        QVERIFY(ButtonSlots::reassignRefusal(1).isEmpty());
    }

    void factoryResetLeavesNoMoveLightFlag()
    {
        Page page(m_path);
        // Slot 1 starts with a non-factory action, so that the reset has something to undo. The
        // check after connect makes sure that opening alone did not already restore it.
        page.mouse()->setButtonTable(slotBytes({{32, 1, 0, 0}, {48, 226, 0, 0}}));
        QVERIFY(page.connect());
        QCOMPARE(page.mouse()->buttonTable().mid(4, 4), QByteArray::fromHex("30e20000"));
        QCoro::waitFor(page.store.restoreFactorySettings());
        // Command 9 carries the button table, as the chunk test below also shows, so the reset
        // ends by writing the buttons.
        QCOMPARE(tail(page.mouse()->receivedCommands(), 2), (QList<int>{15, 9}));
        QCOMPARE(page.mouse()->buttonTable(), SimulatedMouse::factoryButtonTable());
        // Frame byte 54 holds wakeup_flag << 4 | move_light_flag; the product has 0 and none.
        QCOMPARE(page.mouse()->settingsMemory().at(46), char(0));
        // The flag must be absent, not zero. The settings byte reads 0 in both cases, so the
        // difference shows only in the profile and in its stored text, where the key must be
        // missing altogether.
        const DeviceSettings &config = page.store.profile()->profiles().at(0).defaultConfig;
        QVERIFY(!config.move_light_flag);
        QCOMPARE(config.dpi_flag, config.dpi_count);
        const auto stored = page.storage.getItem("tvn_mouse_profiles_" + CableName);
        QVERIFY(!stored->contains(QStringLiteral("move_light_flag")));
        QCOMPARE(page.store.mouseKeys().at(1).keyName, QStringLiteral("rightButton"));
    }

    void cableAndReceiverKeepSeparateLists()
    {
        {
            // The inner scope destroys the first page before the second opens the same file, so
            // the two never hold it at once. Creating a profile is the change that gets the
            // cable's list stored.
            Page cable(m_path);
            QVERIFY(cable.connect());
            QVERIFY(cable.store.createProfile(QStringLiteral("Cable only")).ok());
        }
        Page dongle(m_path, SimulatedBackend::Mode::Receiver);
        QVERIFY(dongle.connect());
        QCOMPARE(dongle.store.deviceName(), DongleName);
        QCOMPARE(dongle.store.profile()->profiles().size(), 1);
        // The receiver's list is still the unchanged built-in one, so nothing has been stored
        // under its name, while the cable's entry is still there.
        QVERIFY(!dongle.storage.getItem("tvn_mouse_profiles_" + DongleName));
        QVERIFY(dongle.storage.getItem("tvn_mouse_profiles_" + CableName)->contains("Cable only"));
    }

    void macroButtonsAreNamedAtConnection()
    {
        Page page(m_path);
        // A second macro store on the page's own storage puts the list in place before the
        // connection, since button names are worked out while opening. initMacro comes first
        // because it takes the device name under which the list is kept.
        MacroStore seed(&page.storage);
        seed.initMacro(CableName);
        seed.setMacroList(QList{macroNamed("Burst", 2)});
        // For type 112 the second byte is the macro's position in the list. Slot 1 points to
        // position 0, which is Burst. Slot 2 points to position 5, where the list has nothing, so
        // it gets the name Macro6, counted from 1, and its bytes are kept.
        page.mouse()->setButtonTable(slotBytes({{32, 1, 0, 0}, {112, 0, 1, 0}, {112, 5, 1, 3}}));
        QVERIFY(page.connect());
        QCOMPARE(page.store.mouseKeys().at(1).keyName, QStringLiteral("Burst"));
        QCOMPARE(page.store.mouseKeys().at(2).keyName, QStringLiteral("Macro6"));
        QCOMPARE(page.store.mouseKeys().at(2).action(), (ButtonAction{112, 5, 1, 3}));
    }

    // The rows sit around the boundary: 1.9.9 is still without the mode, and 2.0.0 itself already
    // has it.
    void versionDecidesLoopMode4_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("hasMacroType4");
        QTest::newRow("1.9.9") << QStringLiteral("1.9.9") << false;
        QTest::newRow("2.0.0") << QStringLiteral("2.0.0") << true;
        QTest::newRow("3.2.2") << QStringLiteral("3.2.2") << true;
    }
    void versionDecidesLoopMode4()
    {
        QFETCH(QString, version);
        QFETCH(bool, hasMacroType4);
        SimOptions options;
        options.version = version;
        Page page(m_path, SimulatedBackend::Mode::Cable, options);
        QVERIFY(page.connect());
        QCOMPARE(page.store.deviceVersion(), version);
        QCOMPARE(page.store.hasMacroType4(), hasMacroType4);
    }

    // Versions are compared part by part as numbers, so 10 beats 2 and 2.0.10 beats 2.0.9, where
    // text order would say the opposite. Just the parts that both sides have count: 2.0.1 against
    // 2.0 stops after two equal parts and gives 0, as does 2 against 2.5.0.
    void compareVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("result");
        QTest::newRow("numbers, not text") << "10.0.0"
                                           << "2.0.0" << 1;
        QTest::newRow("equal") << "2.0.0"
                               << "2.0.0" << 0;
        QTest::newRow("smaller") << "1.9.9"
                                 << "2.0.0" << -1;
        QTest::newRow("later part") << "2.0.10"
                                    << "2.0.9" << 1;
        QTest::newRow("part b lacks") << "2.0.1"
                                      << "2.0" << 0;
        QTest::newRow("shorter a") << "2"
                                   << "2.5.0" << 0;
    }
    void compareVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, result);
        QCOMPARE(StateStore::compareVersions(a, b), result);
    }

    void setMacroLetsOtherCommandsInBetweenChunks()
    {
        Page page(m_path);
        QVERIFY(page.connect());
        MouseDevice *device = page.store.connectedMouse();
        const QList<Macro> list{macroNamed("One", 6), macroNamed("Two", 6)};
        // 68 + 12 events * 4 = 116 bytes: three chunks.
        const QByteArray area = *MacroEncoder().buildArea(list);
        // Neither task is awaited before the other exists. A QCoro task starts running when it is
        // called, so the macro's first chunk is under way when the button table is queued.
        QCoro::Task<MacroWriteResult> macro = device->setMacro(area);
        QCoro::Task<WriteResult> keys = device->setMouseKeys(page.store.mouseKeys());
        QVERIFY(QCoro::waitFor(std::move(macro)).ok());
        QVERIFY(QCoro::waitFor(std::move(keys)).ok());
        // 13 is a macro chunk, 9 the button table and 16 the end of the macro write. The table
        // slips in after the first chunk instead of waiting for the third, and the macro must
        // still be committed once, with no chunk refused.
        QCOMPARE(tail(page.mouse()->receivedCommands(), 5), (QList<int>{13, 9, 13, 13, 16}));
        QCOMPARE(page.mouse()->macroWritesCommitted(), 1);
        QCOMPARE(page.mouse()->macroChunksRefused(), 0);
        QCOMPARE(page.mouse()->macroBank(0).left(area.size()), area);
    }

    void setMacroRefusesWhatDoesNotFitBeforeSending()
    {
        Page page(m_path);
        QVERIFY(page.connect());
        const qsizetype before = page.mouse()->receivedCommands().size();
        // 600 events of 4 bytes are 2400 bytes before any header, more than buildArea accepts, so
        // it returns no area.
        const QList<Macro> list{macroNamed("Huge", 600)};
        QVERIFY(!MacroEncoder().buildArea(list));
        QVERIFY(!QCoro::waitFor(page.store.saveMacros(0, list)).ok());
        // No chunk may go out for a list that is too large; a partial transfer would already have
        // touched the mouse.
        QCOMPARE(page.mouse()->receivedCommands().size(), before);
    }

    void deletingAMacroKeepsEveryButtonOnItsMacro()
    {
        Page page(m_path);
        QVERIFY(page.connect());
        const MacroStore *macros = page.store.macro();
        const QList<Macro> saved{macroNamed("A", 2), macroNamed("B", 4), macroNamed("C", 6)};
        QVERIFY(QCoro::waitFor(page.store.saveMacros(0, saved)).ok());
        // The second byte is the position in the saved list: B is 1, C is 2 and A is 0. The three
        // buttons thus cover the deleted macro, one after it and one before it.
        QCoro::waitFor(page.store.changeButton(2, "B", {112, 1, 1, 0}));
        QCoro::waitFor(page.store.changeButton(3, "C", {112, 2, 1, 3}));
        QCoro::waitFor(page.store.changeButton(8, "A", {112, 0, 1, 0}));

        // Removing position 1 shifts the list, so the buttons must follow. Slot 2 loses its macro
        // and returns to its factory action, slot 3 goes from position 2 to 1 and keeps its last
        // byte 3, and slot 8 stays at 0.
        QCoro::waitFor(page.store.deleteMacro(1));
        const ButtonTable &keys = page.store.mouseKeys();
        QCOMPARE(keys.at(2).action(), (ButtonAction{32, 4, 0, 0}));
        QCOMPARE(keys.at(2).keyName, QStringLiteral("middleButton"));
        QCOMPARE(keys.at(3).action(), (ButtonAction{112, 1, 1, 3}));
        QCOMPARE(keys.at(8).action(), (ButtonAction{112, 0, 1, 0}));
        QCOMPARE(page.store.profile()->profiles().at(0).mouseKeys, keys);
        QCOMPARE(macros->macroList().size(), 2);
        QCOMPARE(macros->macroList().at(1).name, QStringLiteral("C"));
        // The table goes first, then the macro memory is rewritten for the new positions.
        QCOMPARE(page.mouse()->buttonTable().mid(12, 4), QByteArray::fromHex("70010103"));
        QCOMPARE(page.mouse()->receivedCommands().last(), 16);
        const QByteArray area = *MacroEncoder().buildArea(macros->macroList());
        QCOMPARE(page.mouse()->macroBank(0).left(area.size()), area);

        // After the first call C has moved to position 0, so the second call removes it. The
        // stored list then becomes an empty array instead of disappearing, and slot 8, which held
        // A, is back at its factory action.
        QCoro::waitFor(page.store.deleteMacro(0));
        QCoro::waitFor(page.store.deleteMacro(0));
        QCOMPARE(page.storage.getItem("macro_" + CableName), std::optional(QStringLiteral("[]")));
        QCOMPARE(page.store.mouseKeys().at(8).keyName, QStringLiteral("DPI +"));
    }

    void destroyingThePageDuringTheOpeningIsSafe()
    {
        auto page = std::make_unique<Page>(m_path);
        // The opening runs up to its first wait and stays suspended there. The task is held
        // outside the page, so it outlives the store, link and backend destroyed next. It must
        // then end with false and not touch them.
        QCoro::Task<bool> opening = page->store.connectMouse();
        page.reset();
        QVERIFY(!QCoro::waitFor(std::move(opening)));
    }

    void replugsLeaveOneDeviceBehind_data()
    {
        QTest::addColumn<bool>("overlapping");
        QTest::newRow("one opening after another") << false;
        QTest::newRow("a second opening while the first reads") << true;
    }

    void replugsLeaveOneDeviceBehind()
    {
        QFETCH(bool, overlapping);
        Page page(m_path);
        QVERIFY(page.connect());
        // Many rounds make leftovers add up: one device or connection left behind in each would be
        // plain in the counts after the loop.
        for (int i = 0; i < 20; ++i) {
            page.backend.unplug(page.mouse());
            // The link notices the removal through the event loop. Waiting for the empty cache
            // makes sure that the unplugging has been seen before the same mouse is plugged in
            // again.
            QTRY_VERIFY(page.link.discovery()->hid_cache().isEmpty());
            page.store.disconnectMouse();
            page.backend.plug(page.mouse());
            // Not awaited before the second: the first run reads on with a device that is no
            // longer the connected one.
            QCoro::Task<bool> first = page.store.connectMouse();
            // The short circuit means that connect runs just in the overlapping row. There the
            // second opening overtakes the first, yet both must report success.
            QVERIFY(!overlapping || page.connect());
            QVERIFY(QCoro::waitFor(std::move(first)));
        }
        // Superseded devices and connections may take a few turns of the event loop to go, so the
        // counts are retried until one of each remains.
        QTRY_COMPARE(page.store.findChildren<MouseDevice *>().size(), qsizetype(1));
        QTRY_COMPARE(page.link.connectionCount(), qsizetype(1));
        QCOMPARE(page.link.discovery()->hid_cache().size(), qsizetype(1));
        // Counting is not enough: the device left over must also be the one whose reports still
        // reach the store.
        page.mouse()->pushBattery(42, 1);
        QTRY_COMPARE(page.store.battery(), 42);
    }
};

// Runs the tests under a QCoreApplication, which supplies the event loop that the coroutines and
// retrying checks need, without a display.
QTEST_GUILESS_MAIN(TestStateStore)
#include "test_state_store.moc"
