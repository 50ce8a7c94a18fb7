// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots of the macro tab, the new-macro wizard's steps and the macro editor over the
// simulated mouse, in English and Turkish. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/default/bin/tests/macro_screenshots docs/screenshots
// (QT_SCALE_FACTOR=2 for the 200 % pictures, which get the suffix "@2x"). The exit dialog is
// a window of its own: on the offscreen platform's small screen it is kept inside the screen,
// so run under `xvfb-run -a -s "-screen 0 1920x1200x24"` to see it centred.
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
#include "ui/toast.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <qcoro/qcorotask.h>

using namespace zt;

namespace {

// Tests the condition first and runs the event loop for up to 20 ms between tests, since page
// loading, coroutines and dialogs move on only there. A condition that already holds returns true
// without handling an event; one still false after `ms` gives false.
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

bool save(QWidget *window, const QString &path, QWidget *dialog = nullptr)
{
    // The full 400 ms pass on every call, so layout, timers and queued repaints are handled before
    // the picture is taken.
    QDeadlineTimer deadline(400);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QPixmap shot = window->grab();
    if (dialog) { // a window of its own, drawn where it stands over the main window
        QPainter painter(&shot);
        // The main window's grab() leaves out other top-level windows, so the dialog is painted at
        // its offset from the window's corner: a window at (100, 50) and a dialog at (300, 200)
        // give (200, 150).
        painter.drawPixmap(dialog->frameGeometry().topLeft() - window->geometry().topLeft(),
                           dialog->grab());
    }
    const bool ok = shot.save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << Qt::endl;
    return ok;
}

} // namespace

namespace {

// main() opens these by index, 1 for "Burst fire" and 2 for "Long combo", so a change of order
// changes what the editor pictures show.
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
    Macro game;
    game.name = QStringLiteral("Long combo");
    game.type = MacroLoopMode::UntilOtherKey;
    const char *keys[] = {"KeyW", "KeyA", "KeyS", "KeyD", "Space", "ShiftLeft", "KeyE", "KeyQ"};
    // Each round adds four actions, so with the mouse press after the loop the macro has 48 * 4 +
    // 1 = 193 actions. The pause after a key press grows from 40 to 87 ms.
    for (int i = 0; i < 48; ++i) {
        const QString key = QString::fromLatin1(keys[i % std::size(keys)]);
        game.actions += {MacroAction::key(key, true), MacroAction::pause(40 + i),
                         MacroAction::key(key, false), MacroAction::pause(25)};
    }
    game.actions += MacroAction::mouseButton(0, true);
    return {copy, burst, game};
}

/// Sends the key of X11 key code `xkbCode` pressed and released, as the keyboard does.
void typeKey(QWidget *to, int xkbCode, Qt::Key key, quint64 at)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, quint32(xkbCode), 0, 0, QString());
        // `at` is a copy, so the caller's clock stays as it was: a call with 100300 stamps the
        // press 100360 and the release 100420.
        event.setTimestamp(at += 60);
        QApplication::sendEvent(to, &event);
    }
}

} // namespace

// Goes through the same views once per language. A failed step or picture is remembered in `ok`
// while the rest still runs; only a missing macro tab ends the program at once.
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
        // Each language has its own storage file, mouse and window, so nothing from the first pass
        // reaches the second. The language must be stored before installPages() hands the storage
        // to the pages.
        Storage storage(dir.filePath(language + QStringLiteral(".json")));
        storage.setItem(QStringLiteral("language"), language);
        SimulatedBackend backend(SimulatedBackend::Mode::Cable);
        PageHost window(&assets);
        window.resize(1440, 860);
        ToastOverlay toasts(&window);
        window.setToasts(&toasts);
        DevicePanels panels;
        registerAssignmentPanel(panels);
        installPages(&window, &backend, &storage, nullptr, panels);
        window.load(QStringLiteral("/detail"));
        window.show();
        // Asks the window for its page at every call and gives null while that page is not a
        // DevicePage, which the wait below relies on.
        auto device = [&] {
            return qobject_cast<DevicePage *>(window.page());
        };
        // The wait stands left of `ok` so that it runs even after an earlier failure; the pictures
        // below are combined in the same order.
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
        // waitFor() runs the event loop until the coroutine has ended, so the list is stored
        // before the tab is pictured and its entries are opened.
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
        ok = shot("wizard_name") && ok; // the empty field shows its placeholder
        test::child<QLineEdit>(wizard, "macroNameStepField")->setText(QStringLiteral("Greeting"));
        // Emitting the signal moves the wizard to its next step without a key event or the
        // keyboard focus.
        Q_EMIT test::child<QLineEdit>(wizard, "macroNameStepField")->returnPressed();
        ok = shot("wizard_mode") && ok;
        for (QPushButton *card :
             wizard->findChildren<QPushButton *>(QStringLiteral("macroModeCard")))
            if (card->property("mode").toInt() == MacroLoopMode::Repeat) {
                card->click();
                break;
            }
        ok = shot("wizard_empty") && ok;
        test::child<QPushButton>(wizard, "macroExitFilled")->click(); // not saved: it asks
        QDialog *question = nullptr;
        // Each round stores what it found in `question`. If no dialog appears it stays null, which
        // makes `ok` false and skips the click below.
        waitUntil(
            [&] { return (question = wizard->findChild<QDialog *>()) && question->isVisible(); });
        ok = question &&
             save(&window, name.arg(QStringLiteral("exit_dialog")) + scale + QStringLiteral(".png"),
                  question) &&
             ok;
        if (question)
            test::child<QPushButton>(question, "macroExitDirectly")->click();
        const QPointer<MacroEditor> leaving = wizard;
        // The view may be hidden before it is deleted; either ends the wait, and the QPointer
        // turns null on deletion, so a deleted editor is not asked anything.
        waitUntil([&] { return !leaving || !leaving->isVisible(); });
        QPointer<MacroEditor> editor = tab->openEditor(1);
        auto saving = editor->save(); // with its success toast
        QCoro::waitFor(saving);
        ok = shot("editor") && ok;
        test::child<QPushButton>(editor, "macroExitButton")->click(); // saved: it asks nothing
        waitUntil([&] { return !editor; });
        MacroEditor *longOne = tab->openEditor(2);
        auto *surface = test::child<MacroSurface>(longOne, "macroSurface");
        surface->toggleRecording();
        quint64 at = 100'000;
        for (int i = 0; i < 6; ++i)
            typeKey(surface, 38 + i % 3, Qt::Key(Qt::Key_A + i % 3), at += 300);
        ok = shot("editor_recording") && ok;
        surface->toggleRecording();
    }
    return ok ? 0 : 1;
}
