// Whole-process figures of the demo program, run by hand (not part of ctest):
//   build/default/bin/bench/zt_bench_demo
// 1. time from process start to the first painted home page (median of several starts of
//    zt460rx-demo, which logs its first paint under the zt.ui.pages debug category);
// 2. peak memory and 3. CPU time over 10 s of idling with the device page open. For these the
//    bench starts itself as a child that runs the demo's window over the simulated cable and
//    clicks the first device card, as a user would, then idles.
// Every child gets its own runtime and data folders, so a running program is not disturbed.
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

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace zt;

namespace {

constexpr int STARTS = 7;
constexpr int IDLE_SECONDS = 10;
const QByteArray PAINTED = "home page painted for the first time";
const QByteArray DEVICE_OPEN = "device page open";

QTextStream out(stdout);

QProcessEnvironment childEnvironment(const QTemporaryDir &dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("*.debug=false;zt.*.info=false;zt.ui.pages.debug=true"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    return env;
}

bool waitForLine(QProcess &process, const QByteArray &needle, int timeoutMs, bool onStderr)
{
    QElapsedTimer timer;
    timer.start();
    QByteArray seen;
    while (timer.elapsed() < timeoutMs) {
        process.waitForReadyRead(20);
        seen += onStderr ? process.readAllStandardError() : process.readAllStandardOutput();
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

std::optional<double> startToFirstPaintMs()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("run")));
    QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess demo;
    demo.setProcessEnvironment(childEnvironment(dir));
    QElapsedTimer timer;
    timer.start();
    demo.start(QStringLiteral(ZT460RX_DEMO), {});
    const bool painted = waitForLine(demo, PAINTED, 10000, true);
    const double ms = timer.nsecsElapsed() / 1e6;
    stop(demo);
    if (!painted)
        return std::nullopt;
    return ms;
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

int runParent(const QString &self)
{
    QList<double> starts;
    for (int i = 0; i < STARTS; ++i) {
        const auto ms = startToFirstPaintMs();
        if (!ms) {
            out << "the demo did not paint its home page" << Qt::endl;
            return 1;
        }
        starts << *ms;
    }
    std::sort(starts.begin(), starts.end());
    const double median = starts[starts.size() / 2];

    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("run")));
    QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess child;
    child.setProcessEnvironment(childEnvironment(dir));
    child.start(self, {QStringLiteral("--child")});
    if (!waitForLine(child, DEVICE_OPEN, 15000, false)) {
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
    stop(child);

    auto verdict = [](bool ok) {
        return ok ? QStringLiteral("ok") : QStringLiteral("OVER");
    };
    out << QStringLiteral("start to first painted home page: %1 ms median of %2 (min %3, max %4)"
                          " - target < 300 ms: %5")
               .arg(median, 0, 'f', 1)
               .arg(STARTS)
               .arg(starts.first(), 0, 'f', 1)
               .arg(starts.last(), 0, 'f', 1)
               .arg(verdict(median < 300))
        << Qt::endl;
    out << QStringLiteral("peak memory with the device page open: %1 MiB - target < 80 MB: %2")
               .arg(peak, 0, 'f', 1)
               .arg(verdict(peak * 1.048576 < 80))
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
                QObject::connect(device, &DevicePage::frameShownChanged, device, [](bool shown) {
                    if (shown)
                        std::fprintf(stdout, "%s\n", DEVICE_OPEN.constData()), std::fflush(stdout);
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
