// SPDX-License-Identifier: GPL-3.0-or-later
// From a change of the application in front to the simulated mouse holding the configuration
// that application asks for (its table and settings written and confirmed), over 100 changes
// between a linked application and one that brings the default back: median and worst, beside
// the bare configuration switch (StateStore::switchProfile) measured in the same run. The settle
// time is 0 here; a user waits that long more (ApplicationFollower's 600 ms by default).
//
// BM_FollowOnPage switches through a connected store, as the device page's; BM_FollowInSession
// through the follower's own session, which opens the mouse (reading everything) for each
// change, as when no device page is open.
// Run by hand: build/<folder>/bin/bench/bench_application_follower

#include "bench/state/switch_times.h"
#include "device/device_link.h"
#include "i18n/language_service.h"
#include "sim/simulated_backend.h"
#include "sim/simulated_mouse.h"
#include "state/application_follower.h"
#include "storage/storage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <vector>

using namespace zt;

namespace {

constexpr int Changes = 100;

/// A connected store over the simulated mouse by cable with "Game" (1, linked to "game", its
/// slot 4 muted) beside the on-board configuration, the default one.
struct Session
{
    QTemporaryDir dir;
    AssetStore assets;
    SimulatedBackend backend{SimulatedBackend::Mode::Cable};
    DeviceLink link{&backend};
    Storage storage{dir.filePath(QStringLiteral("storage.json"))};
    LanguageService language{&storage, &assets};
    StateStore store{&link, &storage, &language};

    bool prepare()
    {
        if (!QCoro::waitFor(store.connectMouse()) ||
            !store.createProfile(QStringLiteral("Game")).ok())
            return false;
        store.setProfileIndex(1);
        auto muting = store.changeButton(4, QStringLiteral("mute"), {48, 226, 0, 0});
        if (!QCoro::waitFor(muting).ok())
            return false;
        store.setProfileIndex(0);
        return store.linkApplication(1, QStringLiteral("game")).ok() &&
               store.setFollowDefault(0).ok();
    }
};

ForegroundApplication front(bool game)
{
    const QString name = game ? QStringLiteral("game") : QStringLiteral("browser");
    return {QStringLiteral("/usr/bin/") + name, name, {}, {}, 4242};
}

/// Milliseconds from the change to the confirmed switch; negative when it failed.
double timeChange(ApplicationFollower &follower, bool game)
{
    double elapsed = 0;
    bool done = false;
    QElapsedTimer clock;
    const auto connection = QObject::connect(&follower, &ApplicationFollower::switched,
                                             [&](const QString &, const OperationResult &r) {
                                                 elapsed = r.ok() ? bench::msOf(clock) : -1;
                                                 done = true;
                                             });
    clock.start();
    follower.foregroundChanged(front(game));
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(connection);
    return elapsed;
}

void followBench(benchmark::State &state, bool onPage)
{
    Session session;
    if (!session.prepare()) {
        state.SkipWithError("the simulated session did not open");
        return;
    }
    FollowTimeouts timeouts;
    timeouts.settle = std::chrono::milliseconds(0);
    ApplicationFollower follower(&session.backend, &session.storage, timeouts);
    if (onPage)
        follower.setPageStore(&session.store);
    follower.setDevices({session.store.deviceName()});
    const SimulatedMouse *mouse = session.backend.cable();
    std::vector<double> follow;
    std::vector<double> bare;
    for (auto _ : state) {
        follow.clear();
        bare.clear();
        for (int i = 0; i < Changes; ++i) {
            const bool game = i % 2 == 0;
            const double ms = timeChange(follower, game);
            const bool holds =
                (mouse->buttonTable().mid(16, 4) == QByteArray::fromHex("30e20000")) == game;
            if (ms < 0 || !holds) {
                state.SkipWithError("a switch was not confirmed");
                return;
            }
            follow.push_back(ms);
        }
        if (!bench::timeBareSwitches(session.store, Changes, bare)) {
            state.SkipWithError("a bare switch was not confirmed");
            return;
        }
    }
    bench::setSwitchCounters(state, follow, bare);
}

void BM_FollowOnPage(benchmark::State &state)
{
    followBench(state, true);
}
BENCHMARK(BM_FollowOnPage)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FollowInSession(benchmark::State &state)
{
    followBench(state, false);
}
BENCHMARK(BM_FollowInSession)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
