// SPDX-License-Identifier: GPL-3.0-or-later
// The window's pages over the real device stack, as zt460rx builds them (without its panels and
// tray), for the system test: prints a line whenever what the window shows changes ("home N"
// with N cards, "device waiting", "device shown", each with the number of toasts). Standard
// input steers it: "open NAME" loads the device page of the mouse named NAME, "home" the home
// page; end of input quits.
#include "assets/asset_store.h"
#include "device/hidapi_backend.h"
#include "storage/storage.h"
#include "ui/device_page.h"
#include "ui/home_page.h"
#include "ui/page_host.h"
#include "ui/pages.h"
#include "ui/router.h"
#include "ui/toast.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    zt::AssetStore assets;
    zt::HidapiBackend backend;
    zt::Storage storage(dir.filePath(QStringLiteral("storage.json")));
    zt::PageHost host(&assets);
    zt::ToastOverlay toasts(&host);
    host.setToasts(&toasts);
    zt::installPages(&host, &backend, &storage, nullptr);
    host.resize(1530, 865);
    host.show();
    host.load(QStringLiteral("/"));

    QString shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        QString now = QStringLiteral("none");
        if (const auto *home = qobject_cast<zt::HomePage *>(host.page()))
            now = QStringLiteral("home %1").arg(home->devices().size());
        else if (const auto *page = qobject_cast<zt::DevicePage *>(host.page()))
            now = page->isFrameShown() && !page->isOpening() ? QStringLiteral("device shown")
                                                             : QStringLiteral("device waiting");
        now += QStringLiteral(" toasts %1").arg(toasts.toasts().size());
        if (now != shown) {
            shown = now;
            std::printf("%s\n", qPrintable(now));
            std::fflush(stdout);
        }
    });
    watch.start(50);

    QByteArray input;
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        input.append(buffer, n);
        for (qsizetype end; (end = input.indexOf('\n')) >= 0; input.remove(0, end + 1)) {
            const QString line = QString::fromUtf8(input.left(end));
            if (line.startsWith(QLatin1String("open ")))
                host.load(zt::Router::detailUrl(line.mid(5)));
            else if (line == QLatin1String("home"))
                host.load(QStringLiteral("/"));
        }
    });
    return app.exec();
}
