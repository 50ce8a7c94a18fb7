// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the window: every control it can reach named, with the role it
// plays and its state; pictures named; no hidden text; the program called by its product name;
// the macro editor's tiles named by what they do.

#include "i18n/language_service.h"
#include "panels/buttons/mouse_picture.h"
#include "panels/dpi/round_selector.h"
#include "panels/macros/macro_action_tile.h"
#include "panels/panels.h"
#include "panels/profiles/profile_list.h"
#include "state/state_store.h"
#include "tests/support/find_child.h"
#include "tests/support/page_fixture.h"
#include "ui/accessible_choice.h"
#include "ui/tab_frame.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QSlider>
#include <QTest>

using namespace zt;
using namespace zt::test;
using Mode = SimulatedBackend::Mode;

Q_DECLARE_METATYPE(zt::MacroAction)

namespace {

DevicePanels windowPanels()
{
    DevicePanels panels;
    registerPanels(panels);
    return panels;
}

QAccessibleInterface *face(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

/// The names in the accessible tree under `root`, itself included, hidden widgets too (Qt
/// lists them, and so does AT-SPI).
QStringList namesUnder(QAccessibleInterface *root)
{
    QStringList names;
    if (!root)
        return names;
    names.append(root->text(QAccessible::Name));
    for (int i = 0; i < root->childCount(); ++i)
        names += namesUnder(root->child(i));
    return names;
}

/// Whether an ancestor of `widget` below `top` is a named control (a picture inside it is
/// part of the control, which speaks for it).
bool insideNamedControl(const QWidget *widget, const QWidget *top)
{
    for (const QWidget *w = widget->parentWidget(); w && w != top; w = w->parentWidget()) {
        if (w->focusPolicy() != Qt::NoFocus &&
            !face(const_cast<QWidget *>(w))->text(QAccessible::Name).isEmpty())
            return true;
    }
    return false;
}

/// Every shown control the Tab key reaches under `top` is named and plays its role; every
/// shown picture is named unless it is part of a named control or an icon beside a text
/// (24 px at most). Yields what is wrong.
QStringList checkControls(QWidget *top)
{
    QStringList faults;
    const auto fault = [&](const QWidget *w, const QString &what) {
        faults.append(
            QStringLiteral("%1 \"%2\": %3")
                .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), what));
    };
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(top))
            continue;
        QAccessibleInterface *iface = face(w);
        const QString name = iface->text(QAccessible::Name);
        const auto *label = qobject_cast<QLabel *>(w);
        const bool icon = w->width() <= 24 && w->height() <= 24;
        const bool picture =
            (label && !label->pixmap().isNull() && !icon) || qobject_cast<MousePicture *>(w);
        if (picture && name.isEmpty() && !insideNamedControl(w, top))
            fault(w, QStringLiteral("picture without a name"));
        // A widget that hands its focus on (a tab widget to its tab bar) is no stop itself.
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        if (name.isEmpty())
            fault(w, QStringLiteral("focusable without a name"));
        const QAccessible::Role role = iface->role();
        const QAccessible::State state = iface->state();
        if (auto *tab = qobject_cast<TabButton *>(w)) {
            if (role != QAccessible::PageTab || bool(state.selected) != tab->isChecked())
                fault(w, QStringLiteral("not a page tab with its selection"));
        } else if (auto *selector = qobject_cast<RoundSelector *>(w)) {
            if (role != QAccessible::RadioButton || bool(state.checked) != selector->isChecked())
                fault(w, QStringLiteral("not a radio button with its check"));
        } else if (qobject_cast<QSlider *>(w)) {
            if (role != QAccessible::Slider)
                fault(w, QStringLiteral("not a slider"));
        } else if (auto *box = qobject_cast<QCheckBox *>(w)) {
            if (role != QAccessible::CheckBox || bool(state.checked) != box->isChecked())
                fault(w, QStringLiteral("not a check box with its check"));
        }
    }
    return faults;
}

} // namespace

class TestAccessibilityTree : public QObject
{
    Q_OBJECT
private slots:
    void homePage();
    void deviceTabs_data();
    void deviceTabs();
    void configurationListSaysEachThingOnce();
    void hiddenDpiNoticeIsSilent();
    void applicationIsCalledByItsProductName();
    void macroTilesSayWhatTheyDo_data();
    void macroTilesSayWhatTheyDo();
};

