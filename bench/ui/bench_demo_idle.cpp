// SPDX-License-Identifier: GPL-3.0-or-later
// Peak memory and idle CPU of the demo program, run by zt_bench_demo (or by hand):
//   build/default/bin/bench/zt_bench_demo_idle
// It starts itself as a child that runs the demo's window over the simulated cable, clicks the
// first device card and shows each tab once, as a user would, then idles; it reads the child's
// peak resident size and the CPU time of 10 s of that idling.
// The child gets its own runtime and data folders, so a running program is not disturbed.
// The platform is QT_QPA_PLATFORM if set (e.g. xcb under Xvfb), else offscreen.
#include "sim/simulated_backend.h"
#include "src/main_window.h"
#include "src/native_services.h"
#include "src/shell.h"
#include "storage/storage.h"
#include "ui/device_card.h"
#include "ui/device_page.h"
#include "ui/home_page.h"
#include "ui/page_host.h"
#include "ui/pages.h"
#include "ui/tab_frame.h"
#include "ui/tab_key.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace zt;

namespace {

constexpr int IDLE_SECONDS = 10;
const QByteArray DEVICE_OPEN = "device page open";

QTextStream out(stdout);

/// A folder for one start's runtime files: fresh, as after a clean quit, and in memory where
/// the system has a tmpfs, as a desktop session's runtime folder is.
std::unique_ptr<QTemporaryDir> runtimeFolder()
{
    const QString shm = QStringLiteral("/dev/shm");
    auto dir = QFileInfo(shm).isWritable()
                   ? std::make_unique<QTemporaryDir>(shm + QStringLiteral("/zt-bench-XXXXXX"))
                   : std::make_unique<QTemporaryDir>();
    QFile::setPermissions(dir->path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

/// The environment of a child whose data and settings live in `home` and whose runtime
/// files go to `runtime`.
QProcessEnvironment childEnvironment(const QTemporaryDir &home, const QTemporaryDir &runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        // A desktop's screen: on the offscreen one (800 x 800) the window would open smaller.
        QFile screens(home.filePath(QStringLiteral("screens.json")));
        if (screens.open(QIODevice::WriteOnly))
            screens.write(R"({"screens":[{"name":"desk","width":1920,"height":1080}]})");
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   QStringLiteral("offscreen:configfile=") + screens.fileName());
    }
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("*.debug=false;zt.*.info=false;zt.ui.pages.debug=true"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    return env;
}

/// Reads the child's standard output until `needle` has come or `timeoutMs` has passed.
bool waitForLine(QProcess &process, const QByteArray &needle, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QByteArray seen;
    while (timer.elapsed() < timeoutMs) {
        process.waitForReadyRead(20);
        seen += process.readAllStandardOutput();
        if (seen.contains(needle))
            return true;
        if (process.state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

void stop(QProcess &process)
{
    process.kill();
    process.waitForFinished(3000);
}

/// utime + stime of a process, in seconds.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = double(fields.value(11).toLongLong() + fields.value(12).toLongLong());
    return ticks / double(sysconf(_SC_CLK_TCK));
}

/// The peak resident size of a process, in MiB.
double peakMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

/// A figure of a process's /proc/<pid>/smaps_rollup ("Pss", "Anonymous"), in MiB.
double rollupMiB(qint64 pid, const QByteArray &name)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : rollup.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

QString verdict(bool ok)
{
    return ok ? QStringLiteral("ok") : QStringLiteral("OVER");
}

int runParent(const QString &self)
{
    const QTemporaryDir home;
    const auto runtime = runtimeFolder();
    QProcess child;
    child.setProcessEnvironment(childEnvironment(home, *runtime));
    child.start(self, {QStringLiteral("--child")});
    if (!waitForLine(child, DEVICE_OPEN, 15000)) {
        out << "the device page did not open" << Qt::endl;
        stop(child);
        return 1;
    }
    const qint64 pid = child.processId();
    // Let the opening's last answers and the home page's pending refresh pass first.
    QThread::msleep(1000);
    const double cpuBefore = cpuSeconds(pid);
    QThread::sleep(IDLE_SECONDS);
    const double cpu = cpuSeconds(pid) - cpuBefore;
    const double peak = peakMiB(pid);
    const double pss = rollupMiB(pid, "Pss");
    const double anonymous = rollupMiB(pid, "Anonymous");
    stop(child);

    out << QStringLiteral("peak memory with the device page open and each tab shown: %1 MiB"
                          " - target < 80 MB: %2")
               .arg(peak, 0, 'f', 1)
               .arg(verdict(peak * 1.048576 < 80))
        << Qt::endl;
    out << QStringLiteral("after it, PSS %1 MiB - target <= 45 MiB: %2; anonymous memory %3 MiB")
               .arg(pss, 0, 'f', 1)
               .arg(verdict(pss <= 45))
               .arg(anonymous, 0, 'f', 1)
        << Qt::endl;
    out << QStringLiteral(
               "CPU time over %1 s idling on the device page: %2 s - target < 0.05 s: %3")
               .arg(IDLE_SECONDS)
               .arg(cpu, 0, 'f', 3)
               .arg(verdict(cpu < 0.05))
        << Qt::endl;
    return 0;
}

/// Clicks a widget with the left button, as the pointer would.
void click(QWidget *widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

/// Shows each tab once, painted, as a user looking round does, so that every panel's pictures
/// and styles count in the peak; then back to the first tab and says the page is open.
void showEachTab(DevicePage *page)
{
    for (const TabKey key : TAB_KEYS) {
        page->tabFrame()->select(key);
        page->window()->repaint();
    }
    page->tabFrame()->select(TAB_KEYS.front());
    page->window()->repaint();
    std::fprintf(stdout, "%s\n", DEVICE_OPEN.constData());
    std::fflush(stdout);
}

// The demo program's window, with a user who opens the first device.
int runChild(int argc, char **argv)
{
    return runShell(argc, argv, [](Shell &shell) {
        auto *backend = new SimulatedBackend(SimulatedBackend::Mode::Cable, {}, &shell);
        auto *storage = new Storage({}, &shell);
        PageHost *host = shell.window()->pageHost();
        installPages(host, backend, storage, shell.services(), programPanels());
        QObject::connect(host, &PageHost::pageChanged, host, [host] {
            if (auto *home = qobject_cast<HomePage *>(host->page())) {
                QObject::connect(home, &HomePage::listLoaded, home, [home] {
                    if (!home->cards().isEmpty())
                        click(home->cards().first());
                });
            } else if (auto *device = qobject_cast<DevicePage *>(host->page())) {
                QObject::connect(device, &DevicePage::frameShownChanged, device,
                                 [device](bool shown) {
                                     if (shown)
                                         showEachTab(device);
                                 });
            }
        });
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    return runParent(QCoreApplication::applicationFilePath());
}
