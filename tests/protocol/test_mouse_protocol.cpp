// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/mouse_protocol.h"

#include <QTest>

using namespace zt;
using namespace zt::mouse_protocol;

namespace {

// A command 14 answer body (63 bytes) with the given bytes set.
QByteArray settingsAnswer(std::initializer_list<std::pair<int, int>> bytes)
{
    // Index 0 is the command here because an answer body lacks the report ID that opens a 64-byte
    // frame. Body byte n therefore corresponds to frame byte n + 1.
    QByteArray body(63, '\0');
    body[0] = char(CMD_GET_CONFIG);
    // A later pair for the same index overwrites an earlier one, and char() keeps the low 8 bits,
    // so 0xE0 survives as a bit pattern. Indexes must stay within 0 to 62, because the array is
    // not grown here.
    for (const auto &[index, value] : bytes)
        body[index] = char(value);
    return body;
}

// Unlike settingsAnswer, this presets no command, so a caller that wants one passes it as byte 0,
// as in {0, 250}.
QByteArray bodyWith(std::initializer_list<std::pair<int, int>> bytes)
{
    QByteArray body(63, '\0');
    for (const auto &[index, value] : bytes)
        body[index] = char(value);
    return body;
}

// The cast to quint8 matters where char is signed: without it 0xF0 would come back as -16 and
// never equal the expected 240.
int frameByte(const QByteArray &frame, int index)
{
    return quint8(frame.at(index));
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot named like a test plus "_data" runs
// first and supplies the rows, and the test body then runs once for each row.
class TestMouseProtocol : public QObject
{
    Q_OBJECT
private slots:
    void commandFrameLayout();
    void settingsFrameBytes_data();
    void settingsFrameBytes();
    void missingMembersSentAsZero();
    void settingsRoundTrip();
    void decodesStageAndRate_data();
    void decodesStageAndRate();
    void decodesFlagsAndDpi();
    void blankRule_data();
    void blankRule();
    void versionText_data();
    void versionText();
    void pushedReports_data();
    void pushedReports();
};

void TestMouseProtocol::commandFrameLayout()
{
    const QByteArray frame = commandFrame(CMD_MOUSE_INFO, 1, MOUSE_INFO_LENGTH);
    QCOMPARE(frame.size(), 64);
    // Starting from zeros makes the comparison cover the whole frame: byte 3 and bytes 5 to 63
    // must be 0, not just the four bytes set below hold their values.
    QByteArray expected(64, '\0');
    expected[0] = char(0xF0);
    expected[1] = char(82);
    expected[2] = char(1);
    expected[4] = char(26);
    QCOMPARE(frame, expected);
}

// Each row sets a single member and names the one frame byte to look at, so a shifted offset shows
// up under that member's row name.
void TestMouseProtocol::settingsFrameBytes_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("expected");

    QTest::newRow("light_mode") << "light_mode" << 7 << 9 << 7;
    // The rate travels one higher than it is stored, 3 as 4, which leaves byte value 0 free for a
    // member that is not set.
    QTest::newRow("report_rate + 1") << "report_rate" << 3 << 10 << 4;
    QTest::newRow("dpi_count") << "dpi_count" << 5 << 11 << 5;
    // Byte 11 belongs to dpi_count. With only dpi_flag set it must stay 0, which shows that the
    // flag does not reach the count's place.
    QTest::newRow("dpi_flag not written") << "dpi_flag" << 6 << 11 << 0;
    QTest::newRow("dpi_index + 1") << "dpi_index" << 2 << 12 << 3;
    // DPI values go low byte first: 12000 is 0x2EE0, so byte 13 gets 0xE0 and byte 14 gets 0x2E.
    // Stage n starts at byte 11 + 2n, which puts stage 6 at 23 and 24.
    QTest::newRow("dpi1 low") << "dpi1_value" << 12000 << 13 << 0xE0;
    QTest::newRow("dpi1 high") << "dpi1_value" << 12000 << 14 << 0x2E;
    QTest::newRow("dpi6 low") << "dpi6_value" << 800 << 23 << 0x20;
    QTest::newRow("dpi6 high") << "dpi6_value" << 800 << 24 << 0x03;
    // 70000 is 0x11170 and needs more than two bytes. Its upper part, 70000 / 256 = 273, is cut to
    // 273 - 256 = 17, or 0x11.
    QTest::newRow("dpi high modulo 256") << "dpi2_value" << 70000 << 16 << 0x11;
    QTest::newRow("scroll_flag") << "scroll_flag" << 1 << 48 << 1;
    QTest::newRow("lod_value") << "lod_value" << 2 << 49 << 2;
    QTest::newRow("sensor_flag") << "sensor_flag" << 53 << 50 << 53;
    QTest::newRow("key_respond") << "key_respond" << 8 << 51 << 8;
    QTest::newRow("sleep_light") << "sleep_light" << 100 << 52 << 100;
    QTest::newRow("highspeed_mode") << "highspeed_mode" << 1 << 53 << 1;
    // Two flags share byte 54: wakeup_flag 1 is shifted to 0x10 and move_light_flag 1 stays 0x01,
    // so either can be set without disturbing the other.
    QTest::newRow("wakeup_flag high nibble") << "wakeup_flag" << 1 << 54 << 0x10;
    QTest::newRow("move_light_flag low nibble") << "move_light_flag" << 1 << 54 << 0x01;
    // Out-of-range values wrap rather than clamp: 300 - 256 = 44, and in the next row -1 becomes
    // 255.
    QTest::newRow("modulo 256") << "sleep_light" << 300 << 52 << 44;
    QTest::newRow("negative modulo 256") << "lod_value" << -1 << 49 << 255;
    // The addition comes before the cut to one byte: 255 + 1 = 256, which leaves 0.
    QTest::newRow("rate + 1 modulo 256") << "report_rate" << 255 << 10 << 0;
}

void TestMouseProtocol::settingsFrameBytes()
{
    QFETCH(QString, member);
    QFETCH(int, value);
    QFETCH(int, byte);
    QFETCH(int, expected);

    // The record starts with no member set. The loop finds the member by name and writes through
    // its member pointer, so a row's name must match the table exactly or the record stays empty.
    DeviceSettings s;
    for (const auto &m : DeviceSettings::members()) {
        if (member == QLatin1String(m.name))
            s.*m.field = value;
    }
    const QByteArray frame = settingsFrame(s);
    QCOMPARE(frame.size(), 64);
    QCOMPARE(frameByte(frame, 0), 0xF0);
    QCOMPARE(frameByte(frame, 1), 15);
    QCOMPARE(frameByte(frame, 4), 47);
    QCOMPARE(frameByte(frame, byte), expected);
}

void TestMouseProtocol::missingMembersSentAsZero()
{
    // Missing members are 0 even where present ones travel as value + 1.
    QByteArray expected = commandFrame(CMD_SET_CONFIG, 0, 47);
    // Comparing the full frame proves that bytes 10 and 12 are 0 for an empty record, not 1 as
    // adding one to a zero would give.
    QCOMPARE(settingsFrame(DeviceSettings{}), expected);

    DeviceSettings both = DeviceSettings::builtInDefaults();
    // Both flags are 1 in the built-in defaults, so the two nibbles combine to 0x10 + 0x01 = 0x11.
    QCOMPARE(frameByte(settingsFrame(both), 54), 0x11);
    // The product defaults carry no move_light_flag: it goes out as 0.
    QCOMPARE(frameByte(settingsFrame(DeviceSettings::productDefaults()), 54), 0x00);
}

void TestMouseProtocol::settingsRoundTrip()
{
    // What is written as a request reads back from the same payload one byte earlier.
    DeviceSettings s = DeviceSettings::builtInDefaults();
    // These values exercise the transformed fields: stage 4 travels as 5, rate 1 as 2, and 26000
    // (0x6590) has two different nonzero bytes, so swapped halves would be noticed.
    s.dpi_index = 4;
    s.report_rate = 1;
    s.dpi3_value = 26000;
    const QByteArray frame = settingsFrame(s);
    // Dropping the report ID leaves 63 bytes with the command first. The stage index moves from
    // frame byte 12 to body byte 11, where decodeSettings looks for it.
    QByteArray body = frame.mid(1);
    // The copied byte still holds the write command, so it is replaced by the read command to make
    // the body look like an answer.
    body[0] = char(CMD_GET_CONFIG);
    QVERIFY(!isBlankSettings(body));
    // dpi_flag is not carried by the frame. The decoder fills it from the stage count byte, so the
    // record compared here has to agree with that.
    QCOMPARE(decodeSettings(body), s);
}

// Both bytes are decoded as value - 1, but they differ at 0: the stage index stops at 0, so bytes
// 0 and 1 both give stage 0, while the rate goes down to -1.
void TestMouseProtocol::decodesStageAndRate_data()
{
    QTest::addColumn<int>("indexByte");
    QTest::addColumn<int>("rateByte");
    QTest::addColumn<int>("dpiIndex");
    QTest::addColumn<int>("reportRate");
    QTest::newRow("stage byte 0") << 0 << 1 << 0 << 0;
    QTest::newRow("stage byte 1") << 1 << 4 << 0 << 3;
    QTest::newRow("stage byte 2") << 2 << 2 << 1 << 1;
    QTest::newRow("stage byte 6") << 6 << 3 << 5 << 2;
    QTest::newRow("rate byte 0") << 3 << 0 << 2 << -1;
}

void TestMouseProtocol::decodesStageAndRate()
{
    QFETCH(int, indexByte);
    QFETCH(int, rateByte);
    QFETCH(int, dpiIndex);
    QFETCH(int, reportRate);
    // The 1 in byte 13 keeps bytes 13 to 15 from being all 0, the pattern isBlankSettings reports
    // as blank.
    const auto s = decodeSettings(settingsAnswer({{9, rateByte}, {11, indexByte}, {13, 1}}));
    QCOMPARE(s.dpi_index, dpiIndex);
    QCOMPARE(s.report_rate, reportRate);
}

void TestMouseProtocol::decodesFlagsAndDpi()
{
    // Stage n has its low byte at 10 + 2n, so bytes 12 and 13 give 0xE0 + 0x2E * 256 = 12000.
    // Results are clamped to 50 to 50000: 49 is raised to 50, and 50 itself is kept.
    const auto s = decodeSettings(settingsAnswer({{8, 2},
                                                  {10, 4},
                                                  {12, 0xE0},
                                                  {13, 0x2E},
                                                  {14, 0},
                                                  {15, 0}, // 0 -> 50
                                                  {16, 49},
                                                  {18, 0x60},
                                                  {19, 0xEA}, // 60000 -> 50000
                                                  {20, 50},
                                                  {22, 0x50},
                                                  {23, 0xC3}, // 50000 stays
                                                  {47, 1},
                                                  {48, 2},
                                                  {49, 16},
                                                  {50, 8},
                                                  {51, 10},
                                                  {52, 1},
                                                  {53, 0x10}}));
    QCOMPARE(s.light_mode, 2);
    QCOMPARE(s.dpi_count, 4);
    // The answer has one byte for both members: byte 10 holds 4, and the decoder puts it in
    // dpi_count and dpi_flag alike.
    QCOMPARE(s.dpi_flag, 4);
    QCOMPARE(s.dpi1_value, 12000);
    QCOMPARE(s.dpi2_value, 50);
    QCOMPARE(s.dpi3_value, 50);
    QCOMPARE(s.dpi4_value, 50000);
    QCOMPARE(s.dpi5_value, 50);
    QCOMPARE(s.dpi6_value, 50000);
    QCOMPARE(s.scroll_flag, 1);
    QCOMPARE(s.lod_value, 2);
    QCOMPARE(s.sensor_flag, 16);
    QCOMPARE(s.key_respond, 8);
    QCOMPARE(s.sleep_light, 10);
    QCOMPARE(s.highspeed_mode, 1);
    // Byte 53 is 0x10: the high nibble gives wakeup_flag 1 and the low nibble gives
    // move_light_flag 0.
    QCOMPARE(s.wakeup_flag, 1);
    QCOMPARE(s.move_light_flag, 0);
}

// Only three equal bytes, all 0xFF or all 0, count as blank. One differing byte is enough to make
// the answer real, as the rows 0 0 1 and FF FF 0 show.
void TestMouseProtocol::blankRule_data()
{
    QTest::addColumn<int>("b13");
    QTest::addColumn<int>("b14");
    QTest::addColumn<int>("b15");
    QTest::addColumn<bool>("blank");
    QTest::newRow("all FF") << 255 << 255 << 255 << true;
    QTest::newRow("all 0") << 0 << 0 << 0 << true;
    QTest::newRow("0 0 1") << 0 << 0 << 1 << false;
    QTest::newRow("FF FF 0") << 255 << 255 << 0 << false;
    // A plausible answer: 0x03 is the high byte of 800 (0x0320) for stage 1, and 0x40 0x06 is 1600
    // (0x0640) for stage 2.
    QTest::newRow("800 dpi") << 0x03 << 0x40 << 0x06 << false;
}

void TestMouseProtocol::blankRule()
{
    QFETCH(int, b13);
    QFETCH(int, b14);
    QFETCH(int, b15);
    QFETCH(bool, blank);
    QCOMPARE(isBlankSettings(settingsAnswer({{13, b13}, {14, b14}, {15, b15}})), blank);
}

void TestMouseProtocol::versionText_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("version");
    // The three digits are ASCII characters at bytes 25, 27 and 29. The bytes between them are 0
    // here, so the dots come from versionText and not from the body.
    QTest::newRow("3.2.2") << bodyWith({{0, 4}, {25, '3'}, {27, '2'}, {29, '2'}}) << "3.2.2";
    QTest::newRow("non-digit as 0")
        << bodyWith({{0, 4}, {25, '3'}, {27, 'x'}, {29, '0'}}) << "3.0.0";
    // 3 and 9 are numbers, not the characters '3' and '9', and 58 is the character just after '9',
    // which tests the upper edge of the digit range.
    QTest::newRow("raw numbers are no digits")
        << bodyWith({{0, 4}, {25, 3}, {27, 9}, {29, 58}}) << "0.0.0";
    // A one-byte body has none of the digit positions, so each part must fall back to 0 without
    // reading past the end.
    QTest::newRow("short body") << QByteArray("\x04", 1) << "0.0.0";
}

