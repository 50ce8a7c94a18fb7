// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toast.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace zt;
using namespace std::chrono_literals;

// Checks the toasts that an overlay shows over a window: their kinds, lifetime, placing, clicks,
// and what survives a clearing. Each test makes its own window and overlay, shows toasts through
// the overlay, and watches them through guarded pointers, since a toast deletes itself some time
// after it is dismissed. The options in braces are, in order, the duration, whether there is a
// close control, whether the toast sits below the header, and whether it outlives clear().
class TestToast : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
    void goesAwayAfterItsDuration();
    void closeControl();
    void offsetAndStacking();
    void followsWindowWidth();
    void clickReachesTheControlUnder();
    void outcomesOutliveTheReload();

private:
    // The window has no parent, so the caller owns it. The tests hold it in a unique_ptr declared
    // before the overlay, so that the overlay is destroyed first.
    QWidget *window()
    {
        auto *w = new QWidget;
        w->resize(1530, 865);
        w->show();
        return w;
    }
};

void TestToast::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("success") << int(ToastKind::Success) << "success";
    QTest::newRow("error") << int(ToastKind::Error) << "error";
    QTest::newRow("info") << int(ToastKind::Info) << "info";
}

void TestToast::kinds()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    std::unique_ptr<QWidget> w(window());
    ToastOverlay overlay(w.get());
    Toast *toast = overlay.show(ToastKind(kind), QStringLiteral("<b>Saved</b>"));
    QCOMPARE(toast->kind(), ToastKind(kind));
    QCOMPARE(toast->property("kind").toString(), name);
    // The tags come back untouched, so they are not interpreted as markup.
    QCOMPARE(toast->text(), QStringLiteral("<b>Saved</b>")); // shown as plain text
    QVERIFY(toast->isVisible());
    QCOMPARE(overlay.toasts(), QList<Toast *>{toast});
}

void TestToast::goesAwayAfterItsDuration()
{
    std::unique_ptr<QWidget> w(window());
    ToastOverlay overlay(w.get());
    QPointer<Toast> brief = overlay.info(QStringLiteral("a"), {20ms, true, true});
    // A duration of zero means no timeout: this one stays until clear().
    QPointer<Toast> lasting = overlay.info(QStringLiteral("b"), {0ms, true, true});
    QTRY_VERIFY(brief.isNull());
    QCOMPARE(overlay.toasts(), QList<Toast *>{lasting.data()});
    overlay.clear();
    QTRY_VERIFY(lasting.isNull());
}

void TestToast::closeControl()
{
    std::unique_ptr<QWidget> w(window());
    ToastOverlay overlay(w.get());
    Toast *fixed = overlay.error(QStringLiteral("x"), {3000ms, false, true});
    QVERIFY(!fixed->findChild<QToolButton *>(QStringLiteral("toastClose")));
    // With default options a toast has a close control.
    QPointer<Toast> closable = overlay.error(QStringLiteral("y"));
    QVERIFY(closable->findChild<QToolButton *>(QStringLiteral("toastClose")));
    QTest::mouseClick(closable->findChild<QToolButton *>(QStringLiteral("toastClose")),
                      Qt::LeftButton);
    QTRY_VERIFY(closable.isNull());
    QCOMPARE(overlay.toasts(), QList<Toast *>{fixed});
}

void TestToast::offsetAndStacking()
{
    std::unique_ptr<QWidget> w(window());
    ToastOverlay overlay(w.get());
    Toast *first = overlay.info(QStringLiteral("first"));
    Toast *second = overlay.info(QStringLiteral("second"));
    Toast *top = overlay.success(QStringLiteral("top"), {3000ms, true, false});
    QCOMPARE(first->y(), ToastOverlay::HEADER_OFFSET);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a toast at y 100 with
    // height 40 has bottom 139, and the free space starts at 140.
    QCOMPARE(second->y(), first->geometry().bottom() + 1 + ToastOverlay::SPACING);
    // Shown third, yet placed at the window's edge: toasts that ignore the header are not stacked
    // with those below it.
    QCOMPARE(top->y(), ToastOverlay::EDGE_MARGIN);
    // The one below moves up when the one above goes.
    first->dismiss();
    QTRY_COMPARE(second->y(), ToastOverlay::HEADER_OFFSET);
}

void TestToast::followsWindowWidth()
{
    std::unique_ptr<QWidget> w(window());
    ToastOverlay overlay(w.get());
    Toast *toast = overlay.info(QStringLiteral("centred"));
    // One pixel of slack allows for halving odd widths in whole numbers.
    QVERIFY(qAbs(toast->geometry().center().x() - w->width() / 2) <= 1);
    w->resize(1900, 900);
    // Half of the new width, 1900 / 2.
    QTRY_VERIFY(qAbs(toast->geometry().center().x() - 950) <= 1);
}

void TestToast::clickReachesTheControlUnder()
{
    std::unique_ptr<QWidget> w(window());
    // A tab's place under the header, where a toast lies.
    auto *tab = new QPushButton(QStringLiteral("DPI"), w.get());
    // As wide as the window, so the centred toast is bound to lie over it.
    tab->setGeometry(0, ToastOverlay::HEADER_OFFSET, w->width(), 40);
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    ToastOverlay overlay(w.get());
    QPointer<Toast> toast = overlay.success(QStringLiteral("Assigned"));
    QSignalSpy clicked(tab, &QPushButton::clicked);
    // Through the window, as a user's click comes: on the toast's text, clear of its close.
    const QPoint onText = toast->geometry().topLeft() + QPoint(20, toast->height() / 2);
    // Sent to the window handle, so Qt itself finds the widget under the point. A click sent to a
    // widget would skip that search and prove nothing.
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, onText);
    QCOMPARE(clicked.size(), 1);
    // The click passed through to the tab without dismissing the toast.
    QVERIFY(toast);
    // Its close control still takes its own click.
    auto *close = toast->findChild<QToolButton *>(QStringLiteral("toastClose"));
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {},
                      close->mapTo(w.get(), close->rect().center()));
    QTRY_VERIFY(!toast);
    // Still one: the click on the close control did not fall through to the tab as well.
    QCOMPARE(clicked.size(), 1);
}

void TestToast::outcomesOutliveTheReload()
{
    std::unique_ptr<QWidget> w(window());
    ToastOverlay overlay(w.get());
    QPointer<Toast> note = overlay.info(QStringLiteral("Saved"));
    QPointer<Toast> before = overlay.error(QStringLiteral("Lost"), {3000ms, true, true, true});
    // Held while a reload is on its way: shown once it is done, after the clearing.
    overlay.setHeld(true);
    // Returns null because a toast that is to outlive the clearing is queued while held and does
    // not exist yet.
    QVERIFY(!overlay.error(QStringLiteral("Update failed"), {3000ms, true, false, true}));
    // A plain toast is shown at once even while held, and so falls to the clearing.
    QVERIFY(overlay.info(QStringLiteral("Plain")));
    // Removes "Saved" and "Plain" but spares "Lost", whose fourth option is set. Releasing the
    // hold then shows "Update failed", which lands after "Lost" in the list.
    overlay.clear();
    overlay.setHeld(false);
    QTRY_VERIFY(!note);
    QVERIFY(before);
    QStringList texts;
    for (const Toast *toast : overlay.toasts())
        texts.append(toast->text());
    QCOMPARE(texts, (QStringList{QStringLiteral("Lost"), QStringLiteral("Update failed")}));
}

QTEST_MAIN(TestToast)
#include "test_toast.moc"
