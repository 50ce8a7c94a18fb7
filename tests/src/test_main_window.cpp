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
    void closeHidesWithTray();
    void closeMinimizesWithoutTray();
    void secondStartShowsHiddenWindow();
    void trayClickRestoresMinimizedWindow();

private:
    AssetStore m_assets;
};

void TestMainWindow::opensCentredAtMinimumSize()
{
    MainWindow window(&m_assets);
    QCOMPARE(window.windowTitle(), QStringLiteral("ZT460RX Gaming Mouse"));
    QCOMPARE(window.objectName(), QStringLiteral("main"));
    QCOMPARE(window.size(), QSize(1530, 865));
    window.resize(640, 480);
    QCOMPARE(window.size(), QSize(1530, 865));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (screen.width() >= 1530 && screen.height() >= 865)
        QCOMPARE(window.geometry().center(), screen.center());
    else
        QVERIFY(screen.contains(window.pos()));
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
