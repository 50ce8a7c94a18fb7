// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the keyboard's focus on each kind of control of the window (buttons, sliders, tabs,
// tiles, rows, hot spots, the language menu, a check box, the macro editor's tiles, mode and
// header buttons, a dialog's buttons) and a button focused by a click, as focus_*.png in the
// folder given as the first argument (the current one by default). Run by hand, offscreen:
//   QT_QPA_PLATFORM=offscreen build/default/bin/tests/focus_screenshots docs/screenshots
// (QT_SCALE_FACTOR=2 for the 200 % pictures, which get the suffix "@2x").

#include "buttons/macro.h"
#include "panels/macros/macro_editor.h"
#include "panels/macros/macro_tab.h"
#include "panels/panels.h"
#include "state/state_store.h"
#include "tests/support/page_fixture.h"
#include "ui/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextStream>
#include <qcoro/qcorotask.h>

using namespace zt;
using namespace zt::test;

namespace {

// The folder and the suffix are set once in main(), before the first picture, and go into each
// file name.
QString g_folder;
QString g_suffix;
// Starts true and is cleared by a failed step, after which no later success sets it again; main()
// turns it into the exit code.
bool g_ok = true;

// Five waits of 20 ms, about 100 ms in all. Each one runs the event loop, so work queued by one
// round can be handled in the next.
void settle()
{
    // Lets queued shows, layouts and style changes land before the picture is taken.
    for (int i = 0; i < 5; ++i)
        QTest::qWait(20);
}

/// Saves the part of `widget`'s window around the controls `around`, `margin` wider.
void shoot(const QString &name, const QList<QWidget *> &around, int margin = 24)
{
    settle();
    // `around` must not be empty, and its widgets must share one window, since their positions are
    // mapped into the window of the first.
    QWidget *window = around.first()->window();
    QRect area;
    for (QWidget *widget : around)
        area |= QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    // The margin is cut off at the window's edge. A control of 100 by 40 at (10, 10) with margin
    // 24 grows to 148 by 88 at (-14, -14), and in a larger window 134 by 74 at (0, 0) remains.
    area = area.adjusted(-margin, -margin, margin, margin) & window->rect();
    const QString path = QDir(g_folder).filePath(QStringLiteral("focus_") + name + g_suffix +
                                                 QStringLiteral(".png"));
    const bool saved = window->grab(area).save(path);
    QTextStream(stdout) << (saved ? "wrote " : "could not write ") << path << Qt::endl;
    g_ok = g_ok && saved;
}

void focusByKeyboard(QWidget *widget)
{
    // The reason is passed on with the focus event, which lets a control tell keyboard focus from
    // a click. A plain setFocus() would give another reason.
    widget->setFocus(Qt::TabFocusReason);
}

QList<Macro> sampleMacros()
{
    Macro copy;
    copy.name = QStringLiteral("Copy");
    // Presses and releases are paired and nested: ControlLeft goes down first and up last, with
    // KeyC in between and a pause of 50 between neighbouring steps.
    copy.actions = {MacroAction::key(QStringLiteral("ControlLeft"), true), MacroAction::pause(50),
                    MacroAction::key(QStringLiteral("KeyC"), true),        MacroAction::pause(50),
                    MacroAction::key(QStringLiteral("KeyC"), false),       MacroAction::pause(50),
                    MacroAction::key(QStringLiteral("ControlLeft"), false)};
    return {copy};
}

// Goes through the tabs of one page in a fixed order. Each tab is selected before its controls are
// focused, because a widget on a hidden tab cannot take the focus.
void shootDevicePage(PageFixture &pages)
{
    DevicePage *page = pages.openDevice();
    if (!page) {
        g_ok = false;
        return;
    }
    TabFrame *tabs = page->tabFrame();
    tabs->select(TabKey::MouseDpi);
    focusByKeyboard(tabs->tabButton(TabKey::MouseDpi));
    shoot(QStringLiteral("tab"), {tabs->tabButton(TabKey::MouseDpi)});

    auto *restore = child<QPushButton>(page, "dpiRestoreButton");
    focusByKeyboard(restore);
    shoot(QStringLiteral("button"), {restore});
    // A widget that already has the focus gets no new focus event, so it must lose the focus
    // before the mouse reason can take effect.
    restore->clearFocus();
    restore->setFocus(Qt::MouseFocusReason);
    shoot(QStringLiteral("button_clicked"), {restore});

    QWidget *tile = zt::test::children<QWidget>(page, "dpiTile").value(1);
    focusByKeyboard(tile);
    shoot(QStringLiteral("tile"), {tile});
    auto *selector = child<QWidget>(page, "dpiSelector");
    focusByKeyboard(selector);
    shoot(QStringLiteral("selector"), {selector});
    auto *slider = child<QWidget>(page, "dpiSlider");
    focusByKeyboard(slider);
    shoot(QStringLiteral("slider"), {slider});

    auto *name = child<QWidget>(page, "profileName");
    focusByKeyboard(name);
    // The picture takes in the parent, so the whole row is seen and not just the name within it.
    shoot(QStringLiteral("row"), {name->parentWidget()});
    auto *rowMenu = child<QWidget>(page, "profileMenuButton");
    focusByKeyboard(rowMenu);
    shoot(QStringLiteral("row_menu_button"), {rowMenu->parentWidget()});

    tabs->select(TabKey::MouseConfig);
    auto *never = child<QCheckBox>(page, "neverSleep");
    // Clicked only when unchecked, so the box is checked in the picture whatever state the page
    // started with.
    if (!never->isChecked())
        never->click();
    focusByKeyboard(never);
    shoot(QStringLiteral("checkbox"), {never});
    auto *sleep = child<QWidget>(page, "sleepSlider");
    focusByKeyboard(sleep);
    shoot(QStringLiteral("sleep_slider"), {sleep});
    focusByKeyboard(zt::test::children<QWidget>(page, "performanceChoice").value(1));
    shoot(QStringLiteral("radio"),
          {zt::test::children<QWidget>(page, "performanceChoice").value(1)});

    tabs->select(TabKey::MouseSetting);
    QPushButton *reset = zt::test::children<QPushButton>(page, "othersCardButton").value(1);
    reset->click();
    settle();
    // The dialog is a window of its own, so it is grabbed whole here instead of being cut out of
    // the page by shoot(). It is then rejected, which closes it without accepting the reset.
    if (auto *dialog = page->findChild<QDialog *>(QStringLiteral("resetDialog"))) {
        QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
        if (!buttons.isEmpty()) {
            focusByKeyboard(buttons.first());
            settle();
            const QString path = QDir(g_folder).filePath(QStringLiteral("focus_dialog") + g_suffix +
                                                         QStringLiteral(".png"));
            g_ok = dialog->grab().save(path) && g_ok;
            QTextStream(stdout) << "wrote " << path << Qt::endl;
        }
        dialog->reject();
    }
    // The dialog's window gave the activation back: the keyboard works in the page again.
    page->window()->activateWindow();
    g_ok = QTest::qWaitForWindowActive(page->window()) && g_ok;

    tabs->select(TabKey::MouseKey);
    page->store()->setSelKeyIndex(1);
    settle();
    QWidget *hotSpot = zt::test::children<QWidget>(page, "hotSpotLabel").value(2);
    focusByKeyboard(hotSpot);
    shoot(QStringLiteral("hot_spot"), {hotSpot});
    // Entries on pages not in front are children too, so the first visible one is taken.
    QWidget *entry = nullptr;
    for (QWidget *shown : zt::test::children<QWidget>(page, "keyEntry"))
        if (!entry && shown->isVisible())
            entry = shown;
    focusByKeyboard(entry);
    shoot(QStringLiteral("key_entry"), {entry});
    QWidget *boxTabs = child<QWidget>(page, "qt_tabwidget_tabbar");
    focusByKeyboard(boxTabs);
    shoot(QStringLiteral("box_tabs"), {boxTabs});
    // The macro must be stored before openEditor(0) can open it. waitFor() runs the event loop
    // until the task is done, and the named variable keeps the task alive meanwhile.
    auto seeding = page->store()->saveMacros(0, sampleMacros());
    QCoro::waitFor(seeding);
    settle();
    auto *macros = page->findChild<MacroTab *>();
    MacroEditor *editor = macros ? macros->openEditor(0) : nullptr;
    if (!editor) {
        g_ok = false;
        return;
    }
    settle();
    QWidget *mode = zt::test::children<QWidget>(editor, "macroModeButton").value(1);
    focusByKeyboard(mode);
    shoot(QStringLiteral("macro_mode"), {mode}, 40);
    QWidget *actionTile = zt::test::children<QWidget>(editor, "macroActionTile").value(1);
    focusByKeyboard(actionTile);
    shoot(QStringLiteral("macro_tile"), {actionTile});
    auto *save = child<QWidget>(editor, "macroSaveButton");
    focusByKeyboard(save);
    shoot(QStringLiteral("macro_header"), {save, child<QWidget>(editor, "macroExitButton")});
    editor->deleteLater();
}

void shootHome(PageFixture &pages)
{
    if (!pages.openHome()) {
        g_ok = false;
        return;
    }
    auto *language = child<QPushButton>(pages.home(), "languageButton");
    focusByKeyboard(language);
    // The menu is opened with Return and not by a click, so the run fails if the button does not
    // answer the keyboard.
    QTest::keyClick(language, Qt::Key_Return);
    auto *menu = pages.home()->findChild<QMenu *>(QStringLiteral("languageMenu"));
    if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); })) {
        QTextStream(stderr) << "the language menu did not open on Enter" << Qt::endl;
        g_ok = false;
        return;
    }
    // Moves the highlight with the keyboard, so that the picture shows a marked entry.
    QTest::keyClick(menu, Qt::Key_Down);
    settle();
    const QString path =
        QDir(g_folder).filePath(QStringLiteral("focus_menu") + g_suffix + QStringLiteral(".png"));
    QPixmap picture = menu->grab();
    g_ok = picture.save(path) && g_ok;
    QTextStream(stdout) << "wrote " << path << Qt::endl;
    menu->close();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme::apply(app);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // A scale factor of 2 gives the suffix, while 1 or 1.25 gives none, so pictures of both sizes
    // can lie in one folder.
    g_suffix = app.devicePixelRatio() > 1.5 ? QStringLiteral("@2x") : QString();
    QDir().mkpath(g_folder);

    DevicePanels panels;
    registerPanels(panels);
    {
        // The block destroys the first page and its window before the second is shown, so the two
        // do not compete for the activation that keyboard focus needs.
        PageFixture pages(SimulatedBackend::Mode::Cable, panels);
        pages.host.resize(1530, 865);
        pages.host.show();
        // The wait stands before `&& g_ok` so that it runs even after an earlier failure.
        g_ok = QTest::qWaitForWindowActive(&pages.host) && g_ok;
        shootDevicePage(pages);
    }
    PageFixture pages(SimulatedBackend::Mode::Cable, panels);
    pages.host.resize(1530, 865);
    pages.host.show();
    g_ok = QTest::qWaitForWindowActive(&pages.host) && g_ok;
    shootHome(pages);
    return g_ok ? 0 : 1;
}