void TestMouseProtocol::versionText()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, version);
    // The namespace is spelled out because this method has the same name and would hide the free
    // function inside the class.
    QCOMPARE(mouse_protocol::versionText(body), version);
}

void TestMouseProtocol::pushedReports_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("recognised");
    QTest::addColumn<QString>("listener");
    QTest::addColumn<QList<int>>("values"); // dpi, reportRate, battery, charge_flag, mouse_status

    using L = QList<int>;
    // Stage and rate arrive one higher than reported: byte 8 = 3 gives dpi 2, and byte 9 = 4 gives
    // reportRate 3. "statu" is the exact listener name expected.
    QTest::newRow("status") << bodyWith({{0, 250}, {8, 3}, {9, 4}}) << true << "statu"
                            << L{2, 3, 0, 0, 0};
    // Command 250 alone does not make a status report: with 208 in byte 8 the body is rejected,
    // although its rate byte is the same as above.
    QTest::newRow("status 208 ignored")
        << bodyWith({{0, 250}, {8, 208}, {9, 4}}) << false << "" << L{};
    // Byte 7 is the charge level, taken over unchanged as 75, and byte 8 is the charge flag.
    QTest::newRow("battery") << bodyWith({{0, 48}, {7, 75}, {8, 1}}) << true << "battery"
                             << L{0, 0, 75, 1, 0};
    QTest::newRow("connect status")
        << bodyWith({{0, 237}, {7, 1}, {8, 2}}) << true << "mouse_status" << L{0, 0, 0, 0, 1};
    QTest::newRow("version") << bodyWith({{0, 4}, {25, '3'}, {27, '2'}, {29, '2'}}) << true
                             << "version" << L{0, 0, 0, 0, 0};
    // Byte 0 alone is not enough for a match report. Byte 1 must be 226, and the next row shows
    // 225 refused.
    QTest::newRow("match") << bodyWith({{0, 19}, {1, 226}}) << true << "match" << L{0, 0, 0, 0, 0};
    QTest::newRow("19 without 226") << bodyWith({{0, 19}, {1, 225}}) << false << "" << L{};
    QTest::newRow("settings answer") << bodyWith({{0, 14}}) << false << "" << L{};
    // An empty body must be turned down before its command byte is read.
    QTest::newRow("empty") << QByteArray() << false << "" << L{};
}

void TestMouseProtocol::pushedReports()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, recognised);
    QFETCH(QString, listener);
    QFETCH(QList<int>, values);

    const auto report = decodePushedReport(body);
    QCOMPARE(report.has_value(), recognised);
    // Rejected bodies end here, since the optional holds nothing to dereference and the row's
    // listener and values are only fillers.
    if (!report)
        return;
    QCOMPARE(listenerName(report->kind), listener);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    QCOMPARE((QList<int>{report->dpi, report->reportRate, report->battery, report->charge_flag,
                         report->mouse_status}),
             values);
    if (report->kind == PushedReport::Kind::Version)
        QCOMPARE(report->version, QStringLiteral("3.2.2"));
}

// This main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestMouseProtocol)
#include "test_mouse_protocol.moc"
