// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-process figures of the demo program, run by hand (not part of ctest):
//   build/release/bin/bench/zt_bench_demo    (as root, to time cold starts too; the release
//                                             preset with -DZT_BUILD_BENCHMARKS=ON, as shipped)
// 1. time from process start to the home page's complete first frame, put on the screen with
//    its background and every picture (median of several starts of zt460rx-demo, which logs it
//    under the zt.ui.pages debug category), beside the same for a bare Qt Widgets window of the
//    same size (zt_bench_bare_window), started in turn with it, and the ratio of the two
//    medians. These are everyday starts: each program finds the store an earlier start of it
//    left. They are timed cold, with the page cache dropped before each start as after the
//    machine boots, and warm; the first start ever, with an empty store, is timed apart.
// 2. anonymous memory, proportional set size (PSS) and CPU time of each program 10 s after
//    its start, idling on the home page, beside the ratios.
// All of it on the offscreen platform (the figures' own definition), and again on X11 when a
// display is there (DISPLAY set, e.g. under xvfb-run); QT_QPA_PLATFORM set runs that alone.
// 3. peak memory, PSS and CPU time of idling with the device page open: zt_bench_demo_idle.
//
// This program links no Qt on purpose: the pages of a library that a running process maps stay
// in the page cache when it is dropped, so a Qt parent would leave the children half warm.
// Every child gets its own data folder, and a fresh runtime folder (in /dev/shm where there is
// one, as a desktop session's is in memory), so a running program is not disturbed.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int STARTS = 15;
constexpr double COLD_RATIO_TARGET = 1.3;
constexpr double WARM_RATIO_TARGET = 1.6;
constexpr double START_TARGET_MS = 300;
constexpr auto IDLE_AFTER_START = std::chrono::seconds(10);
constexpr double ANONYMOUS_TARGET_MIB = 15;
constexpr double PSS_TARGET_MIB = 40;
constexpr double CPU_RATIO_TARGET = 2;
constexpr int WINDOW_WIDTH = 1530; // the program's window size (MainWindow::MIN_WIDTH, ...)
constexpr int WINDOW_HEIGHT = 865;
const std::string PAINTED = "home page's first frame shown";
const std::string BARE_PAINTED = "bare window's first frame shown";

/// A folder made for the run and removed with the object.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const fs::path &parent = fs::temp_directory_path())
    {
        std::string name = (parent / "zt-bench-XXXXXX").string();
        if (::mkdtemp(name.data()))
            m_path = name;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    bool isValid() const { return !m_path.empty(); }
    const fs::path &path() const { return m_path; }

private:
    fs::path m_path;
};

/// Drops the system's page cache, so that the next start reads its program, libraries and
/// files from disk, as the first start after the machine boots does. Only root may.
bool dropPageCache()
{
    // The last child's teardown and writes still hold pages for a moment after it is reaped:
    // dropped at once, and only once, the cache kept part of what the next start reads.
    ::sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    bool dropped = true;
    for (int i = 0; i < 2; ++i) {
        std::ofstream control("/proc/sys/vm/drop_caches");
        control << "3\n";
        control.flush();
        dropped = dropped && bool(control);
    }
    return dropped;
}

/// A fresh runtime folder: in memory where the system has a tmpfs, as a session's is.
std::unique_ptr<TemporaryFolder> runtimeFolder()
{
    const fs::path shm = "/dev/shm";
    auto folder = ::access(shm.c_str(), W_OK) == 0 ? std::make_unique<TemporaryFolder>(shm)
                                                   : std::make_unique<TemporaryFolder>();
    std::error_code ignored; // a folder that could not be made fails the start that uses it
    fs::permissions(folder->path(), fs::perms::owner_all, ignored);
    return folder;
}

