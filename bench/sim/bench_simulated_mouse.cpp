// SPDX-License-Identifier: GPL-3.0-or-later
// One command and its answer straight on a simulated handle, without the command queue: the
// simulator's own share of every round trip that the device-link benchmarks measure.
#include "sim/simulated_backend.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

using namespace zt;

namespace {

void BM_SimulatedRoundTrip(benchmark::State &state)
{
    SimulatedBackend backend;
    auto opened = QCoro::waitFor(backend.open(backend.enumerate().first()));
    HidHandle *handle = opened.handle.get();
    QByteArray frame(64, 0);
    frame[0] = char(0xF0);
    frame[1] = char(state.range(0));
    frame[4] = 46;

    QEventLoop loop;
    QObject::connect(handle, &HidHandle::inputReport, &loop, [&loop] { loop.quit(); });
    for (auto _ : state) {
        QCoro::waitFor(handle->write(frame));
        loop.exec();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_SimulatedRoundTrip)->Arg(237)->Arg(14);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
