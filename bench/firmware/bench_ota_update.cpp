// A whole firmware update against the simulated mouse on a full-speed link (usb-frame-ms=1),
// measured against the time the link itself needs for the same reports: one report per
// millisecond in either direction, plus the protocol's 1 ms pause after every data packet.
// The counter "ratio" is update time / link time; the target is at most 1.10.
//
// Every millisecond of the link is itself a 1 ms timer in the simulator, and a 1 ms timer of
// the event loop fires a little late (about 0.1 ms on a busy machine). "ratio_measured" divides
// by the same number of link reports and pauses played straight onto a simulated handle, which
// pays that lateness too: it is the share of the update manager alone.

#include "assets/asset_store.h"
#include "firmware/firmware_loader.h"
#include "firmware/firmware_version.h"
#include "firmware/ota_hid_manager.h"
#include "firmware/ota_manager.h"
#include "sim/simulated_backend.h"
#include "sim/simulated_updater.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

using namespace zt;

namespace {

// `reports` reports written one after another onto a simulated link, then `pauses` 1 ms waits.
QCoro::Task<qint64> playLink(int frameMs, int reports, int pauses)
{
    SimOptions options;
    options.usbFrameMs = frameMs;
    SimulatedBackend backend(SimulatedBackend::Mode::Cable, options);
    auto opened = co_await backend.open(backend.enumerate().first());
    QByteArray report(65, '\0');
    report[0] = char(SimulatedUpdater::REPORT_ID);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < reports; ++i)
        co_await opened.handle->write(report);
    for (int i = 0; i < pauses; ++i)
        co_await QCoro::sleepFor(OtaManager::DELAY_BETWEEN_DATA_PACKETS);
    co_return clock.nsecsElapsed() / 1000;
}

void BM_WholeUpdate(benchmark::State &state)
{
    const AssetStore assets;
    const FirmwareLoader loader(&assets);
    const QByteArray image =
        loader.loadFirmware(QString::fromLatin1(FIRMWARE_IMAGE_ADDRESS)).value();
    const FirmwareManifest manifest = loader.loadManifest().value();
    const int frameMs = int(state.range(0));

    double updateMs = 0;
    double linkMs = 0;
    double measuredLinkMs = 0;
    for (auto _ : state) {
        SimOptions options;
        options.usbFrameMs = frameMs;
        SimulatedBackend backend(SimulatedBackend::Mode::Cable, options);
        auto *updater = new SimulatedUpdater(backend.cable());
        OtaHidManager channel(&backend);
        int packets = 0;
        OtaManager manager(&channel);
        QObject::connect(&manager, &OtaManager::otaProgress, &manager, [&packets] { ++packets; });
        if (!QCoro::waitFor(channel.findDevice(0xA8A4, 0x2255))) {
            state.SkipWithError("no update channel");
            return;
        }
        backend.cable()->clearFrames();

        QElapsedTimer clock;
        clock.start();
        const OtaOutcome outcome = QCoro::waitFor(manager.update(image, manifest));
        const qint64 elapsedUs = clock.nsecsElapsed() / 1000;
        if (!outcome.success) {
            state.SkipWithError(qPrintable(outcome.message));
            return;
        }
        // The update ends when the last report (the final status) has arrived.
        int reports = 0;
        for (const auto &f : backend.cable()->frames())
            if (quint8(f.report[0]) == SimulatedUpdater::REPORT_ID)
                ++reports;
        const int pauses = packets - updater->blocksTaken(); // every data packet
        updateMs += elapsedUs / 1000.0;
        linkMs += reports * frameMs + pauses * 1.0;
        state.PauseTiming();
        measuredLinkMs += QCoro::waitFor(playLink(frameMs, reports, pauses)) / 1000.0;
        state.ResumeTiming();
        state.counters["reports"] = reports;
        state.counters["pauses"] = pauses;
        channel.disconnect();
    }
    state.counters["update_ms"] = updateMs / double(state.iterations());
    state.counters["link_ms"] = linkMs / double(state.iterations());
    state.counters["ratio"] = updateMs / linkMs;
    state.counters["ratio_measured"] = updateMs / measuredLinkMs;
}

} // namespace

BENCHMARK(BM_WholeUpdate)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