/// The environment of a child whose data and settings live in `home`, on `platform`
/// ("offscreen", "xcb", or empty for the one QT_QPA_PLATFORM names).
std::vector<std::string> childEnvironment(const fs::path &home, const fs::path &runtime,
                                          const std::string &platform)
{
    std::vector<std::string> env;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name != "QT_LOGGING_RULES" && name != "XDG_RUNTIME_DIR" && name != "XDG_DATA_HOME" &&
            name != "XDG_CONFIG_HOME" && (platform.empty() || name != "QT_QPA_PLATFORM"))
            env.push_back(text);
    }
    if (platform == "offscreen") {
        // A desktop's screen: on the offscreen one (800 x 800) the window would open smaller.
        const fs::path screens = home / "screens.json";
        std::ofstream(screens) << R"({"screens":[{"name":"desk","width":1920,"height":1080}]})";
        env.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + screens.string());
    } else if (!platform.empty()) {
        env.push_back("QT_QPA_PLATFORM=" + platform);
    }
    env.push_back("QT_LOGGING_RULES=*.debug=false;zt.*.info=false;zt.ui.pages.debug=true");
    env.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    env.push_back("XDG_DATA_HOME=" + (home / "data").string());
    env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    return env;
}

/// Reads `fd` until `needle` has come or `timeout` has passed.
bool waitForLine(int fd, const std::string &needle, std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    std::string seen;
    char buffer[4096];
    while (seen.find(needle) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, int(left.count()));
        if (polled < 0 && errno != EINTR)
            return false;
        if (polled <= 0)
            continue; // nothing to read yet: a read now would wait past the time-out
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            return false; // the child ended
        if (got > 0)
            seen.append(buffer, size_t(got));
    }
    return true;
}

/// What a child's /proc files say of it.
struct ProcessFigures
{
    double anonymousMiB = 0;
    double pssMiB = 0;
    double cpuMs = 0;
};

/// The child's memory now, from /proc/<pid>/smaps_rollup.
ProcessFigures readMemory(pid_t pid)
{
    ProcessFigures figures;
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
        std::istringstream fields(line);
        std::string name;
        double kib = 0;
        if (!(fields >> name >> kib))
            continue; // the heading line names the address range
        if (name == "Pss:")
            figures.pssMiB = kib / 1024;
        else if (name == "Anonymous:")
            figures.anonymousMiB = kib / 1024;
    }
    return figures;
}

/// One start of `command` with its data in `home`, until it logs `painted` on stderr: the time
/// that took, in ms, and with `figuresAfter` the child's figures that long after its start.
struct Start
{
    double ms = 0;
    ProcessFigures figures;
};

std::optional<Start> startOnce(const std::vector<std::string> &command, const std::string &painted,
                               const fs::path &home, const std::string &platform,
                               std::optional<std::chrono::seconds> figuresAfter = {})
{
    const auto runtime = runtimeFolder();
    std::vector<std::string> env = childEnvironment(home, runtime->path(), platform);
    std::vector<char *> envp;
    for (std::string &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = command;
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    pid_t pid = 0;
    const auto started = Clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    const bool seen =
        spawned == 0 && waitForLine(pipe[0], painted, std::chrono::milliseconds(10000));
    Start start;
    start.ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (seen && figuresAfter) {
        // The pipe is drained meanwhile, so that a child that logs more never blocks on it.
        waitForLine(pipe[0], "\x01never said",
                    std::chrono::duration_cast<std::chrono::milliseconds>(started + *figuresAfter -
                                                                          Clock::now()));
        start.figures = readMemory(pid);
    }
    ::close(pipe[0]);
    if (spawned == 0) {
        ::kill(pid, SIGKILL);
        // The reaped child's CPU time, all its threads, to the microsecond (its /proc/<pid>/stat
        // counts in 10 ms ticks).
        rusage used{};
        ::wait4(pid, nullptr, 0, &used);
        start.figures.cpuMs = 1000.0 * double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                              double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1000.0;
    }
    if (!seen)
        return std::nullopt;
    return start;
}

std::optional<double> startToFirstPaintMs(const std::vector<std::string> &command,
                                          const std::string &painted, const fs::path &home,
                                          const std::string &platform)
{
    const auto start = startOnce(command, painted, home, platform);
    return start ? std::optional<double>(start->ms) : std::nullopt;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// The start times of the demo and of the bare window, in ms, taken in turn.
struct Starts
{
    std::vector<double> demo;
    std::vector<double> bare;
    std::vector<double> bareWithText;
};

struct Programs
{
    std::vector<std::string> demo{ZT460RX_DEMO};
    std::vector<std::string> bare{ZT_BARE_WINDOW, std::to_string(WINDOW_WIDTH),
                                  std::to_string(WINDOW_HEIGHT)};
    std::vector<std::string> bareWithText{ZT_BARE_WINDOW, std::to_string(WINDOW_WIDTH),
                                          std::to_string(WINDOW_HEIGHT), "text"};
};

/// Everyday starts over the stores in `demoHome` and `bareHome`, in turn, so that a busy
/// moment of the machine weighs on both alike; `cold` drops the page cache before each start.
std::optional<Starts> timeStarts(const Programs &programs, bool cold, const fs::path &demoHome,
                                 const fs::path &bareHome, const std::string &platform)
{
    Starts starts;
    for (int i = 0; i < STARTS; ++i) {
        if (cold)
            dropPageCache();
        const auto ms = startToFirstPaintMs(programs.demo, PAINTED, demoHome, platform);
        if (cold)
            dropPageCache();
        const auto bareMs = startToFirstPaintMs(programs.bare, BARE_PAINTED, bareHome, platform);
        if (cold)
            dropPageCache();
        const auto textMs =
            startToFirstPaintMs(programs.bareWithText, BARE_PAINTED, bareHome, platform);
        if (!ms || !bareMs || !textMs) {
            std::printf("%s\n", ms ? "the bare window did not paint"
                                   : "the demo did not paint its home page");
            return std::nullopt;
        }
        starts.demo.push_back(*ms);
        starts.bare.push_back(*bareMs);
        starts.bareWithText.push_back(*textMs);
    }
    return starts;
}

const char *verdict(bool ok)
{
    return ok ? "ok" : "OVER";
}

std::string figure(const std::vector<double> &values)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.1f ms median of %zu (min %.1f, max %.1f)", median(values),
                  values.size(), *std::min_element(values.begin(), values.end()),
                  *std::max_element(values.begin(), values.end()));
    return text;
}

