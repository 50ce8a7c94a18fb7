// SPDX-License-Identifier: GPL-3.0-or-later
// The DPI rules every writer of the settings record follows: the product's limits, the value a
// typed entry commits, and what may go to the mouse as it is.
#include "protocol/dpi_limits.h"

#include <QJsonArray>
#include <QTest>

using namespace zt;

namespace {

// The ZT460RX's limits as its product definition gives them.
DpiLimits productLimits()
{
    return DpiLimits::fromInfo(QJsonObject{{QStringLiteral("min"), 200},
                                           {QStringLiteral("max"), 10000},
                                           {QStringLiteral("dpi_step"), 50}});
}

} // namespace

// Covers how limits are read from a product definition and then applied. The commit and allows
// tables run against productLimits(), with 200, 10000 and a step of 50, while the other tests
// build their own limits. Committing corrects a value; allows only judges it.
class TestDpiLimits : public QObject
{
    Q_OBJECT
private slots:
    void fromInfoKeepsDefaultsForMissingOrZero_data()
    {
        QTest::addColumn<QJsonObject>("info");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("step");
        // With nothing given, the limits fall back to 200, 12000 and 50.
        QTest::newRow("empty") << QJsonObject{} << 200 << 12000 << 50;
        // A zero counts as missing, so the result equals that of the empty definition.
        QTest::newRow("zeros") << QJsonObject{{"min", 0}, {"max", 0}, {"dpi_step", 0}} << 200
                               << 12000 << 50;
        QTest::newRow("product") << QJsonObject{{"min", 400}, {"max", 10000}, {"dpi_step", 100}}
                                 << 400 << 10000 << 100;
    }
    void fromInfoKeepsDefaultsForMissingOrZero()
    {
        QFETCH(QJsonObject, info);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, step);
        const DpiLimits limits = DpiLimits::fromInfo(info);
        QCOMPARE(limits.min, min);
        QCOMPARE(limits.max, max);
        QCOMPARE(limits.step, step);
    }

    void commit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("committed");
        QTest::newRow("below min") << "199" << 200;
        // 1234 / 50 is 24.68, which goes up to 25 steps, or 1250.
        QTest::newRow("rounds up to the step") << "1234" << 1250;
        QTest::newRow("on a step") << "1250" << 1250;
        // Rounding goes up and not to the nearest step: 1251 / 50 is 25.02, so 26 steps give 1300.
        QTest::newRow("just above a step") << "1251" << 1300;
        // The fraction must survive until the rounding. Cut to 1200 first, the value would already
        // be on a step and stay there.
        QTest::newRow("fraction rounds up") << "1200.5" << 1250;
        // Rounded up, 10001 would become 10050, so the maximum has to cap the result.
        QTest::newRow("above max") << "10001" << 10000;
        // Text that yields no number commits the minimum.
        QTest::newRow("empty") << "" << 200;
        QTest::newRow("no number") << "abc" << 200;
        QTest::newRow("negative") << "-800" << 200;
    }
    void commit()
    {
        QFETCH(QString, typed);
        QFETCH(int, committed);
        QCOMPARE(productLimits().commit(typed), committed);
    }

    void commitNeverPassesMaxOffTheStep()
    {
        DpiLimits limits;
        // Neither limit is a multiple of the step of 50. 230 goes up to 250, and 10010 would go up
        // to 10050 but stops at 10020, which is off the step.
        limits.min = 230;
        limits.max = 10020;
        QCOMPARE(limits.commit(230.0), 250); // counted from 0, not from min
        QCOMPARE(limits.commit(10010.0), 10020);
    }

    void allows_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("min") << 200 << true;
        QTest::newRow("max") << 10000 << true;
        QTest::newRow("off the step") << 1234 << false;
        // 150 and 10050 both lie on a step, so only the range check can refuse them, just as only
        // the step check can refuse 1234.
        QTest::newRow("below min") << 150 << false;
        QTest::newRow("above max") << 10050 << false;
    }
    void allows()
    {
        QFETCH(int, value);
        QFETCH(bool, allowed);
        QCOMPARE(productLimits().allows(value), allowed);
    }

    void sliderMarks_data()
    {
        QTest::addColumn<QJsonObject>("info");
        QTest::addColumn<QList<int>>("marks");
        QTest::newRow("the product's own")
            << QJsonObject{{"max", 10000}, {"sliderMarks", QJsonArray{200, 5000, 10000}}}
            << QList<int>{200, 5000, 10000};
        // Without marks of its own, a product with a maximum up to 12000 gets this fixed list,
        // which runs to 12000 even when the maximum is 10000.
        QTest::newRow("none, max up to 12000")
            << QJsonObject{{"max", 10000}} << QList<int>{200,  1000, 2000, 3000,  4000,  5000, 6000,
                                                         7000, 8000, 9000, 10000, 11000, 12000};
        // Marks start at the minimum and go up by 4000. After 24100 the next would be 28100, so
        // the maximum closes the list.
        QTest::newRow("none, larger max")
            << QJsonObject{{"min", 100}, {"max", 26000}}
            << QList<int>{100, 4100, 8100, 12100, 16100, 20100, 24100, 26000};
        QTest::newRow("none, zero min counts as 200")
            << QJsonObject{{"min", 0}, {"max", 16000}} << QList<int>{200, 4200, 8200, 12200, 16000};
    }
    void sliderMarks()
    {
        QFETCH(QJsonObject, info);
        QFETCH(QList<int>, marks);
        QCOMPARE(DpiLimits::fromInfo(info).sliderMarks, marks);
    }
};

QTEST_GUILESS_MAIN(TestDpiLimits)
#include "test_dpi_limits.moc"