void TestAccessibilityTree::homePage()
{
    PageFixture pages(Mode::Cable, windowPanels());
    QVERIFY(pages.openHome());
    const QStringList faults = checkControls(pages.home());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestAccessibilityTree::deviceTabs_data()
{
    QTest::addColumn<TabKey>("tab");
    for (const TabInfo &tab : TabFrame::tabs())
        QTest::newRow(qPrintable(tabKeyName(tab.key))) << tab.key;
}

void TestAccessibilityTree::deviceTabs()
{
    QFETCH(TabKey, tab);
    PageFixture pages(Mode::Cable, windowPanels());
    DevicePage *page = pages.openDevice();
    QVERIFY(page);
    page->tabFrame()->tabButton(tab)->click();
    QCOMPARE(page->tabFrame()->currentKey(), tab);
    if (tab == TabKey::MouseKey) // a selected button shows its assignment box too
        pages.store()->setSelKeyIndex(0);
    const QStringList faults = checkControls(page);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // Exactly one tab is selected, and the other three say they are not.
    int selected = 0;
    for (const TabInfo &info : TabFrame::tabs())
        selected += face(page->tabFrame()->tabButton(info.key))->state().selected ? 1 : 0;
    QCOMPARE(selected, 1);
}

void TestAccessibilityTree::configurationListSaysEachThingOnce()
{
    PageFixture pages(Mode::Cable, windowPanels());
    QVERIFY(pages.openDevice());
    auto *list = pages.sidePanel<ProfileList>();
    QVERIFY(list);
    const QStringList names = namesUnder(face(list));
    const QString onboard = pages.store()->profileDisplayName(0);
    QVERIFY(!onboard.isEmpty());
    QCOMPARE(names.count(onboard), 1);
    QVERIFY2(!names.contains(QStringLiteral("loading...")), qPrintable(names.join(u'|')));
}

void TestAccessibilityTree::hiddenDpiNoticeIsSilent()
{
    PageFixture pages(Mode::Cable, windowPanels());
    DevicePage *page = pages.openDevice();
    QVERIFY(page);
    QWidget *panel = page->tabFrame()->panel(TabKey::MouseDpi);
    QVERIFY(!child<QLabel>(panel, "dpiEmpty")->isVisibleTo(panel));
    const QStringList names = namesUnder(face(panel));
    QVERIFY(!names.contains(QStringLiteral("No DPI groups available.")));
}

void TestAccessibilityTree::applicationIsCalledByItsProductName()
{
    const QString before = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("ZT460RX Mouse Settings"));
    exposeApplicationDisplayName();
    QAccessibleInterface *application = face(qApp);
    QVERIFY(application);
    QCOMPARE(application->role(), QAccessible::Application);
    QCOMPARE(application->text(QAccessible::Name), QStringLiteral("ZT460RX Mouse Settings"));
    QGuiApplication::setApplicationDisplayName(before);
}

void TestAccessibilityTree::macroTilesSayWhatTheyDo_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<MacroAction>("action");
    QTest::addColumn<QString>("name");
    QTest::newRow("key down") << "en_US" << MacroAction::key(QStringLiteral("KeyA"), true)
                              << "Key A down";
    QTest::newRow("key up") << "en_US" << MacroAction::key(QStringLiteral("KeyA"), false)
                            << "Key A up";
    QTest::newRow("right button down")
        << "en_US" << MacroAction::mouseButton(2, true) << "Right Button down";
    QTest::newRow("pause") << "en_US" << MacroAction::pause(50) << "Delay 50 ms";
    QTest::newRow("Turkish key down")
        << "tr_TR" << MacroAction::key(QStringLiteral("KeyA"), true) << "A tuşuna bas";
    QTest::newRow("Turkish pause") << "tr_TR" << MacroAction::pause(50) << "50 ms bekle";
}

void TestAccessibilityTree::macroTilesSayWhatTheyDo()
{
    QFETCH(QString, language);
    QFETCH(MacroAction, action);
    QFETCH(QString, name);
    const AssetStore assets;
    Storage storage;
    LanguageService languages(&storage, &assets, language);
    QWidget strip;
    auto *tile = new MacroActionTile(action, &languages, &strip);
    QCOMPARE(face(tile)->text(QAccessible::Name), name);
}

QTEST_MAIN(TestAccessibilityTree)
#include "test_accessibility_tree.moc"
