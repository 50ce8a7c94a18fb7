// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/asset_store.h"
#include "src/main_window.h"
#include "ui/page_host.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace zt;

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void opensCentredAtMinimumSize();
    void minimumGivesWayToSmallScreens_data();
    void minimumGivesWayToSmallScreens();
    void closeHidesWithTray();
    void closeMinimizesWithoutTray();
    void secondStartShowsHiddenWindow();
    void trayClickRestoresMinimizedWindow();

private:
    AssetStore m_assets;
};

void TestMainWindow::opensCentredAtMinimumSize()
{
    const QRect screen(0, 0, 1920, 1080);
    MainWindow window(&m_assets, nullptr, [screen] { return screen; });
    QCOMPARE(window.windowTitle(), QStringLiteral("ZT460RX Gaming Mouse"));
    QCOMPARE(window.objectName(), QStringLiteral("main"));
    QCOMPARE(window.minimumSize(), QSize(1530, 865));
    QCOMPARE(window.size(), QSize(1530, 865));
    QCOMPARE(window.geometry().center(), screen.center());
    QVERIFY(!window.isMaximized());
    window.resize(640, 480);
    QCOMPARE(window.size(), QSize(1530, 865));
}

void TestMainWindow::minimumGivesWayToSmallScreens_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("just the described size") << QRect(0, 0, 1530, 865) << QSize(1530, 865) << false;
    QTest::newRow("1366 x 768 laptop") << QRect(0, 0, 1366, 768) << QSize(1366, 768) << true;
    QTest::newRow("1920 x 1080 at 150 %") << QRect(0, 0, 1280, 720) << QSize(1280, 720) << true;
    QTest::newRow("task bar at the top") << QRect(0, 40, 1920, 1000) << QSize(1530, 865) << false;
    QTest::newRow("second screen, short") << QRect(1920, 0, 1600, 800) << QSize(1530, 800) << true;
}

void TestMainWindow::minimumGivesWayToSmallScreens()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, minimum);
    QFETCH(bool, maximized);
    MainWindow window(&m_assets, nullptr, [screen] { return screen; });
    QCOMPARE(window.minimumSize(), minimum);
    QCOMPARE(window.isMaximized(), maximized);
    // Maximized or not, the window starts inside the screen's free area.
    QVERIFY2(screen.contains(window.geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                .arg(window.x())
                                                                .arg(window.y())
                                                                .arg(window.width())
                                                                .arg(window.height())));
    QCOMPARE(MainWindow::minimumSizeFor(screen.size()), minimum);
}

void TestMainWindow::closeHidesWithTray()
{
    MainWindow window(&m_assets);
    window.setTrayAvailable([] { return true; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *page = window.pageHost();
    QVERIFY(!window.close());
    QVERIFY(!window.isVisible());
    QCOMPARE(window.pageHost(), page); // the window and its page stay alive
}

void TestMainWindow::closeMinimizesWithoutTray()
{
    MainWindow window(&m_assets);
    window.setTrayAvailable([] { return false; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QVERIFY(window.isMinimized());
}

void TestMainWindow::secondStartShowsHiddenWindow()
{
    MainWindow window(&m_assets);
    window.setTrayAvailable([] { return true; });
    window.show();
    window.close();
    QVERIFY(!window.isVisible());
    window.activateFromSecondStart();
    QVERIFY(window.isVisible());
}

void TestMainWindow::trayClickRestoresMinimizedWindow()
{
    MainWindow window(&m_assets);
    window.showMinimized();
    window.activateFromSecondStart();
    QVERIFY(window.isMinimized()); // a later start does not unminimize
    window.activateFromTray();
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
