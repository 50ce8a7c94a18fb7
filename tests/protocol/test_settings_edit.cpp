// Edits of the settings record by member name: what is accepted, and the first fault that
// refuses the whole edit.
#include "protocol/settings_edit.h"

#include <QTest>

using namespace zt;

namespace {

DeviceSettings record()
{
    DeviceSettings r = DeviceSettings::productDefaults();
    r.dpi_count = 4;
    r.dpi_index = 3;
    return r;
}

const DpiLimits Product{200, 10000, 50, {}};

} // namespace

class TestSettingsEdit : public QObject
{
    Q_OBJECT
private slots:
    void accepted()
    {
        QString error;
        const auto edited = applySettingsEdits(
            record(), {"dpi2_value=1250", "scroll_flag=0x1", " sleep_light = 0"}, Product, &error);
        QVERIFY2(edited, qPrintable(error));
        QCOMPARE(edited->dpi2_value, std::optional(1250));
        QCOMPARE(edited->scroll_flag, std::optional(1));
        QCOMPARE(edited->sleep_light, std::optional(0));
        QCOMPARE(edited->dpi1_value, record().dpi1_value);
    }

    void activeStageFollowsTheCountTheRecordEndsWith_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("fault");
        QTest::newRow("stage before a larger count")
            << QStringList{"dpi_index=5", "dpi_count=6"} << QString();
        QTest::newRow("stage beyond the count") << QStringList{"dpi_index=4"} << "0 to 3";
        QTest::newRow("count below the active stage")
            << QStringList{"dpi_count=2"} << "set dpi_index as well";
        QTest::newRow("count and stage together")
            << QStringList{"dpi_count=2", "dpi_index=1"} << QString();
    }
    void activeStageFollowsTheCountTheRecordEndsWith()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, fault);
        QString error;
        const auto edited = applySettingsEdits(record(), edits, Product, &error);
        QCOMPARE(edited.has_value(), fault.isEmpty());
        QVERIFY2(error.contains(fault), qPrintable(error));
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
        const auto range = settingRange(member, Product, 4);
        QVERIFY(range);
        QCOMPARE(range->min, min);
        QCOMPARE(range->max, max);
        QCOMPARE(range->step, step);
    }

    void neverWrittenOrUnknownHaveNoRange()
    {
        QVERIFY(!settingRange(QStringLiteral("dpi_flag"), Product, 6));
        QVERIFY(!settingRange(QStringLiteral("dpi7_value"), Product, 6));
    }
};

QTEST_GUILESS_MAIN(TestSettingsEdit)
#include "test_settings_edit.moc"
