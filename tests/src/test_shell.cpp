// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/asset_store.h"
#include "focus/foreground_watcher.h"
#include "sim/simulated_backend.h"
#include "src/main_window.h"
#include "src/native_services.h"
#include "src/shell.h"
#include "src/tray_icon.h"
#include "state/application_follower.h"
#include "storage/storage.h"
#include "ui/device_page.h"
#include "ui/pages.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

using namespace zt;

namespace {

/// Notes whether a window has handled an update request (painted and flushed a frame).
class FrameWatch : public QObject
{
public:
    explicit FrameWatch(QWidget *window) { window->installEventFilter(this); }
    bool framed = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        framed = framed || event->type() == QEvent::UpdateRequest;
        return false;
    }
};

} // namespace

class TestShell : public QObject
{
    Q_OBJECT
private slots:
    void trayFollowsTheFirstFrame();
    void followerSwitchesThroughTheOpenPage();
};

// Nothing the first frame does not show runs before it: the program icon is decoded and the
// tray (with its desktop services) shown only once the window's first frame is out.
void TestShell::trayFollowsTheFirstFrame()
{
    const AssetStore assets;
    Shell shell(&assets);
    FrameWatch watch(shell.window());
    bool framedWhenTrayShown = false;
    connect(&shell, &Shell::trayShown, this, [&] { framedWhenTrayShown = watch.framed; });
    QSignalSpy trayShown(&shell, &Shell::trayShown);
    shell.start();
    QVERIFY(!shell.tray()->hasPicture());
    QVERIFY(trayShown.wait());
    QVERIFY(framedWhenTrayShown);
    QVERIFY(shell.tray()->hasPicture());
    QVERIFY(!QApplication::windowIcon().isNull());
}

// The device page's store switches its mouse while the page has it open, and the tray names the
// configuration in use from the start on.
void TestShell::followerSwitchesThroughTheOpenPage()
{
    QTemporaryDir dir;
    SimulatedBackend backend(SimulatedBackend::Mode::Cable);
    Storage storage(dir.filePath(QStringLiteral("storage.json")));
    const AssetStore assets;
    Shell shell(&assets);
    installPages(shell.window()->pageHost(), &backend, &storage, shell.services());
    shell.followDevices(&backend, &storage);
    ApplicationFollower *follower = shell.follower();
    QVERIFY(follower && shell.watcher());
    QAction *follow = shell.tray()->followAction();
    QVERIFY(follow);
    QCOMPARE(follow->isEnabled(), shell.watcher()->isAvailable());
    QVERIFY(shell.tray()->profileInUseAction());
    QCOMPARE(follower->profileInUse(), QStringLiteral("onboardConfig"));

    PageHost *host = shell.window()->pageHost();
    host->load(Router::detailUrl(QStringLiteral("ZT460RX Gaming Mouse")));
    const auto store = [host]() -> StateStore * {
        const auto *page = qobject_cast<DevicePage *>(host->page());
        return page ? page->store() : nullptr;
    };
    QTRY_VERIFY(store() && store()->deviceStatus() && !store()->isBusy());
    QVERIFY(store()->createProfile(QStringLiteral("Game")).ok());
    QVERIFY(store()->linkApplication(1, QStringLiteral("game")).ok());
    follower->setSettleTime(std::chrono::milliseconds(0));
    follower->foregroundChanged(
        {QStringLiteral("/usr/bin/game"), QStringLiteral("game"), {}, {}, 4242});
    QTRY_COMPARE(store()->profileIndex(), 1);
    QTRY_VERIFY(!store()->isBusy());
    QVERIFY(store()->profile()->profiles().at(1).active);
    QTRY_VERIFY(shell.tray()->profileInUseAction()->text().endsWith(QStringLiteral(": Game")));
    QVERIFY(shell.tray()->icon()->toolTip().endsWith(QStringLiteral(": Game")));
}

QTEST_MAIN(TestShell)
#include "test_shell.moc"
