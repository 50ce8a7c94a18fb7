// Whole-process figures of the demo program, run by hand (not part of ctest):
//   build/default/bin/bench/zt_bench_demo
// 1. time from process start to the first painted home page (median of several starts of
//    zt460rx-demo, which logs its first paint under the zt.ui.pages debug category), beside
//    the same for a bare Qt Widgets window of the same size (zt_bench_bare_window), started in
//    turn with it, and the ratio of the two medians;
// 2. peak memory and 3. CPU time over 10 s of idling with the device page open. For these the
//    bench starts itself as a child that runs the demo's window over the simulated cable,
//    clicks the first device card and shows each tab once, as a user would, then idles.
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
#include "ui/tab_frame.h"
#include "ui/tab_key.h"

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
constexpr double RATIO_TARGET = 1.5;
const QByteArray PAINTED = "home page painted for the first time";
const QByteArray BARE_PAINTED = "bare window painted for the first time";
const QByteArray DEVICE_OPEN = "device page open";

QTextStream out(stdout);

QProcessEnvironment childEnvironment(const QTemporaryDir &dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        // A desktop's screen: on the offscreen one (800 x 800) the window would open smaller.
        QFile screens(dir.filePath(QStringLiteral("screens.json")));
        if (screens.open(QIODevice::WriteOnly))
            screens.write(R"({"screens":[{"name":"desk","width":1920,"height":1080}]})");
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   QStringLiteral("offscreen:configfile=") + screens.fileName());
    }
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
    // waitForReadyRead wakes for the read channel only: on the other one the wait would run
    // its whole slice, and every start would come out rounded up to it.
    process.setReadChannel(onStderr ? QProcess::StandardError : QProcess::StandardOutput);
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

/// One start of `program` until it logs `painted` on stderr, in ms; nothing if it never does.
std::optional<double> startToFirstPaintMs(const QString &program, const QStringList &arguments,
                                          const QByteArray &painted)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("run")));
    QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess demo;
    demo.setProcessEnvironment(childEnvironment(dir));
    QElapsedTimer timer;
    timer.start();
    demo.start(program, arguments);
    const bool seen = waitForLine(demo, painted, 10000, true);
    const double ms = timer.nsecsElapsed() / 1e6;
    stop(demo);
    if (!seen)
        return std::nullopt;
    return ms;
}

double median(QList<double> &values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
    // In turn, so that a busy moment of the machine weighs on both alike.
    QList<double> starts;
    QList<double> bareStarts;
    const QStringList bareSize{QString::number(MainWindow::MIN_WIDTH),
                               QString::number(MainWindow::MIN_HEIGHT)};
    for (int i = 0; i < STARTS; ++i) {
        const auto ms = startToFirstPaintMs(QStringLiteral(ZT460RX_DEMO), {}, PAINTED);
        const auto bareMs =
            startToFirstPaintMs(QStringLiteral(ZT_BARE_WINDOW), bareSize, BARE_PAINTED);
        if (!ms || !bareMs) {
            out << (ms ? "the bare window did not paint" : "the demo did not paint its home page")
                << Qt::endl;
            return 1;
        }
        starts << *ms;
        bareStarts << *bareMs;
    }
    const double startMedian = median(starts);
    const double bareMedian = median(bareStarts);
    const double ratio = startMedian / bareMedian;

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
               .arg(startMedian, 0, 'f', 1)
               .arg(STARTS)
               .arg(starts.first(), 0, 'f', 1)
               .arg(starts.last(), 0, 'f', 1)
               .arg(verdict(startMedian < 300))
        << Qt::endl;
    out << QStringLiteral("start to first paint of a bare %1 x %2 Qt Widgets window: %3 ms median"
                          " of %4 (min %5, max %6)")
               .arg(MainWindow::MIN_WIDTH)
               .arg(MainWindow::MIN_HEIGHT)
               .arg(bareMedian, 0, 'f', 1)
               .arg(STARTS)
               .arg(bareStarts.first(), 0, 'f', 1)
               .arg(bareStarts.last(), 0, 'f', 1)
        << Qt::endl;
    out << QStringLiteral("start ratio, demo to bare window: %1 - target <= %2: %3")
               .arg(ratio, 0, 'f', 2)
               .arg(RATIO_TARGET, 0, 'f', 1)
               .arg(verdict(ratio <= RATIO_TARGET))
        << Qt::endl;
    out << QStringLiteral("peak memory with the device page open and each tab shown: %1 MiB"
                          " - target < 80 MB: %2")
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
