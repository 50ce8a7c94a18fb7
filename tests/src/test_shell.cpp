// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/asset_store.h"
#include "src/main_window.h"
#include "src/shell.h"
#include "src/tray_icon.h"

#include <QApplication>
#include <QSignalSpy>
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

QTEST_MAIN(TestShell)
#include "test_shell.moc"
