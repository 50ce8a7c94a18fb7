// SPDX-License-Identifier: GPL-3.0-or-later
// The tray's entries for following the application in front: "Follow applications" as the
// follower and the desktop allow it, and the configuration in use in the menu and the tooltip.
#include "src/tray_icon.h"
#include "ui/native_bridge.h"

#include <QAction>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

using namespace zt;

// Builds a TrayIcon for each data row, hands it a follow state or a configuration name plus a
// language, and reads the result back through the actions and tooltip it exposes. No click on a
// real tray is needed: QAction::trigger stands for the user's choice and a QSignalSpy records what
// the tray tells the rest of the program. The language can be set again at any point, so the tests
// look the actions up after the last change instead of trusting an earlier pointer.
class TestTrayIcon : public QObject
{
    Q_OBJECT
private slots:
    void followEntry_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("unavailableKey");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("on") << true << QString() << true << QString();
        QTest::newRow("off") << false << QString() << false << QString();
        // Following is switched on here, yet the entry is expected unchecked: a non-empty key for
        // the reason wins over the setting and also disables the entry.
        QTest::newRow("the desktop does not tell")
            << true << QStringLiteral("followUnavailable") << false
            << QStringLiteral("This desktop does not tell which application is in front, so "
                              "configurations cannot follow applications here.");
    }
    void followEntry()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, unavailableKey);
        QFETCH(bool, checked);
        QFETCH(QString, toolTip);
        TrayIcon tray;
        tray.updateTrayLanguage(QStringLiteral("en_US"));
        QVERIFY(!tray.followAction()); // offered only where a follower runs
        tray.setFollow(enabled, unavailableKey);
        QAction *follow = tray.followAction();
        QVERIFY(follow);
        QCOMPARE(follow->text(), QStringLiteral("Follow applications"));
        QVERIFY(follow->isCheckable());
        QCOMPARE(follow->isChecked(), checked);
        QCOMPARE(follow->isEnabled(), unavailableKey.isEmpty());
        if (!toolTip.isEmpty())
            QCOMPARE(follow->toolTip(), toolTip);

        // The entry survives a rebuild in another language, and tells what the user chose.
        tray.updateTrayLanguage(QStringLiteral("tr_TR"));
        // Asked for again because a rebuild may replace the action, which would leave the earlier
        // pointer dangling.
        follow = tray.followAction();
        QCOMPARE(follow->text(), QStringLiteral("Uygulamaları izle"));
        QCOMPARE(follow->isChecked(), checked);
        QSignalSpy toggled(&tray, &TrayIcon::followToggled);
        // Triggering an enabled checkable action flips it first, so the signal carries the
        // opposite of the starting state: the "on" row expects false. A disabled action ignores
        // trigger(), hence no signal where following is unavailable.
        follow->trigger();
        if (unavailableKey.isEmpty()) {
            QCOMPARE(toggled.count(), 1);
            QCOMPARE(toggled.at(0).at(0).toBool(), !checked);
        } else {
            QCOMPARE(toggled.count(), 0);
        }
    }

    void profileInUse_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("on-board, English") << "en_US"
                                           << "onboardConfig"
                                           << "Configuration in use: Onboard configuration";
        QTest::newRow("on-board, Turkish") << "tr_TR"
                                           << "onboardConfig"
                                           << "Kullanılan yapılandırma: Taşınabilir Yapılandırma";
        // Unlike "onboardConfig", which is a key and gets translated, a name the user typed
        // appears as it is.
        QTest::newRow("a name of the user's") << "en_US"
                                              << "Game"
                                              << "Configuration in use: Game";
        // An empty name means nothing is in use: no menu entry at all, and a tooltip of the
        // product name alone.
        QTest::newRow("no mouse") << "en_US"
                                  << ""
                                  << "";
    }
    void profileInUse()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        TrayIcon tray;
        tray.setIdentity(AppIdentity::program());
        tray.setProfileInUse(name);
        tray.updateTrayLanguage(language);
        const QString product = AppIdentity::program().productName;
        if (shown.isEmpty()) {
            QVERIFY(!tray.profileInUseAction());
            QCOMPARE(tray.icon()->toolTip(), product);
            return;
        }
        QAction *inUse = tray.profileInUseAction();
        QVERIFY(inUse);
        QCOMPARE(inUse->text(), shown);
        // The entry only informs, so it must not be selectable.
        QVERIFY(!inUse->isEnabled());
        QCOMPARE(tray.icon()->toolTip(), product + QLatin1Char('\n') + shown);
    }
};

QTEST_MAIN(TestTrayIcon)
#include "test_tray_icon.moc"
