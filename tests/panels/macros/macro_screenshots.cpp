// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots of the macro tab, the new-macro wizard's steps and the macro editor over the
// simulated mouse, in English and Turkish. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/default/bin/tests/macro_screenshots docs/screenshots
// (QT_SCALE_FACTOR=2 for the 200 % pictures, which get the suffix "@2x").
#include "panels/buttons/assignment_box.h"
#include "panels/buttons/assignment_panel.h"
#include "panels/macros/macro_action_strip.h"
#include "panels/macros/macro_editor.h"
#include "panels/macros/macro_surface.h"
#include "panels/macros/macro_tab.h"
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
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <qcoro/qcorotask.h>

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

namespace {

QList<Macro> sampleMacros()
{
    Macro copy;
    copy.name = QStringLiteral("Copy");
    copy.actions = {MacroAction::key(QStringLiteral("ControlLeft"), true), MacroAction::pause(50),
                    MacroAction::key(QStringLiteral("KeyC"), true),        MacroAction::pause(50),
                    MacroAction::key(QStringLiteral("KeyC"), false),       MacroAction::pause(50),
                    MacroAction::key(QStringLiteral("ControlLeft"), false)};
    Macro burst;
    burst.name = QStringLiteral("Burst fire");
    burst.type = MacroLoopMode::WhileHolding;
    for (int i = 0; i < 3; ++i)
        burst.actions += {MacroAction::mouseButton(0, true), MacroAction::pause(30),
                          MacroAction::mouseButton(0, false), MacroAction::pause(60)};
    return {copy, burst};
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
        PageHost window(&assets);
        window.resize(1440, 860);
        DevicePanels panels;
        registerAssignmentPanel(panels);
        installPages(&window, &backend, &storage, nullptr, panels);
        window.load(QStringLiteral("/detail"));
        window.show();
        auto device = [&] {
            return qobject_cast<DevicePage *>(window.page());
        };
        ok = waitUntil(
                 [&] { return device() && device()->isFrameShown() && !device()->isOpening(); }) &&
             ok;
        auto *panel =
            qobject_cast<AssignmentPanel *>(device()->tabFrame()->panel(TabKey::MouseKey));
        device()->store()->setSelKeyIndex(1); // the assignment box shows for a chosen slot
        auto *tab = device()->findChild<MacroTab *>();
        if (!tab) {
            QTextStream(stderr) << "no macro tab on the device page" << Qt::endl;
            return 1;
        }
        auto seeding = device()->store()->saveMacros(0, sampleMacros());
        QCoro::waitFor(seeding);
        if (panel)
            test::child<QTabWidget>(panel, "assignmentTabs")->setCurrentIndex(3);
        const QString name =
            out + QStringLiteral("/macro_%1_") +
            (language == QLatin1String("en_US") ? QStringLiteral("en") : QStringLiteral("tr"));
        auto shot = [&](const char *what) {
            return save(&window,
                        name.arg(QString::fromLatin1(what)) + scale + QStringLiteral(".png"));
        };
        ok = shot("tab") && ok;
        MacroEditor *wizard = tab->openWizard();
        test::child<QLineEdit>(wizard, "macroNameStepField")->setText(QStringLiteral("Greeting"));
        ok = shot("wizard_name") && ok;
        Q_EMIT test::child<QLineEdit>(wizard, "macroNameStepField")->returnPressed();
        ok = shot("wizard_mode") && ok;
        for (QPushButton *card :
             wizard->findChildren<QPushButton *>(QStringLiteral("macroModeCard")))
            if (card->property("mode").toInt() == MacroLoopMode::Repeat) {
                card->click();
                break;
            }
        ok = shot("wizard_empty") && ok;
        qobject_cast<PageDocument *>(window.document())->dialogs()->queueChoice(1); // no save
        test::child<QPushButton>(wizard, "macroExitFilled")->click();
        const QPointer<MacroEditor> leaving = wizard;
        waitUntil([&] { return !leaving || !leaving->isVisible(); });
        MacroEditor *editor = tab->openEditor(1);
        ok = shot("editor") && ok;
        editor->deleteLater();
    }
    return ok ? 0 : 1;
}