/// Prints one kind of start against its ratio target.
void printStarts(const char *title, const Starts &starts, double ratioTarget)
{
    const double demo = median(starts.demo);
    const double ratio = demo / median(starts.bare);
    std::printf("%s\n", title);
    std::printf("  demo, start to the home page's complete first frame: %s - target < %.0f ms: "
                "%s\n",
                figure(starts.demo).c_str(), START_TARGET_MS, verdict(demo < START_TARGET_MS));
    std::printf("  bare %d x %d Qt Widgets window, start to its first frame: %s\n", WINDOW_WIDTH,
                WINDOW_HEIGHT, figure(starts.bare).c_str());
    std::printf("  start ratio, demo to bare window: %.2f - target <= %.1f: %s\n", ratio,
                ratioTarget, verdict(ratio <= ratioTarget));
    std::printf("  the same bare window drawing one line of text (it reads the font "
                "configuration, as every window with text does): %s; ratio %.2f\n",
                figure(starts.bareWithText).c_str(), demo / median(starts.bareWithText));
}

/// Memory and CPU time of each program 10 s after its start, idling on its first page.
bool printIdleFigures(const Programs &programs, const fs::path &demoHome, const fs::path &bareHome,
                      const std::string &platform)
{
    const auto demo = startOnce(programs.demo, PAINTED, demoHome, platform, IDLE_AFTER_START);
    const auto bare = startOnce(programs.bare, BARE_PAINTED, bareHome, platform, IDLE_AFTER_START);
    const auto text =
        startOnce(programs.bareWithText, BARE_PAINTED, bareHome, platform, IDLE_AFTER_START);
    if (!demo || !bare || !text) {
        std::printf("no figures after %lld s: a program did not paint\n",
                    static_cast<long long>(IDLE_AFTER_START.count()));
        return false;
    }
    const ProcessFigures &d = demo->figures;
    const ProcessFigures &b = bare->figures;
    const double cpuRatio = b.cpuMs > 0 ? d.cpuMs / b.cpuMs : 0;
    std::printf("%lld s after the start, on the home page (demo / bare window):\n",
                static_cast<long long>(IDLE_AFTER_START.count()));
    std::printf("  anonymous memory: %.1f / %.1f MiB - target <= %.0f MiB: %s\n", d.anonymousMiB,
                b.anonymousMiB, ANONYMOUS_TARGET_MIB,
                verdict(d.anonymousMiB <= ANONYMOUS_TARGET_MIB));
    std::printf("  PSS: %.1f / %.1f MiB - target <= %.0f MiB: %s\n", d.pssMiB, b.pssMiB,
                PSS_TARGET_MIB, verdict(d.pssMiB <= PSS_TARGET_MIB));
    std::printf("  CPU time since the start: %.0f / %.0f ms, ratio %.2f - target <= %.0f: %s\n",
                d.cpuMs, b.cpuMs, cpuRatio, CPU_RATIO_TARGET,
                verdict(cpuRatio <= CPU_RATIO_TARGET));
    const ProcessFigures &t = text->figures;
    std::printf("  the bare window drawing one line of text: anonymous %.1f MiB, PSS %.1f MiB, "
                "CPU %.0f ms (the demo's CPU ratio to it %.2f)\n",
                t.anonymousMiB, t.pssMiB, t.cpuMs, t.cpuMs > 0 ? d.cpuMs / t.cpuMs : 0);
    return true;
}

