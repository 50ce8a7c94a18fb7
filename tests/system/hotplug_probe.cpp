// SPDX-License-Identifier: GPL-3.0-or-later
// Prints, one line each, what the real device stack tells of the mouse: "monitor udev|none" at
// the start, then "arrived PATH" and "removed PATH" as the device monitor relays them, and
// "opened PATH" / "lost PATH" for the connection it keeps open to the newest mouse. Runs until
// its standard input closes.
#include "device/device_link.h"
#include "device/device_monitor.h"
#include "device/hid_connection.h"
#include "device/hid_discovery.h"
#include "device/hidapi_backend.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

namespace {

void say(const char *what, const QByteArray &path)
{
    std::printf("%s %s\n", what, path.constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    zt::HidapiBackend backend;
    zt::DeviceLink link(&backend);
    say("monitor", backend.hasMonitor() ? "udev" : "none");

    auto openNewest = [&] {
        const QList<zt::DeviceEntry> entries = [&] {
            QList<zt::DeviceEntry> found;
            for (const zt::HidDeviceInfo &device : link.discovery()->getFilteredDevices())
                found.append(link.discovery()->makeDeviceEntry(device));
            return found;
        }();
        if (entries.isEmpty())
            return;
        zt::HidConnection *connection = link.connection(entries.last().address);
        const QByteArray path = entries.last().device.path;
        QObject::connect(connection, &zt::HidConnection::openFinished, &app,
                         [path](bool ok) { say(ok ? "opened" : "not-opened", path); });
        QObject::connect(connection, &zt::HidConnection::deviceLost, &app,
                         [path] { say("lost", path); });
    };

    zt::DeviceMonitor *monitor = link.monitor();
    QObject::connect(monitor, &zt::DeviceMonitor::deviceConnected, &app,
                     [&](const zt::HidDeviceInfo &device) {
                         say("arrived", device.path);
                         openNewest();
                     });
    QObject::connect(monitor, &zt::DeviceMonitor::deviceRemoved, &app,
                     [](const zt::HidDeviceInfo &device) { say("removed", device.path); });
    monitor->startMonitoring(&app);
    openNewest();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}
