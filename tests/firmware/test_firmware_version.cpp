// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/firmware_version.h"

#include <QTest>

using namespace zt;

// Checks compareFirmwareVersions(a, b), which gives 1 when b is the newer version, -1 when a is,
// and 0 when they are equal.
class TestFirmwareVersion : public QObject
{
    Q_OBJECT
private slots:
    void compare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("result");
        QTest::newRow("older device") << "3.1.9"
                                      << "3.2.2" << 1;
        QTest::newRow("same") << "3.2.2"
                              << "3.2.2" << 0;
        QTest::newRow("two-digit part") << "3.10.0"
                                        << "3.2.2" << -1;
        // As text "10.0.0" would sort before "3.2.2"; as numbers 10 is above 3.
        QTest::newRow("two-digit major") << "10.0.0"
                                         << "3.2.2" << -1;
        QTest::newRow("store's initial version") << "1.0.1"
                                                 << "3.2.2" << 1;
        QTest::newRow("missing part is 0") << "3.2"
                                           << "3.2.0" << 0;
        QTest::newRow("missing part is older") << "3.2"
                                               << "3.2.1" << 1;
        // Only the unreadable part counts as 0; the 5 after it is still compared.
        QTest::newRow("not a number is 0") << "3.x.5"
                                           << "3.0.5" << 0;
        QTest::newRow("empty") << ""
                               << "0.0.1" << 1;
    }
    void compare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, result);
        QCOMPARE(compareFirmwareVersions(a, b), result);
        // Swapping the arguments must flip the sign, so each row tests both directions. The values
        // are compared exactly, so another positive or negative number would fail.
        QCOMPARE(compareFirmwareVersions(b, a), -result);
    }
};

QTEST_GUILESS_MAIN(TestFirmwareVersion)
#include "test_firmware_version.moc"
