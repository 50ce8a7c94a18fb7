// SPDX-License-Identifier: GPL-3.0-or-later
// A whole firmware update against the simulated mouse on a full-speed link (usb-frame-ms=1),
// measured against the time the link itself needs for the same reports: one report per
// millisecond in either direction, plus the protocol's 1 ms pause after every data packet.
// The counter "ratio" is update time / link time; the target is at most 1.10.
//
// Every millisecond of the link is itself a 1 ms timer in the simulator, and a 1 ms timer of
// the event loop fires a little late (about 0.1 ms on a busy machine). "ratio_measured" divides
// by the same number of link reports and pauses played straight onto a simulated handle, which
// pays that lateness too: it is the share of the update manager alone.
//
// BM_UpdateThroughTab runs the same update from the Others tab, with its upgrade dialog open
// and showing the progress, in the styled window offscreen; "ratio_to_bare" divides its time
// by a bare update's over the same link, measured beside each run (target: at most 1.10).
// Run by hand: build/<folder>/bin/bench/bench_ota_update (offscreen unless told otherwise).

#include "assets/asset_store.h"
#include "firmware/firmware_loader.h"
#include "firmware/firmware_version.h"
#include "firmware/ota_hid_manager.h"
#include "firmware/ota_manager.h"
#include "sim/simulated_backend.h"
#include "sim/simulated_updater.h"

#include <QElapsedTimer>
#ifdef ZT_BENCH_THROUGH_TAB
#include "panels/others/others_card.h"
#include "panels/others/others_tab.h"
#include "panels/others/update_dialog.h"
#include "tests/support/page_fixture.h"
#include "ui/primary_button.h"
#include "ui/theme.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#else
#include <QCoreApplication>
#endif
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

/// What one update put on the link.
struct UpdateRun
{
    bool success = false;
    QString message;
    double ms = 0;
    int reports = 0; ///< reports of the update collection, both directions
    int pauses = 0;  ///< 1 ms pauses, one after every data packet
};

/// The update collection's reports in `mouse`'s trace.
int updateReports(const SimulatedMouse *mouse)
{
    int reports = 0;
    for (const auto &f : mouse->frames())
        if (quint8(f.report[0]) == SimulatedUpdater::REPORT_ID)
            ++reports;
    return reports;
}

/// One update straight through the update manager, timed from its start to the final status.
UpdateRun bareUpdate(int frameMs, const QByteArray &image, const FirmwareManifest &manifest)
{
    SimOptions options;
    options.usbFrameMs = frameMs;
    SimulatedBackend backend(SimulatedBackend::Mode::Cable, options);
    auto *updater = new SimulatedUpdater(backend.cable());
    OtaHidManager channel(&backend);
    int packets = 0;
    OtaManager manager(&channel);
    QObject::connect(&manager, &OtaManager::otaProgress, &manager, [&packets] { ++packets; });
    UpdateRun run;
    if (!QCoro::waitFor(channel.findDevice(0xA8A4, 0x2255))) {
        run.message = QStringLiteral("no update channel");
        return run;
    }
    backend.cable()->clearFrames();

    QElapsedTimer clock;
    clock.start();
    const OtaOutcome outcome = QCoro::waitFor(manager.update(image, manifest));
    run.ms = clock.nsecsElapsed() / 1e6;
    run.success = outcome.success;
    run.message = outcome.message;
    // The update ends when the last report (the final status) has arrived.
    run.reports = updateReports(backend.cable());
    run.pauses = packets - updater->blocksTaken(); // every data packet
    channel.disconnect();
    return run;
}

struct Image
{
    QByteArray bytes;
    FirmwareManifest manifest;
};

Image shippedImage()
{
    const AssetStore assets;
    const FirmwareLoader loader(&assets);
    return {loader.loadFirmware(QString::fromLatin1(FIRMWARE_IMAGE_ADDRESS)).value(),
            loader.loadManifest().value()};
}

void BM_WholeUpdate(benchmark::State &state)
{
    const Image image = shippedImage();
    const int frameMs = int(state.range(0));

    double updateMs = 0;
    double linkMs = 0;
    double measuredLinkMs = 0;
    for (auto _ : state) {
        const UpdateRun run = bareUpdate(frameMs, image.bytes, image.manifest);
        if (!run.success) {
            state.SkipWithError(qPrintable(run.message));
            return;
        }
        updateMs += run.ms;
        linkMs += run.reports * frameMs + run.pauses * 1.0;
        state.PauseTiming();
        measuredLinkMs += QCoro::waitFor(playLink(frameMs, run.reports, run.pauses)) / 1000.0;
        state.ResumeTiming();
        state.counters["reports"] = run.reports;
        state.counters["pauses"] = run.pauses;
    }
    state.counters["update_ms"] = updateMs / double(state.iterations());
    state.counters["link_ms"] = linkMs / double(state.iterations());
    state.counters["ratio"] = updateMs / linkMs;
    state.counters["ratio_measured"] = updateMs / measuredLinkMs;
}

