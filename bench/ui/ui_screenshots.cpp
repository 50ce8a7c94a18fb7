// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the screenshots of the README: the home page and the device page frame, in English and
// Turkish, over the simulated mouse. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/default/bin/bench/zt_ui_screenshots docs/screenshots
#include "sim/simulated_backend.h"
#include "src/main_window.h"
#include "src/shell.h"
#include "storage/storage.h"
#include "ui/device_card.h"
#include "ui/device_page.h"
#include "ui/home_page.h"
#include "ui/page_host.h"
#include "ui/pages.h"
#include "ui/router.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

using namespace zt;

namespace {

// Drives a real window through event loops run by hand and writes four pictures, the home and the
// device page in each of two languages. Each language gets its own storage, backend and window, so
// nothing carries over from one pass to the next. The waits poll a condition while events are
// processed, because pages and pictures only progress when events run. Every step feeds one result
// that becomes the exit code.
bool waitUntil(const std::function<bool()> &condition, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        // Tested only after the condition failed, so a condition that came true during the last
        // slice of events still counts as success.
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void settle(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool save(QWidget *window, const QString &path)
{
    // Gives the window 400 ms of running events before the grab, so that what is still changing
    // after the awaited condition can finish.
    settle(400);
    const bool ok = window->grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << Qt::endl;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    Theme::apply(app);
    AssetStore assets;
    // Outside the loop, so the folder outlives both storages; its destructor removes the files.
    QTemporaryDir dir;
    bool ok = true;
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("tr_TR")}) {
        Storage storage(dir.filePath(language + QStringLiteral(".json")));
        storage.setItem(QStringLiteral("language"), language);
        SimulatedBackend backend(SimulatedBackend::Mode::Both);
        // A screen with room for the window's minimum, whatever the platform's screen is.
        MainWindow window(&assets, nullptr, [] { return QRect(0, 0, 1920, 1080); });
        window.resize(MainWindow::MIN_WIDTH, MainWindow::MIN_HEIGHT);
        PageHost *host = window.pageHost();
        installPages(host, &backend, &storage, nullptr, programPanels());
        host->load(QStringLiteral("/"));
        window.show();
        // Asks the host again at each call, since the page changes with navigation; the cast gives
        // null while another page is up.
        auto home = [&] {
            return qobject_cast<HomePage *>(host->page());
        };
        // The wait stands left of `&&`, so it still runs after an earlier failure, and that
        // failure stays recorded.
        ok = waitUntil([&] {
                 return home() && home()->cards().size() == 2 &&
                        home()->cards().first()->hasPicture();
             }) &&
             ok;
        const QString suffix =
            language == QLatin1String("en_US") ? QStringLiteral("en") : QStringLiteral("tr");
        ok = save(&window, out + QStringLiteral("/home_%1.png").arg(suffix)) && ok;

        host->navigate(Router::detailUrl(home()->cards().first()->productName()));
        auto device = [&] {
            return qobject_cast<DevicePage *>(host->page());
        };
        ok = waitUntil([&] { return device() && device()->isFrameShown(); }) && ok;
        ok = save(&window, out + QStringLiteral("/device_%1.png").arg(suffix)) && ok;
    }
    return ok ? 0 : 1;
}
