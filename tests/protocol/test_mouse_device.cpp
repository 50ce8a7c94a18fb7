#include "device/device_link.h"
#include "device/hid_discovery.h"
#include "protocol/mouse_device.h"
#include "sim/simulated_backend.h"

#include <QTest>
#include <memory>
#include <qcoro/qcorotask.h>

using namespace zt;
using namespace std::chrono_literals;

namespace {

// The simulated mouse behind a device link, with short time-outs so that a mouse that does not
// answer costs little.
struct Rig
{
    explicit Rig(SimulatedBackend::Mode mode = SimulatedBackend::Mode::Cable,
                 SimOptions options = {}, std::chrono::milliseconds readTimeout = 150ms)
        : backend(mode, options), link(&backend, readTimeout)
    {
    }

    SimulatedMouse *mouse() const { return backend.cable() ? backend.cable() : backend.receiver(); }

    std::unique_ptr<MouseDevice> open(std::chrono::milliseconds versionTimeout = 300ms)
    {
        const auto entries = QCoro::waitFor(link.discovery()->devices(true));
        for (const DeviceEntry &entry : entries) {
            if (entry.vendorId == mouse()->info().vendorId)
                return std::make_unique<MouseDevice>(DeviceTransport(&link, entry.address),
                                                     versionTimeout);
        }
        return nullptr;
    }

    SimulatedBackend backend;
    DeviceLink link;
};

SimOptions options(const QStringList &keys)
{
    QString error;
    const auto parsed = SimOptions::parse(keys, &error);
    if (!parsed)
        qFatal("bad simulator options: %s", qPrintable(error));
    return *parsed;
}

// What the simulated mouse holds when new: the product defaults, with the move flag read as 0.
DeviceSettings factoryAsRead()
{
    DeviceSettings s = DeviceSettings::productDefaults();
    s.move_light_flag = 0;
    return s;
}

} // namespace

class TestMouseDevice : public QObject
{
    Q_OBJECT
private slots:
    void readsWholeDevice_data();
    void readsWholeDevice();
    void writtenSettingsReadBack();
    void versionReportAfterTheAnswer();
    void versionReportsWhileTheWaitEnds();
    void pushedReportsReachTheirSignals();
    void connectStatusAnswerAlsoReachesListener();
    void newDeviceTakesOverReports();
    void destroyedDeviceIsNotCalled();
    void loadsProductDefaults();
};

void TestMouseDevice::readsWholeDevice_data()
{
    QTest::addColumn<SimulatedBackend::Mode>("mode");
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("version");  // empty: no version
    QTest::addColumn<QString>("settings"); // "factory", "built-in" or "none"

    const QString text = QStringLiteral("ZT460RX 2506181030") + QString(6, QChar(0));
    using M = SimulatedBackend::Mode;
    QTest::newRow("cable") << M::Cable << QStringList{} << 1 << text << "3.1.9"
                           << "factory";
    QTest::newRow("receiver") << M::Receiver << QStringList{"version=2.0.0"} << 1 << text << "2.0.0"
                              << "factory";
    QTest::newRow("push before answer")
        << M::Cable << QStringList{"push-before-answer"} << 1 << text << "3.1.9"
        << "factory";
    QTest::newRow("blank settings")
        << M::Cable << QStringList{"blank-settings"} << 1 << text << "3.1.9"
        << "built-in";
    QTest::newRow("mouse off") << M::Receiver << QStringList{"mouse-off"} << 0 << QString() << ""
                               << "none";
}

void TestMouseDevice::readsWholeDevice()
{
    QFETCH(SimulatedBackend::Mode, mode);
    QFETCH(QStringList, simOptions);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QString, version);
    QFETCH(QString, settings);

    Rig rig(mode, options(simOptions));
    auto device = rig.open();
    QVERIFY(device);
    QCOMPARE(device->getConnectMode(), mode == SimulatedBackend::Mode::Cable
                                           ? QStringLiteral("有线连接")
                                           : QStringLiteral("2.4G连接"));

    QCOMPARE(QCoro::waitFor(device->getConnectStatus()), status);
    QCOMPARE(QCoro::waitFor(device->getMouseInfo()), text);
    const auto gotVersion = QCoro::waitFor(device->getVersionInfo());
    QCOMPARE(gotVersion.value_or(QString()), version);
    const auto gotSettings = QCoro::waitFor(device->getMouseConfigInfo());
    if (settings == QLatin1String("none")) {
        QVERIFY(!gotSettings);
    } else {
        QVERIFY(gotSettings);
        QCOMPARE(*gotSettings, settings == QLatin1String("factory")
                                   ? factoryAsRead()
                                   : DeviceSettings::builtInDefaults());
    }
    QCOMPARE(rig.mouse()->receivedCommands(), (QList<int>{237, 82, 4, 14}));
}

void TestMouseDevice::writtenSettingsReadBack()
{
    Rig rig;
    auto device = rig.open();
    QVERIFY(device);
    DeviceSettings s = DeviceSettings::builtInDefaults();
    s.dpi_index = 4;
    s.dpi_count = 5;
    s.dpi_flag = 5;
    s.dpi3_value = 12000;
    s.scroll_flag = 1;
    QCoro::waitFor(device->setMouseConfigData(s));
    QCOMPARE(rig.mouse()->settingsMemory(), mouse_protocol::settingsFrame(s).mid(8, 47));
    QCOMPARE(QCoro::waitFor(device->getMouseConfigInfo()), std::optional<DeviceSettings>(s));
}

