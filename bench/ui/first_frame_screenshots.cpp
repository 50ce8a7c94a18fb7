// SPDX-License-Identifier: GPL-3.0-or-later
// The home page's first frame as the demo program starts, and the frame 100 ms later: saved
// side by side and compared, to show that nothing pops in after the first frame. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/default/bin/bench/zt_first_frame_screenshots docs/screenshots
//   xvfb-run -s "-screen 0 1920x1080x24" build/default/bin/bench/zt_first_frame_screenshots ...
// It exits with 0 when both frames are the same, pixel for pixel.
#include "sim/simulated_backend.h"
#include "src/main_window.h"
#include "src/native_services.h"
#include "src/shell.h"
#include "storage/app_identity.h"
#include "storage/storage.h"
#include "ui/home_page.h"
#include "ui/page_host.h"
#include "ui/pages.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

using namespace zt;

namespace {

/// What the screen shows of the window (the X server's copy on X11, the flushed backing store
/// offscreen), not a fresh rendering of its widgets.
QImage frame(QWidget *window)
{
    QScreen *screen = window->screen();
    return screen ? screen->grabWindow(window->winId()).toImage() : QImage();
}

bool save(const QImage &image, const QString &path)
{
    const bool ok = image.save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << Qt::endl;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    const QTemporaryDir data;
    return runShell(
        argc, argv,
        [&](Shell &shell) {
            auto *backend = new SimulatedBackend(SimulatedBackend::Mode::Both, {}, &shell);
            auto *storage = new Storage(data.filePath(QStringLiteral("storage.json")), &shell);
            PageHost *host = shell.window()->pageHost();
            installPages(host, backend, storage, shell.services(), programPanels());
            QWidget *window = shell.window();
            QObject::connect(host, &PageHost::pageChanged, host, [host, window, out] {
                auto *home = qobject_cast<HomePage *>(host->page());
                if (!home)
                    return;
                QObject::connect(home, &HomePage::firstPainted, window, [window, out] {
                    const QString platform = QGuiApplication::platformName();
                    const QImage first = frame(window);
                    save(first, out + QStringLiteral("/first_frame_%1.png").arg(platform));
                    QTimer::singleShot(100, window, [window, out, platform, first] {
                        const QImage later = frame(window);
                        save(later,
                             out + QStringLiteral("/first_frame_%1_100ms.png").arg(platform));
                        const bool same = !first.isNull() && later == first;
                        QTextStream(stdout) << "the frame 100 ms later is "
                                            << (same ? "the same" : "not the same") << Qt::endl;
                        QCoreApplication::exit(same ? 0 : 1);
                    });
                });
            });
        },
        [] {
            // Its own instance lock and data folder, beside a running demo.
            ProgramIdentity identity = AppIdentity::demo();
            identity.identifier += QStringLiteral(".first-frame");
            return identity;
        }());
}
