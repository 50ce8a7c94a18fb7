// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the home page, the device page and its DPI and Performance tabs, and the configuration
// list with its menu and dialogs, and the device page of a receiver whose mouse is switched
// off, over the simulated mouse, in the language given as the first
// argument ("en_US" by default), into the folder given as the second (the current one by
// default). Run by hand, offscreen, with a fontconfig that sees only a Latin font:
//   QT_QPA_PLATFORM=offscreen build/default/bin/tests/window_screenshots tr_TR docs/screenshots
// (QT_SCALE_FACTOR=2 for the 200 % pictures, which get the suffix "_200").
#include "panels/panels.h"
#include "panels/profiles/profile_list.h"
#include "panels/profiles/profile_menu_button.h"
#include "panels/profiles/profile_row.h"
#include "sim/simulated_mouse.h"
#include "state/state_store.h"
#include "tests/support/page_fixture.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTextStream>

using namespace zt;

namespace {

bool save(QWidget *window, const QString &path)
{
    // Lets layouts, pictures and deferred work settle before the grab.
    QDeadlineTimer deadline(400);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QPixmap shot = window->grab();
    // A dialog is a window of its own, which opens centred over the window (the offscreen
    // screen is too small to let it stand there).
    QPainter painter(&shot);
    for (QDialog *dialog : window->findChildren<QDialog *>()) {
        if (!dialog->isVisible() || !dialog->isWindow())
            continue;
        QRect place(QPoint(), dialog->size());
        place.moveCenter(window->rect().center());
        painter.drawPixmap(place.topLeft(), dialog->grab());
    }
    painter.end();
    const bool ok = shot.save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << Qt::endl;
    return ok;
}

void closeProfileDialog(test::PageFixture &pages)
{
    for (auto *cancel :
         pages.host.findChildren<QAbstractButton *>(QStringLiteral("profileDialogCancel")))
        if (cancel->isVisible())
            cancel->click();
}

/// The device page over a receiver whose mouse is switched off: the notice, the panels shut.
bool saveMouseOff(const DevicePanels &panels, const QString &language, const QString &path)
{
    test::PageFixture pages(SimulatedBackend::Mode::Receiver, panels, language);
    pages.backend.receiver()->setMouseOff(true);
    return pages.openDevice(SimulatedBackend::Mode::Receiver) && save(&pages.host, path);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme::apply(app);
    const QString language = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("en_US");
    const QDir folder(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath());
    const QString scale = app.devicePixelRatio() > 1.5 ? QStringLiteral("_200") : QString();
    const QString shortCode = language.section(QLatin1Char('_'), 0, 0);
    auto named = [&](const QString &pattern) {
        // %1 is the language's code, %2 its first part, as the other pictures are named.
        const QString name = QString(pattern)
                                 .replace(QLatin1String("%1"), language)
                                 .replace(QLatin1String("%2"), shortCode);
        return folder.filePath(name + scale + QStringLiteral(".png"));
    };

    DevicePanels panels;
    registerPanels(panels);
    bool ok = saveMouseOff(panels, language, named(QStringLiteral("mouse_off_%2")));
    test::PageFixture pages(SimulatedBackend::Mode::Both, panels, language);
    ok = pages.openHome() && save(&pages.host, named(QStringLiteral("home_%2"))) && ok;
    if (!pages.openDevice())
        return 1;
    ok = save(&pages.host, named(QStringLiteral("device_%2"))) && ok;
    pages.device()->tabFrame()->select(TabKey::MouseDpi);
    ok = save(&pages.host, named(QStringLiteral("dpi_%1"))) && ok;
    pages.device()->tabFrame()->select(TabKey::MouseConfig);
    ok = save(&pages.host, named(QStringLiteral("performance_%1"))) && ok;

    // A configuration of the user's beside the on-board one, so that every entry of the menu
    // can be pressed.
    pages.store()->createProfile(QStringLiteral("Game"));
    ok = save(&pages.host, named(QStringLiteral("profiles_%1_list"))) && ok;
    auto *list = pages.sidePanel<ProfileList>();
    const QList<ProfileRow *> rows = test::children<ProfileRow>(list, "profileRow");
    if (!list || rows.size() < 2)
        return 1;
    auto *menuButton = rows.at(1)->findChild<ProfileMenuButton *>();
    menuButton->openMenu();
    QMenu *menu = menuButton->findChild<QMenu *>();
    // The menu is a window of its own: it is drawn into the picture of the page where it opens.
    QCoreApplication::processEvents();
    QPixmap withMenu = pages.host.grab();
    if (menu) {
        QPainter painter(&withMenu);
        painter.drawPixmap(pages.host.mapFromGlobal(menu->pos()), menu->grab());
        painter.end();
        ok = withMenu.save(named(QStringLiteral("profiles_%1_menu"))) && ok;
        menu->hide();
    }
    test::child<QPushButton>(list, "createConfigButton")->click();
    ok = save(&pages.host, named(QStringLiteral("profiles_%1_create"))) && ok;
    closeProfileDialog(pages);
    test::child<QAction>(rows.at(1), "renameAction")->trigger();
    ok = save(&pages.host, named(QStringLiteral("profiles_%1_rename"))) && ok;
    closeProfileDialog(pages);
    test::child<QAction>(rows.at(1), "deleteAction")->trigger();
    ok = save(&pages.host, named(QStringLiteral("profiles_%1_delete"))) && ok;
    closeProfileDialog(pages);
    return ok ? 0 : 1;
}
