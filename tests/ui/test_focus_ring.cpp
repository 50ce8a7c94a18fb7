// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's focus under the window's theme: the ring around every control that draws
// none of its own, only for focus from the keyboard; no focus box of the style after a click;
// the check box's tick.

#include "ui/focus_ring.h"
#include "ui/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace zt;

namespace {

using MakeControl = std::function<QWidget *(QWidget *parent)>;

/// A window with a field to start from and the control beside it.
struct Window
{
    // The field is made before the control, and Qt's tab order follows the order of creation, so
    // one Tab from the field reaches the control and one Shift+Tab goes back.
    explicit Window(const MakeControl &make)
    {
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(12, 12, 12, 12);
        start = new QLineEdit(&window);
        row->addWidget(start);
        control = make(&window);
        row->addWidget(control);
        window.show();
        // This only asks for activation. Tests that move the focus wait for the window to become
        // active first, since QApplication::focusWidget() reports nothing useful before that.
        window.activateWindow();
    }
    // Owns the layout, the field and the control as its children, so the two pointers below are
    // valid as long as this struct lives.
    QWidget window;
    QLineEdit *start;
    QWidget *control;
};

// Counts pixels whose HSL lightness, the mean of the highest and lowest channel, is above 200 of
// 255. Light grey (210, 210, 210) counts; pure blue (0, 0, 255) has 127 and does not.
int whitePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)).lightness() > 200)
                ++count;
    return count;
}

} // namespace

// Lets the factory travel as a column of test data through addColumn and QFETCH. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(MakeControl)

class TestFocusRing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void ringFollowsKeyboardFocus_data();
    void ringFollowsKeyboardFocus();
    void ringFollowsTheControl();
    void clickLeavesNoFocusBox();
    void checkedBoxShowsTick();
};

// Runs once before the tests, so each window below is made with the theme already applied.
void TestFocusRing::initTestCase()
{
    Theme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
}

// Each row gives a factory, not a widget, because the control needs the parent that the test makes
// later. The lambdas are wrapped in MakeControl since a data column takes only its exact type.
void TestFocusRing::ringFollowsKeyboardFocus_data()
{
    QTest::addColumn<MakeControl>("make");
    QTest::addColumn<bool>("drawnOver");
    QTest::newRow("push button") << MakeControl([](QWidget *p) {
        return new QPushButton(QStringLiteral("Save"), p);
    }) << true;
    QTest::newRow("tool button") << MakeControl([](QWidget *p) {
        auto *button = new QToolButton(p);
        // A tool button takes focus only from Tab by default; the test also clicks it and expects
        // the focus to follow.
        button->setFocusPolicy(Qt::StrongFocus);
        return button;
    }) << true;
    QTest::newRow("slider") << MakeControl([](QWidget *p) {
        return new QSlider(Qt::Horizontal, p);
    }) << true;
    QTest::newRow("check box") << MakeControl([](QWidget *p) {
        return new QCheckBox(QStringLiteral("Never sleep"), p);
    }) << true;
    // A text field shows its caret and border; a tracked control draws its own ring.
    QTest::newRow("text field") << MakeControl([](QWidget *p) { return new QLineEdit(p); })
                                << false;
    QTest::newRow("tracked button") << MakeControl([](QWidget *p) {
        auto *button = new QPushButton(QStringLiteral("Back"), p);
        FocusRing::track(button);
        return button;
    }) << false;
}

// Goes through three states of one control: reached by Tab, left by Shift+Tab, then clicked. The
// last must differ from the first although the control has the focus in both.
void TestFocusRing::ringFollowsKeyboardFocus()
{
    QFETCH(MakeControl, make);
    QFETCH(bool, drawnOver);
    Window w(make);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.start, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.control);
    QCOMPARE(FocusRing::isDrawnOver(w.control), drawnOver);
    // The property is expected in the rows without a ring drawn over as well: it tells of keyboard
    // focus, not of who draws the ring.
    QCOMPARE(w.control->property(FocusRing::PROPERTY).toBool(), true);

    QTest::keyClick(w.control, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w.start);
    QVERIFY(!FocusRing::isDrawnOver(w.control));

    // A click gives the focus without the ring.
    QTest::mouseClick(w.control, Qt::LeftButton, {}, QPoint(4, w.control->height() / 2));
    QCOMPARE(QApplication::focusWidget(), w.control);
    QVERIFY(!FocusRing::isDrawnOver(w.control));
}

void TestFocusRing::ringFollowsTheControl()
{
    Window w([](QWidget *p) { return new QPushButton(QStringLiteral("Import"), p); });
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.control->setFocus(Qt::TabFocusReason);
    QVERIFY(FocusRing::isDrawnOver(w.control));
    auto *ring = w.window.findChild<QWidget *>(QStringLiteral("ztFocusRing"));
    QVERIFY(ring);
    // Geometry is relative to the parent, so this comparison means something only while ring and
    // control share the same parent.
    QVERIFY(ring->geometry().contains(w.control->geometry()));
    QVERIFY(ring->testAttribute(Qt::WA_TransparentForMouseEvents));
    w.window.resize(w.window.width() + 120, w.window.height() + 40);
    QTRY_VERIFY(ring->geometry().contains(w.control->geometry()));
    // A rectangle also contains one equal to itself, so this asks in addition that the ring
    // differs from the control's own outline.
    QVERIFY(ring->geometry() != w.control->geometry());
    w.control->hide();
    QVERIFY(!ring->isVisible());
}

void TestFocusRing::clickLeavesNoFocusBox()
{
    // The classic style draws its focus box inside a button, also under a style sheet.
    const QString before = QApplication::style()->name();
    // Setting a style deletes the one before, which is why the old style is remembered by name and
    // not by pointer.
    QApplication::setStyle(QStringLiteral("Windows"));
    // Made before the window, so it runs after the window is gone, and also when a failed check
    // returns early.
    const auto restore = qScopeGuard([&before] { QApplication::setStyle(before); });
    Window w([](QWidget *p) { return new QPushButton(QStringLiteral("Restore"), p); });
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.start->setFocus(Qt::OtherFocusReason);
    const QImage unfocused = w.control->grab().toImage();
    w.control->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), w.control);
    // Pixel for pixel the same: a focus box of even one dotted line would make the images differ.
    QCOMPARE(w.control->grab().toImage(), unfocused);
}

void TestFocusRing::checkedBoxShowsTick()
{
    Window w([](QWidget *p) { return new QCheckBox(QStringLiteral("Never sleep"), p); });
    auto *box = qobject_cast<QCheckBox *>(w.control);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    const auto indicator = [box] {
        // The indicator stands left of the text: the square of the box's height there.
        return box->grab(QRect(0, 0, box->height(), box->height())).toImage();
    };
    // With no bright pixel before the tick, those counted after it can only come from checking the
    // box.
    QCOMPARE(whitePixels(indicator()), 0);
    box->setChecked(true);
    QVERIFY(whitePixels(indicator()) > 4);
}

QTEST_MAIN(TestFocusRing)
#include "test_focus_ring.moc"
