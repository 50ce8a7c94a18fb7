// SPDX-License-Identifier: GPL-3.0-or-later
// Edits of the settings record by member name: what is read, and the first rule a change of
// the record breaks.
#include "protocol/settings_edit.h"

#include <QTest>

using namespace zt;

namespace {

// Four stages with the last one active: indexes count from 0, so 3 is the highest that fits.
// Raising the index or lowering the count by one is enough to break the stage rule.
DeviceSettings record()
{
    DeviceSettings r = DeviceSettings::productDefaults();
    r.dpi_count = 4;
    r.dpi_index = 3;
    return r;
}

// Valid stage values are 200 + 50k up to 10000. They are passed in by the caller, so the checks do
// not depend on a product lookup.
const DpiLimits Product{200, 10000, 50, {}};

} // namespace

class TestSettingsEdit : public QObject
{
    Q_OBJECT
private slots:
    void accepted()
    {
        QString error;
        // Hexadecimal numbers and spaces around the name and value are accepted. The edits are
        // applied to a copy of the record, which is returned.
        const auto edited = parseSettingsEdits(
            record(), {"dpi2_value=1250", "scroll_flag=0x1", " sleep_light = 0"}, &error);
        QVERIFY2(edited, qPrintable(error));
        QCOMPARE(edited->dpi2_value, std::optional(1250));
        QCOMPARE(edited->scroll_flag, std::optional(1));
        QCOMPARE(edited->sleep_light, std::optional(0));
        // A member without an assignment keeps the value of the record passed in.
        QCOMPARE(edited->dpi1_value, record().dpi1_value);
    }

    void unreadableAssignments_data()
    {
        QTest::addColumn<QString>("assignment");
        QTest::addColumn<QString>("fault");
        QTest::newRow("no value") << "dpi1_value"
                                  << "is not MEMBER=VALUE";
        QTest::newRow("unknown member") << "dpi7_value=800"
                                        << "unknown member 'dpi7_value'";
        // dpi_flag is a known member but cannot be edited, so the message points to dpi_count and
        // not to an unknown name.
        QTest::newRow("never written") << "dpi_flag=3"
                                       << "set dpi_count instead";
        QTest::newRow("not a number") << "report_rate=fast"
                                      << "must be a whole number";
    }
    void unreadableAssignments()
    {
        QFETCH(QString, assignment);
        QFETCH(QString, fault);
        QString error;
        // The first assignment is good on purpose: one bad entry must refuse the whole list, so no
        // partly edited record is returned.
        QVERIFY(!parseSettingsEdits(record(), {"dpi2_value=1250", assignment}, &error));
        QVERIFY2(error.contains(fault), qPrintable(error));
    }

    // Columns rule and fault are empty for changes that must pass. Otherwise they give the
    // expected rule name and a fragment of the message.
    void rulesOfAChange_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("fault");
        QTest::newRow("values in range")
            << QStringList{"dpi2_value=1250", "report_rate=3"} << QString() << QString();
        // 1234 is inside the limits but 1234 - 200 = 1034 is not a multiple of 50; 1250 passes
        // because 1050 is 21 steps.
        QTest::newRow("DPI off the step") << QStringList{"dpi2_value=1234"} << "dpiLimits"
                                          << "200 to 10000 in steps of 50";
        // 10050 lies on a step, so only the upper limit can refuse it.
        QTest::newRow("DPI above the limit") << QStringList{"dpi2_value=10050"} << "dpiLimits"
                                             << "200 to 10000";
        QTest::newRow("report rate") << QStringList{"report_rate=4"} << "settingRange"
                                     << "report_rate=4: the value is 0 to 3";
        // Index 5 does not fit the record's four stages, yet the edit is valid because the count
        // becomes 6 afterwards. Rules therefore apply to the finished record, not after each
        // assignment.
        QTest::newRow("stage before a larger count")
            << QStringList{"dpi_index=5", "dpi_count=6"} << QString() << QString();
        QTest::newRow("stage beyond the count") << QStringList{"dpi_index=4"} << "settingRange"
                                                << "0 to 3";
        // Only the count is edited, but the record's active stage 3 no longer fits into 0 to 1, so
        // the unchanged index makes the change invalid.
        QTest::newRow("count below the active stage")
            << QStringList{"dpi_count=2"} << "settingRange"
            << "with 2 DPI stages";
        QTest::newRow("count and stage together")
            << QStringList{"dpi_count=2", "dpi_index=1"} << QString() << QString();
    }
    void rulesOfAChange()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, rule);
        QFETCH(QString, fault);
        QString error;
        const auto edited = parseSettingsEdits(record(), edits, &error);
        // Parsing accepts values such as report_rate=4; ranges are the business of
        // checkSettingsChange, so an edit list must go through both.
        QVERIFY2(edited, qPrintable(error));
        const auto broken = checkSettingsChange(*edited, record(), Product);
        QCOMPARE(broken.has_value(), !rule.isEmpty());
        if (broken) {
            QCOMPARE(broken->rule, rule);
            QVERIFY2(broken->text.contains(fault), qPrintable(broken->text));
        }
    }

    void valuesTheMouseHoldsAlreadyStay()
    {
        // An on-board record may hold a value off the product's steps; changing another member
        // keeps it.
        DeviceSettings onBoard = record();
        // 12000 is above the product's 10000 but is in the old and the new record alike, so it is
        // not checked.
        onBoard.dpi6_value = 12000;
        DeviceSettings next = onBoard;
        next.report_rate = 2;
        QVERIFY(!checkSettingsChange(next, onBoard, Product));
        // Once the member itself changes, the limits apply again: 12050 is refused although the
        // old value was out of range too.
        next.dpi6_value = 12050;
        QCOMPARE(checkSettingsChange(next, onBoard, Product)->rule, QStringLiteral("dpiLimits"));
    }

    void ranges_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("step");
        QTest::newRow("DPI value follows the limits") << "dpi6_value" << 200 << 10000 << 50;
        QTest::newRow("active stage follows the count") << "dpi_index" << 0 << 3 << 1;
        QTest::newRow("report rate") << "report_rate" << 0 << 3 << 1;
        QTest::newRow("sleep") << "sleep_light" << 0 << 100 << 1;
    }
    void ranges()
    {
        QFETCH(QString, member);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, step);
        // The last argument is the stage count. With 4, the range of dpi_index ends at 3, while
        // the DPI value takes its minimum, maximum and step from Product.
        const auto range = settingRange(member, Product, 4);
        QVERIFY(range);
        QCOMPARE(range->min, min);
        QCOMPARE(range->max, max);
        QCOMPARE(range->step, step);
    }

    // A caller must test the result before using it: a member that cannot be written and a name
    // that does not exist both yield no range.
    void neverWrittenOrUnknownHaveNoRange()
    {
        QVERIFY(!settingRange(QStringLiteral("dpi_flag"), Product, 6));
        QVERIFY(!settingRange(QStringLiteral("dpi7_value"), Product, 6));
    }
};

QTEST_GUILESS_MAIN(TestSettingsEdit)
#include "test_settings_edit.moc"
