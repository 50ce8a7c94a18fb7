// SPDX-License-Identifier: GPL-3.0-or-later
// The page order of the Tab key: layouts in their order whatever the order the widgets were
// made in, hand-placed widgets after them in their chain's order, sections first, hidden
// widgets and a control's own children left out.

#include "ui/focus_order.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

using namespace zt;

namespace {

QPushButton *button(const char *name, QWidget *parent)
{
    auto *made = new QPushButton(QString::fromLatin1(name), parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

QStringList names(const QList<QWidget *> &widgets)
{
    QStringList out;
    for (const QWidget *widget : widgets)
        out.append(widget->objectName());
    return out;
}

} // namespace

class TestFocusOrder : public QObject
{
    Q_OBJECT
private slots:
    void stopsFollowThePage();
    void applyChainsTheTabKey();
};

void TestFocusOrder::stopsFollowThePage()
{
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    auto *side = new QWidget(&page);
    auto *main = new QWidget(&page);
    auto *body = new QHBoxLayout;
    body->addWidget(side);
    body->addWidget(main);
    // Made bottom first, as rows made later are: the layout decides, not the making.
    QPushButton *lower = button("lower", main);
    QPushButton *upper = button("upper", main);
    auto *mainColumn = new QVBoxLayout(main);
    mainColumn->addWidget(upper);
    auto *spin = new QSpinBox(main);
    spin->setObjectName(QStringLiteral("spin"));
    mainColumn->addWidget(spin);
    mainColumn->addWidget(lower);
    auto *sideColumn = new QVBoxLayout(side);
    sideColumn->addWidget(button("create", side));
    QPushButton *hidden = button("hidden", side);
    sideColumn->addWidget(hidden);
    hidden->hide();
    QPushButton *header = button("header", &page);
    column->addWidget(header);
    column->addLayout(body);
    // Placed by hand over the page, outside every layout.
    QPushButton *floating = button("floating", &page);
    floating->move(10, 10);
    page.show();

    QCOMPARE(names(FocusOrder::stops(&page)),
             QStringList({"header", "create", "upper", "spin", "lower", "floating"}));
    FocusOrder::setSections(&page, {header, main, side});
    QCOMPARE(names(FocusOrder::stops(&page)),
             QStringList({"header", "upper", "spin", "lower", "create", "floating"}));
}

void TestFocusOrder::applyChainsTheTabKey()
{
    QWidget page;
    auto *row = new QHBoxLayout(&page);
    QPushButton *right = button("right", &page);
    QPushButton *left = button("left", &page);
    row->addWidget(left);
    row->addWidget(right);
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QCOMPARE(left->nextInFocusChain(), static_cast<QWidget *>(&page)); // made last
    FocusOrder::apply(&page);
    left->setFocus(Qt::TabFocusReason);
    QTest::keyClick(left, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), right);
}

QTEST_MAIN(TestFocusOrder)
#include "test_focus_order.moc"
