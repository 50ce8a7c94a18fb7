// SPDX-License-Identifier: GPL-3.0-or-later
// Commands per second through DeviceTransport against a mouse that answers at once, and the
// same round trip straight on the handle, so that the difference is what the queue adds.

#include "device/device_link.h"
#include "device/device_transport.h"
#include "device/hid_connection.h"
#include "device/hid_discovery.h"
#include "sim/simulated_backend.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

namespace {

// Times batches of 200 commands sent strictly one after another, since each coroutine awaits an
// answer before its next send. Both benchmarks open their own simulated cable mouse outside the
// timed loop, then drive one batch per iteration to its end with QCoro::waitFor. A batch returns
// how many answers came, and any count below 200 marks the benchmark as failed.
constexpr int commandsPerBatch = 200;
const QByteArray statusCommand = QByteArray::fromHex("f0ed");

QCoro::Task<int> sendBatch(zt::DeviceTransport transport)
{
    int answered = 0;
    for (int i = 0; i < commandsPerBatch; ++i) {
        QCoro::Task<QByteArray> sending = transport.sendDeviceData(statusCommand);
        const QByteArray answer = co_await sending;
        answered += answer.isEmpty() ? 0 : 1;
    }
    co_return answered;
}

QCoro::Task<int> roundTripBatch(zt::HidHandle *handle)
{
    QByteArray frame = statusCommand;
    // Pads the two command bytes with 62 zeros to a 64-byte frame, as this path bypasses the
    // transport.
    frame.append(64 - frame.size(), '\0');
    int answered = 0;
    for (int i = 0; i < commandsPerBatch; ++i) {
        // The wait starts before the write: a QCoro task runs as soon as it is created, so the
        // signal is already connected. An inputReport emitted during the write would otherwise be
        // lost.
        auto answer = qCoro(handle, &zt::HidHandle::inputReport, std::chrono::seconds(1));
        QCoro::Task<bool> writing = handle->write(frame);
        co_await writing;
        // Empty if no report came within the second, which leaves this command uncounted.
        const auto report = co_await answer;
        answered += report ? 1 : 0;
    }
    co_return answered;
}

void BM_TransportCommand(benchmark::State &state)
{
    zt::SimulatedBackend simulator(zt::SimulatedBackend::Mode::Cable);
    zt::DeviceLink link(&simulator);
    const QString address = QCoro::waitFor(link.discovery()->devices()).value(0).address;
    zt::DeviceTransport transport(&link, address);
    if (!QCoro::waitFor(transport.getHID()->open())) {
        state.SkipWithError("the simulated mouse did not open");
        return;
    }
    for (auto _ : state) {
        const int answered = QCoro::waitFor(sendBatch(transport));
        if (answered != commandsPerBatch)
            state.SkipWithError("a command got no answer");
    }
    // Counts commands, not batches: 10 iterations give 2000 items, so the items rate reads as
    // commands per second.
    state.SetItemsProcessed(state.iterations() * commandsPerBatch);
}
BENCHMARK(BM_TransportCommand)->Unit(benchmark::kMicrosecond);

void BM_HandleRoundTrip(benchmark::State &state)
{
    zt::SimulatedBackend simulator(zt::SimulatedBackend::Mode::Cable);
    zt::HidOpenResult opened = QCoro::waitFor(simulator.open(simulator.enumerate().value(0)));
    if (!opened.handle) {
        state.SkipWithError("the simulated mouse did not open");
        return;
    }
    for (auto _ : state) {
        // The batch borrows a raw pointer. opened keeps the handle alive, and waitFor returns only
        // once the batch has finished.
        const int answered = QCoro::waitFor(roundTripBatch(opened.handle.get()));
        if (answered != commandsPerBatch)
            state.SkipWithError("a command got no answer");
    }
    state.SetItemsProcessed(state.iterations() * commandsPerBatch);
}
BENCHMARK(BM_HandleRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Must exist before any benchmark runs, because waitFor spins a Qt event loop until its task
    // is done.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