void TestMouseDevice::versionReportAfterTheAnswer()
{
    // The mouse answers later than the command waits; the version report still completes the
    // query through its listener.
    Rig rig(SimulatedBackend::Mode::Cable, options({"answer-delay-ms=250"}), 100ms);
    auto device = rig.open(1000ms);
    QVERIFY(device);
    QCOMPARE(QCoro::waitFor(device->getVersionInfo()), std::optional<QString>("3.1.9"));
}

void TestMouseDevice::versionReportsWhileTheWaitEnds()
{
    // Two version reports in one go while the query waits for one (a report the fuzzer found,
    // delivered as the wait timed out): the first ends the wait, the second must not reach it.
    Rig rig(SimulatedBackend::Mode::Receiver, options({"mouse-off"}), 20ms);
    auto device = rig.open(5000ms);
    QVERIFY(device);
    QCoro::Task<std::optional<QString>> query = device->getVersionInfo();
    QTRY_VERIFY(rig.link.isIdle()); // command 4 went unanswered; the query waits for a report
    QByteArray report = QByteArray::fromHex("04000000000000ffff54b7620a8a36");
    report.append(QByteArray(30 - report.size(), '\0'));
    device->dispatchReport(report);
    device->dispatchReport(report);
    QCOMPARE(QCoro::waitFor(std::move(query)), std::optional<QString>("0.0.0"));
}

void TestMouseDevice::pushedReportsReachTheirSignals()
{
    Rig rig;
    auto device = rig.open();
    QVERIFY(device);
    QList<QPair<int, int>> status, battery;
    QList<int> mouseStatus;
    int matches = 0;
    auto *listener = new QObject;
    connect(device.get(), &MouseDevice::statusReported, listener,
            [&](int dpi, int rate) { status << qMakePair(dpi, rate); });
    connect(device.get(), &MouseDevice::batteryReported,
            [&](int level, int charge) { battery << qMakePair(level, charge); });
    connect(device.get(), &MouseDevice::mouseStatusReported,
            [&](int value) { mouseStatus << value; });
    connect(device.get(), &MouseDevice::matchReported, [&] { ++matches; });

    rig.mouse()->pushStatus(2, 3);
    rig.mouse()->pushBattery(80, 1);
    rig.mouse()->pushConnectStatus(1);
    rig.mouse()->pushMatch();
    QTRY_COMPARE(matches, 1);
    QCOMPARE(status, (QList<QPair<int, int>>{{2, 3}}));
    QCOMPARE(battery, (QList<QPair<int, int>>{{80, 1}}));
    QCOMPARE(mouseStatus, QList<int>{1});

    // A subscription ends with its owner.
    delete listener;
    rig.mouse()->pushStatus(1, 1);
    rig.mouse()->pushMatch();
    QTRY_COMPARE(matches, 2);
    QCOMPARE(status.size(), 1);
}

void TestMouseDevice::connectStatusAnswerAlsoReachesListener()
{
    Rig rig;
    auto device = rig.open();
    QVERIFY(device);
    QList<int> heard;
    QStringList versions;
    connect(device.get(), &MouseDevice::mouseStatusReported, [&](int value) { heard << value; });
    connect(device.get(), &MouseDevice::versionReported,
            [&](const QString &version) { versions << version; });
    QCOMPARE(QCoro::waitFor(device->getConnectStatus()), 1);
    QCOMPARE(QCoro::waitFor(device->getVersionInfo()), std::optional<QString>("3.1.9"));
    QCOMPARE(heard, QList<int>{1});
    QCOMPARE(versions, QStringList{"3.1.9"});
}

void TestMouseDevice::newDeviceTakesOverReports()
{
    Rig rig;
    auto first = rig.open();
    QVERIFY(first);
    int heardByFirst = 0, heardBySecond = 0;
    connect(first.get(), &MouseDevice::batteryReported, [&] { ++heardByFirst; });
    auto second = rig.open();
    QVERIFY(second);
    connect(second.get(), &MouseDevice::batteryReported, [&] { ++heardBySecond; });
    rig.mouse()->pushBattery(50, 0);
    QTRY_COMPARE(heardBySecond, 1);
    QCOMPARE(heardByFirst, 0);
}

void TestMouseDevice::destroyedDeviceIsNotCalled()
{
    Rig rig;
    auto device = rig.open();
    QVERIFY(device);
    int heard = 0;
    connect(device.get(), &MouseDevice::batteryReported, [&] { ++heard; });
    rig.mouse()->pushBattery(50, 0);
    QTRY_COMPARE(heard, 1);
    device.reset();
    rig.mouse()->pushBattery(40, 0);
    // A command afterwards proves the report was delivered (reports arrive in order).
    auto again = rig.open();
    QCOMPARE(QCoro::waitFor(again->getConnectStatus()), 1);
    QCOMPARE(heard, 1);
}

void TestMouseDevice::loadsProductDefaults()
{
    Rig rig(SimulatedBackend::Mode::Receiver);
    auto device = rig.open();
    QVERIFY(device);
    const auto defaults = QCoro::waitFor(device->loadDefaultConfig());
    QVERIFY(defaults);
    QCOMPARE(defaults->config, DeviceSettings::productDefaults());
    QCOMPARE(defaults->keys.size(), 10);
    QVERIFY(rig.mouse()->receivedCommands().isEmpty());
}

QTEST_GUILESS_MAIN(TestMouseDevice)
#include "test_mouse_device.moc"
