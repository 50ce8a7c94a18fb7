// SPDX-License-Identifier: GPL-3.0-or-later
// From a change of the window in front on an X11 desktop (Xvfb, a window manager of the bench's
// own, windows of our two small programs) to the simulated mouse holding the configuration that
// application asks for: the focus moved by a pager's _NET_ACTIVE_WINDOW message or by xdotool,
// the X11 watcher telling the follower, the follower switching through the device page's store.
// Over 100 changes between a linked application and one that brings the default back: median
// and worst, the watcher's share (message to report), and the bare configuration switch
// (StateStore::switchProfile) in the same run. The settle time is the follower's real one in
// one row, 0 in the others, so that the feature's latency and the machinery's are both seen.
// Run by hand: build/<folder>/bin/bench/bench_follow_under_x11

#include "bench/state/switch_times.h"
#include "focus/foreground_watcher_x11.h"
#include "sim/simulated_mouse.h"
#include "state/application_follower.h"
#include "tests/focus/focus_program.h"
#include "tests/support/session_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

using namespace zt;
using zt::focus_test::FocusDesktop;
using zt::focus_test::FocusProgram;
using zt::test::SessionFixture;

namespace {

constexpr int Changes = 100;
const QByteArray GameSlot4 = QByteArray::fromHex("30e20000");

/// The desktop of every row, started by main (with the application, and gone before it).
FocusDesktop *g_desktop = nullptr;
QString g_desktopError;

/// "Game" (1: slot 4 muted) linked to the first program; the on-board configuration, in use,
/// the default one.
bool prepare(SessionFixture &session, const FocusProgram &linked)
{
    StateStore &store = session.store;
    if (!session.connected() || !store.createProfile(QStringLiteral("Game")).ok())
        return false;
    store.setProfileIndex(1);
    auto muting = store.changeButton(4, QStringLiteral("mute"), {48, 226, 0, 0});
    if (!QCoro::waitFor(muting).ok())
        return false;
    store.setProfileIndex(0);
    return store.linkApplication(1, linked.name).ok() && store.setFollowDefault(0).ok();
}

void BM_FollowUnderX11(benchmark::State &state)
{
    const std::chrono::milliseconds settle(state.range(0));
    const bool byXdotool = state.range(1) != 0;
    FocusDesktop *shown = g_desktop;
    if (!g_desktopError.isEmpty()) {
        state.SkipWithError(qPrintable(g_desktopError));
        return;
    }
    SessionFixture session;
    if (!prepare(session, shown->first())) {
        state.SkipWithError("the simulated session did not open");
        return;
    }
    shown->windowManager().setActive(0);
    X11ForegroundWatcher watcher(shown->displayName());
    FollowTimeouts timeouts;
    timeouts.settle = settle;
    ApplicationFollower follower(&session.backend, &session.storage, timeouts);
    follower.setPageStore(&session.store);
    follower.setDevices({session.store.deviceName()});
    QObject::connect(&watcher, &ForegroundWatcher::foregroundChanged, &follower,
                     &ApplicationFollower::foregroundChanged);

    std::vector<double> follow;
    std::vector<double> reported;
    std::vector<double> bare;
    for (auto _ : state) {
        for (int i = 0; i < Changes; ++i) {
            const bool game = i % 2 == 0;
            const FocusProgram &front = game ? shown->first() : shown->second();
            bool done = false;
            bool ok = false;
            double reportedMs = -1;
            QElapsedTimer clock;
            const auto onFront = QObject::connect(
                &watcher, &ForegroundWatcher::foregroundChanged,
                [&](const ForegroundApplication &) { reportedMs = bench::msOf(clock); });
            const auto onSwitch =
                QObject::connect(&follower, &ApplicationFollower::switched,
                                 [&](const QString &, const OperationResult &result) {
                                     follow.push_back(bench::msOf(clock));
                                     ok = result.ok();
                                     done = true;
                                 });
            clock.start();
            if (byXdotool)
                shown->activateWithXdotool(front);
            else
                shown->requestActive(front);
            // Waits without spinning: the bench's own load would count in the times.
            QTimer deadline;
            deadline.setSingleShot(true);
            deadline.start(30000);
            while (!done && deadline.isActive())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QObject::disconnect(onFront);
            QObject::disconnect(onSwitch);
            const bool holds = (session.mouse()->buttonTable().mid(16, 4) == GameSlot4) == game;
            if (!done || !ok || !holds || reportedMs < 0) {
                state.SkipWithError("a switch was not confirmed");
                return;
            }
            reported.push_back(reportedMs);
        }
        if (!bench::timeBareSwitches(session.store, Changes, bare)) {
            state.SkipWithError("a bare switch was not confirmed");
            return;
        }
    }
    bench::setSwitchCounters(state, follow, bare);
    state.counters["front_median_ms"] = bench::median(reported);
    state.counters["front_worst_ms"] = bench::worst(reported);
}
BENCHMARK(BM_FollowUnderX11)
    ->ArgNames({"settle_ms", "xdotool"})
    ->Args({FollowTimeouts::DEFAULT_SETTLE_TIME.count(), 0})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FocusDesktop desktop;
    g_desktopError = desktop.start();
    g_desktop = &desktop;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
