// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the Others tab, the upgrade dialog while updating and while resuming an interrupted
// update, and the reset dialog, in the language given as the first argument ("en_US" by
// default), into the folder given as the second (the current one by default). Run offscreen;
// QT_SCALE_FACTOR=2 gives the 200 % ones, which get the suffix "_200".

#include "panels/others/others_card.h"
#include "panels/others/others_tab.h"
#include "panels/others/reset_dialog.h"
#include "panels/others/update_dialog.h"
#include "tests/support/find_child.h"
#include "tests/support/page_fixture.h"
#include "ui/primary_button.h"
#include "ui/tab_frame.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

using namespace zt;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme::apply(app);
    const QString language = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("en_US");
    const QDir folder(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath());
    const QString prefix = folder.filePath(QStringLiteral("others_%1_").arg(language));
    const QString suffix =
        app.devicePixelRatio() > 1.5 ? QStringLiteral("_200.png") : QStringLiteral(".png");

    DevicePanels panels;
    panels.setTabPanel(TabKey::MouseSetting, [](const PanelContext &context) -> QWidget * {
        return new OthersTab(context);
    });
    test::PageFixture pages(SimulatedBackend::Mode::Both, panels, language);
    if (!pages.openDevice())
        return 1;
    pages.device()->tabFrame()->select(TabKey::MouseSetting);
    auto *tab = pages.panel<OthersTab>(TabKey::MouseSetting);
    QApplication::processEvents();
    pages.host.grab().save(prefix + QStringLiteral("tab") + suffix);

    const QList<OthersCard *> cards = tab->findChildren<OthersCard *>(QStringLiteral("othersCard"));
    test::child<QPushButton>(cards.at(0), "othersCardButton")->click(); // the version card
    auto *dialog = tab->findChild<UpdateDialog *>();
    dialog->setUpdating(true);
    dialog->setProgress(42.7);
    QApplication::processEvents();
    dialog->grab().save(prefix + QStringLiteral("updating") + suffix);
    // Resuming an update the pulled cable cut at block 10 of 28.
    dialog->setResuming(36, 40960);
    dialog->setProgress(36.2);
    QApplication::processEvents();
    dialog->grab().save(prefix + QStringLiteral("resuming") + suffix);
    dialog->setUpdating(false);
    dialog->reject();

    test::child<QPushButton>(cards.at(1), "othersCardButton")->click(); // the reset card
    QApplication::processEvents();
    tab->findChild<ResetDialog *>()->grab().save(prefix + QStringLiteral("reset") + suffix);
    return 0;
}
