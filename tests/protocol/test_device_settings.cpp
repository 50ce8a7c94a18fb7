// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/device_settings.h"

#include <QJsonDocument>
#include <QTest>
#include <limits>

using namespace zt;

// Checks the settings record in three areas: clamping a DPI value, the three default sets, and
// conversion to and from JSON. Each record member is optional, so most checks separate a member
// that is unset from one that holds 0. A slot ending in _data fills the table whose rows QTest
// feeds to the slot of the same name. No test shares state with another.
class TestDeviceSettings : public QObject
{
    Q_OBJECT
private slots:
    void validateDpi_data();
    void validateDpi();
    void defaultSetsDiffer();
    void jsonLeavesMissingMembersOut();
    void jsonTextKeepsMemberOrder();
    void fromJsonRejectsNonIntegers_data();
    void fromJsonRejectsNonIntegers();
    void jsonRoundTrip();
};

void TestDeviceSettings::validateDpi_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("0") << 0.0 << 50;
    QTest::newRow("49") << 49.0 << 50;
    QTest::newRow("50") << 50.0 << 50;
    QTest::newRow("800") << 800.0 << 800;
    QTest::newRow("50000") << 50000.0 << 50000;
    QTest::newRow("60000") << 60000.0 << 50000;
    QTest::newRow("negative") << -5.0 << 50;
    // NaN compares false with every number, so range checks alone can let it through to the int
    // conversion. It has to end at the lower limit.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 50;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 50000;
}

void TestDeviceSettings::validateDpi()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(validateDpiValue(value), expected);
}

void TestDeviceSettings::defaultSetsDiffer()
{
    const auto builtIn = DeviceSettings::builtInDefaults();
    const auto onBoard = DeviceSettings::onBoardDefaults();
    const auto product = DeviceSettings::productDefaults();

    QCOMPARE(builtIn.dpi6_value, 12000); // above the product's limit, kept all the same
    QCOMPARE(builtIn.sensor_flag, 53);
    QCOMPARE(builtIn.light_mode, 0);
    // Tests that the optional is empty. In builtIn the same member is set and holds 0, which is a
    // different state.
    QVERIFY(!onBoard.light_mode);
    QCOMPARE(onBoard.move_light_flag, 1);
    QVERIFY(!product.move_light_flag);
    QCOMPARE(product.dpi_index, 1);
    QCOMPARE(product.dpi5_value, 6500);
    QCOMPARE(product.wakeup_flag, 0);
    QCOMPARE(builtIn.toJson().size(), DeviceSettings::MEMBER_COUNT);
    // Each of these two sets lacks one member, light_mode here and move_light_flag in the
    // product's set, and an unset member is not written.
    QCOMPARE(onBoard.toJson().size(), DeviceSettings::MEMBER_COUNT - 1);
    QCOMPARE(product.toJson().size(), DeviceSettings::MEMBER_COUNT - 1);
}

void TestDeviceSettings::jsonLeavesMissingMembersOut()
{
    DeviceSettings s;
    s.dpi1_value = 800;
    s.wakeup_flag = 0;
    const QJsonObject json = s.toJson();
    QCOMPARE(json.keys(), (QStringList{"dpi1_value", "wakeup_flag"}));
    // The fallback of -1 tells a stored 0 from a member that is missing or no number.
    QCOMPARE(json.value("wakeup_flag").toInt(-1), 0);
}

void TestDeviceSettings::jsonTextKeepsMemberOrder()
{
    DeviceSettings s;
    // The assignments follow neither the expected order nor the alphabet. The text must start with
    // light_mode, while a QJsonObject would sort dpi_count to the front.
    s.move_light_flag = 1;
    s.light_mode = 0;
    s.dpi_flag = 6;
    s.dpi_count = 6;
    QCOMPARE(s.toJsonText(), QByteArray(R"({"light_mode":0,"dpi_count":6,"dpi_flag":6,)"
                                        R"("move_light_flag":1})"));
    QCOMPARE(DeviceSettings{}.toJsonText(), QByteArray("{}"));
    const auto parsed = QJsonDocument::fromJson(s.toJsonText()).object();
    QCOMPARE(DeviceSettings::fromJson(parsed), s);
}

void TestDeviceSettings::fromJsonRejectsNonIntegers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<bool>("hasDpi1");
    QTest::newRow("integer") << QByteArray(R"({"dpi1_value": 800})") << QStringList{} << true;
    // JSON has one number type, so 800.0 is accepted as the integer 800, while 800.5 below is
    // refused and not rounded.
    QTest::newRow("integral double")
        << QByteArray(R"({"dpi1_value": 800.0})") << QStringList{} << true;
    QTest::newRow("fraction") << QByteArray(R"({"dpi1_value": 800.5})") << QStringList{"dpi1_value"}
                              << false;
    QTest::newRow("text") << QByteArray(R"({"dpi1_value": "800"})") << QStringList{"dpi1_value"}
                          << false;
    QTest::newRow("null") << QByteArray(R"({"dpi1_value": null})") << QStringList{"dpi1_value"}
                          << false;
    // 1e12 is a whole number but exceeds the int maximum of 2147483647, so it must be reported and
    // not cut down.
    QTest::newRow("huge") << QByteArray(R"({"dpi1_value": 1e12})") << QStringList{"dpi1_value"}
                          << false;
    QTest::newRow("unknown member ignored")
        << QByteArray(R"({"colour": 3})") << QStringList{} << false;
}

void TestDeviceSettings::fromJsonRejectsNonIntegers()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, problems);
    QFETCH(bool, hasDpi1);
    QStringList found;
    const auto s = DeviceSettings::fromJson(QJsonDocument::fromJson(json).object(), &found);
    QCOMPARE(found, problems);
    // A refused member is named in the list and also stays unset, so no half-converted value
    // remains.
    QCOMPARE(s.dpi1_value.has_value(), hasDpi1);
    if (hasDpi1)
        QCOMPARE(*s.dpi1_value, 800);
}

void TestDeviceSettings::jsonRoundTrip()
{
    // Two of the sets have an unset member, so the round trip also proves that absence survives.
    // The problem list is left out here, as it is optional.
    for (const auto &s : {DeviceSettings::builtInDefaults(), DeviceSettings::onBoardDefaults(),
                          DeviceSettings::productDefaults()})
        QCOMPARE(DeviceSettings::fromJson(s.toJson()), s);
}

QTEST_GUILESS_MAIN(TestDeviceSettings)
#include "test_device_settings.moc"
