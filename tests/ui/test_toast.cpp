#include "ui/toast.h"

#include <QTest>
#include <QToolButton>

using namespace zt;
using namespace std::chrono_literals;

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

private:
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
    QCOMPARE(toast->text(), QStringLiteral("<b>Saved</b>")); // shown as plain text
    QVERIFY(toast->isVisible());
    QCOMPARE(overlay.toasts(), QList<Toast *>{toast});
}

void TestToast::goesAwayAfterItsDuration()
{
    std::unique_ptr<QWidget> w(window());
    ToastOverlay overlay(w.get());
    QPointer<Toast> brief = overlay.info(QStringLiteral("a"), {20ms, true, true});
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
    QCOMPARE(second->y(), first->geometry().bottom() + 1 + ToastOverlay::SPACING);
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
    QVERIFY(qAbs(toast->geometry().center().x() - w->width() / 2) <= 1);
    w->resize(1900, 900);
    QTRY_VERIFY(qAbs(toast->geometry().center().x() - 950) <= 1);
}

QTEST_MAIN(TestToast)
#include "test_toast.moc"
