// Saves the Others tab, the upgrade dialog while updating and while resuming an interrupted
// update, and the reset dialog, in the language given as the first argument ("en_US" by
// default), into the folder given as the second (the current one by default). Run offscreen;
// QT_SCALE_FACTOR=2 gives the 200 % ones.

#include "panels/others/others_card.h"
#include "panels/others/others_tab.h"
#include "tests/support/page_fixture.h"
#include "ui/primary_button.h"
#include "ui/tab_frame.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>

using namespace zt;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme::apply(app);
    const QString language = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("en_US");
    const QDir folder(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath());
    const QString prefix = folder.filePath(QStringLiteral("others_%1_").arg(language));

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
    pages.host.grab().save(prefix + QStringLiteral("tab.png"));

    tab->versionCard()->button()->click();
    tab->updateDialog()->setUpdating(true);
    tab->updateDialog()->setProgress(42.7);
    QApplication::processEvents();
    tab->updateDialog()->grab().save(prefix + QStringLiteral("updating.png"));
    // Resuming an update the pulled cable cut at block 10 of 28.
    tab->updateDialog()->setResuming(36, 40960);
    tab->updateDialog()->setProgress(36.2);
    QApplication::processEvents();
    tab->updateDialog()->grab().save(prefix + QStringLiteral("resuming.png"));
    tab->updateDialog()->setUpdating(false);
    tab->updateDialog()->reject();

    tab->resetCard()->button()->click();
    QApplication::processEvents();
    tab->resetDialog()->grab().save(prefix + QStringLiteral("reset.png"));
    return 0;
}