/// Every figure of both programs on one platform.
bool measure(const Programs &programs, const std::string &platform, bool mayDropCache)
{
    const TemporaryFolder demoHome;
    const TemporaryFolder bareHome;
    if (!demoHome.isValid() || !bareHome.isValid()) {
        std::printf("no temporary folder\n");
        return false;
    }
    // An untimed first start of each makes the store that the everyday starts find.
    if (!startToFirstPaintMs(programs.demo, PAINTED, demoHome.path(), platform) ||
        !startToFirstPaintMs(programs.bare, BARE_PAINTED, bareHome.path(), platform)) {
        std::printf("the first, untimed start did not paint\n");
        return false;
    }
    if (mayDropCache && dropPageCache()) {
        const auto cold = timeStarts(programs, true, demoHome.path(), bareHome.path(), platform);
        if (!cold)
            return false;
        printStarts("everyday start, cold (the page cache dropped before each start, as after "
                    "boot):",
                    *cold, COLD_RATIO_TARGET);
    } else {
        std::printf("cold starts not timed: only root may drop the page cache\n");
    }
    // Untimed starts first, so that the page cache holds again what the cold starts dropped.
    startToFirstPaintMs(programs.demo, PAINTED, demoHome.path(), platform);
    startToFirstPaintMs(programs.bare, BARE_PAINTED, bareHome.path(), platform);
    const auto warm = timeStarts(programs, false, demoHome.path(), bareHome.path(), platform);
    if (!warm)
        return false;
    printStarts("everyday start, warm (the files in the page cache):", *warm, WARM_RATIO_TARGET);

    std::vector<double> firstStarts;
    for (int i = 0; i < STARTS; ++i) {
        const TemporaryFolder emptyHome;
        const auto ms = startToFirstPaintMs(programs.demo, PAINTED, emptyHome.path(), platform);
        if (!ms) {
            std::printf("the demo did not paint its home page on an empty store\n");
            return false;
        }
        firstStarts.push_back(*ms);
    }
    std::printf("first start ever, with an empty store (warm): %s\n", figure(firstStarts).c_str());
    return printIdleFigures(programs, demoHome.path(), bareHome.path(), platform);
}

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const Programs programs;
    std::printf("%s build%s\n", ZT_BUILD_TYPE,
                std::string_view(ZT_BUILD_TYPE) == "Release"
                    ? ""
                    : " (the program ships as a Release build: debug information alone adds"
                      " about 4 ms to a cold start)");
    std::vector<std::string> platforms;
    if (const char *chosen = std::getenv("QT_QPA_PLATFORM"); chosen && *chosen) {
        platforms.push_back({}); // as the caller set it
    } else {
        platforms.push_back("offscreen");
        if (const char *display = std::getenv("DISPLAY"); display && *display)
            platforms.push_back("xcb");
    }
    for (const std::string &platform : platforms) {
        std::printf("== platform %s\n",
                    platform.empty() ? std::getenv("QT_QPA_PLATFORM") : platform.c_str());
        if (!measure(programs, platform, true))
            return 1;
    }

    // The device page's figures need the window's own code: the Qt bench measures them.
    std::fflush(stdout);
    ::execl(ZT_BENCH_DEMO_IDLE, ZT_BENCH_DEMO_IDLE, static_cast<char *>(nullptr));
    std::printf("cannot run %s: %s\n", ZT_BENCH_DEMO_IDLE, std::strerror(errno));
    return 1;
}
