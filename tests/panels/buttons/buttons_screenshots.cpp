// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots of the key remapping tab over the simulated mouse, in English and Turkish: the
// picture alone, a selected slot with the System tab, the Instruction tab and the Reset to
// default confirmation. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/default/bin/tests/buttons_screenshots docs/screenshots
// (QT_SCALE_FACTOR=2 for the 200 % pictures, which get the suffix "@2x").
#include "panels/buttons/assignment_box.h"
#include "panels/buttons/assignment_panel.h"
#include "panels/buttons/reset_keys_dialog.h"
#include "sim/simulated_backend.h"
#include "state/state_store.h"
#include "storage/storage.h"
#include "tests/support/find_child.h"
#include "ui/device_page.h"
#include "ui/page_document.h"
#include "ui/page_host.h"
#include "ui/pages.h"
#include "ui/router.h"
#include "ui/tab_frame.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

using namespace zt;

namespace {

bool waitUntil(const std::function<bool()> &condition, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool save(QWidget *window, const QString &path)
{
    QDeadlineTimer deadline(400);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const bool ok = window->grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << Qt::endl;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString scale = app.devicePixelRatio() > 1.5 ? QStringLiteral("@2x") : QString();
    QDir().mkpath(out);
    Theme::apply(app);
    AssetStore assets;
    QTemporaryDir dir;
    bool ok = true;
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("tr_TR")}) {
        Storage storage(dir.filePath(language + QStringLiteral(".json")));
        storage.setItem(QStringLiteral("language"), language);
        SimulatedBackend backend(SimulatedBackend::Mode::Cable);
        // One changed slot, so that the picture shows a label other than the factory ones.
        QByteArray table = SimulatedMouse::factoryButtonTable();
        table.replace(4 * 4, 4, QByteArray::fromHex("10011d00"));
        backend.cable()->setButtonTable(table);
        // The page host alone, with this folder's panels: the shell's other panels are not needed.
        PageHost window(&assets);
        window.resize(1440, 860);
        PageHost *host = &window;
        DevicePanels panels;
        registerAssignmentPanel(panels);
        installPages(host, &backend, &storage, nullptr, panels);
        host->load(QStringLiteral("/detail"));
        window.show();
        auto device = [&] {
            return qobject_cast<DevicePage *>(host->page());
        };
        ok = waitUntil(
                 [&] { return device() && device()->isFrameShown() && !device()->isOpening(); }) &&
             ok;
        auto *panel =
            qobject_cast<AssignmentPanel *>(device()->tabFrame()->panel(TabKey::MouseKey));
        if (!panel)
            return 1;
        const QString name =
            out + QStringLiteral("/buttons_%1_") +
            (language == QLatin1String("en_US") ? QStringLiteral("en") : QStringLiteral("tr"));
        ok = save(&window, name.arg(QStringLiteral("picture")) + scale + QStringLiteral(".png")) &&
             ok;
        device()->store()->setSelKeyIndex(1);
        ok = save(&window, name.arg(QStringLiteral("system")) + scale + QStringLiteral(".png")) &&
             ok;
        test::child<QTabWidget>(panel, "assignmentTabs")->setCurrentIndex(2);
        ok = save(&window,
                  name.arg(QStringLiteral("instruction")) + scale + QStringLiteral(".png")) &&
             ok;
        auto *document = qobject_cast<PageDocument *>(host->document());
        ResetKeysDialog dialog(document->language(), &window);
        dialog.show();
        ok = save(&dialog,
                  name.arg(QStringLiteral("reset_dialog")) + scale + QStringLiteral(".png")) &&
             ok;
    }
    return ok ? 0 : 1;
}