#ifdef ZT_BENCH_THROUGH_TAB
DevicePanels othersPanels()
{
    DevicePanels panels;
    panels.setTabPanel(TabKey::MouseSetting, [](const PanelContext &context) -> QWidget * {
        return new OthersTab(context);
    });
    return panels;
}

/// One update from the Others tab's upgrade dialog, timed from the confirmation until the
/// mouse took and checked the image (the run then only waits for the mouse's restart).
UpdateRun tabUpdate(int frameMs)
{
    test::PageFixture pages(SimulatedBackend::Mode::Cable, othersPanels());
    SimulatedMouse *mouse = pages.backend.cable();
    auto *updater = new SimulatedUpdater(mouse);
    pages.host.resize(1280, 800);
    pages.host.show();
    UpdateRun run;
    OthersTab *tab = pages.openDevice() ? pages.panel<OthersTab>(TabKey::MouseSetting) : nullptr;
    if (!tab) {
        run.message = QStringLiteral("no Others tab");
        return run;
    }
    SimOptions options = mouse->options();
    options.usbFrameMs = frameMs;
    mouse->setOptions(options);
    // The version card is the tab's first card.
    tab->findChild<OthersCard *>(QStringLiteral("othersCard"))->button()->click();
    auto *dialog = tab->findChild<UpdateDialog *>();
    mouse->clearFrames();

    QElapsedTimer clock;
    clock.start();
    dialog->confirmButton()->click();
    FirmwareUpdate *update = tab->update();
    int packets = 0;
    QObject::connect(update, &FirmwareUpdate::progress, update, [&packets] { ++packets; });
    // An event loop of its own: QTest::qWaitFor sleeps 10 ms between its rounds, which would
    // hold back every 1 ms step of the link.
    QEventLoop loop;
    QObject::connect(update, &FirmwareUpdate::stepChanged, &loop, [&](FirmwareUpdateStep step) {
        if (step == FirmwareUpdateStep::WaitingForRestart) {
            run.ms = clock.nsecsElapsed() / 1e6;
            run.success = true;
        }
        if (step == FirmwareUpdateStep::WaitingForRestart || step == FirmwareUpdateStep::Failed)
            loop.quit();
    });
    const int blocksBefore = updater->blocksTaken();
    QTimer::singleShot(std::chrono::minutes(1), &loop, &QEventLoop::quit);
    loop.exec();
    if (!run.success) {
        run.message = QStringLiteral("the update from the tab did not succeed");
        return run;
    }
    run.reports = updateReports(mouse);
    run.pauses = packets - (updater->blocksTaken() - blocksBefore);
    return run;
}

void BM_UpdateThroughTab(benchmark::State &state)
{
    const Image image = shippedImage();
    const int frameMs = int(state.range(0));

    double updateMs = 0;
    double bareMs = 0;
    for (auto _ : state) {
        const UpdateRun run = tabUpdate(frameMs);
        if (!run.success) {
            state.SkipWithError(qPrintable(run.message));
            return;
        }
        updateMs += run.ms;
        state.PauseTiming();
        const UpdateRun bare = bareUpdate(frameMs, image.bytes, image.manifest);
        state.ResumeTiming();
        if (!bare.success) {
            state.SkipWithError(qPrintable(bare.message));
            return;
        }
        bareMs += bare.ms;
        state.counters["reports"] = run.reports;
        state.counters["pauses"] = run.pauses;
    }
    state.counters["update_ms"] = updateMs / double(state.iterations());
    state.counters["bare_ms"] = bareMs / double(state.iterations());
    state.counters["ratio_to_bare"] = updateMs / bareMs;
}
#endif

} // namespace

BENCHMARK(BM_WholeUpdate)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
#ifdef ZT_BENCH_THROUGH_TAB
BENCHMARK(BM_UpdateThroughTab)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

int main(int argc, char **argv)
{
    qputenv("QT_LOGGING_RULES", "zt.*.debug=false;zt.*.info=false");
#ifdef ZT_BENCH_THROUGH_TAB
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::apply(app);
#else
    QCoreApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
