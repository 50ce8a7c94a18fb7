// SPDX-License-Identifier: GPL-3.0-or-later
// Building the macro area and every frame of one macro write: 32 macros of 60 events each,
// the largest list the offset table takes, with keys, modifiers, mouse buttons and pauses.
#include "buttons/macro_encoder.h"
#include "protocol/macro_frames.h"

#include <benchmark/benchmark.h>

using namespace zt;

namespace {

QList<Macro> fullList(int macros, int eventsEach)
{
    static const char *codes[] = {"KeyA", "ShiftLeft", "Digit5", "ControlRight", "Space", "F7"};
    QList<Macro> list;
    for (int m = 0; m < macros; ++m) {
        Macro macro;
        macro.name = QStringLiteral("Macro %1").arg(m + 1);
        macro.type = MacroLoopMode::WhileHolding;
        for (int e = 0; e < eventsEach; ++e) {
            const bool press = e % 2 == 0;
            if (e % 5 == 4)
                macro.actions.append(MacroAction::mouseButton(e % 5, press));
            else
                macro.actions.append(
                    MacroAction::key(QString::fromLatin1(codes[(e / 2) % 6]), press));
            macro.actions.append(MacroAction::pause(20 + e));
        }
        list.append(macro);
    }
    return list;
}

void BM_MacroAreaAndFrames(benchmark::State &state)
{
    const QList<Macro> list = fullList(32, 60);
    const MacroEncoder encoder;
    // 32 x 60 events take 7,748 bytes: more than the mouse's bank, which the program refuses;
    // the capacity is lifted here so that the whole build is measured.
    qsizetype bytes = 0;
    for (auto _ : state) {
        const auto area = encoder.buildArea(list, nullptr, 1 << 15);
        const int chunks = mouse_protocol::macroChunkCount(area->size());
        QList<QByteArray> frames;
        frames.reserve(chunks + 1);
        for (int j = 0; j < chunks; ++j)
            frames.append(mouse_protocol::macroChunkFrame(*area, j));
        frames.append(mouse_protocol::macroClosingFrame());
        benchmark::DoNotOptimize(frames);
        bytes = area->size();
    }
    state.counters["area_bytes"] = static_cast<double>(bytes);
    state.counters["frames"] = static_cast<double>(mouse_protocol::macroChunkCount(bytes) + 1);
}
BENCHMARK(BM_MacroAreaAndFrames)->Unit(benchmark::kMicrosecond);

// A full list that fits the bank: 32 macros of 15 events each, 1,988 bytes.
void BM_MacroAreaOneBank(benchmark::State &state)
{
    const QList<Macro> list = fullList(32, 15);
    const MacroEncoder encoder;
    for (auto _ : state) {
        const auto area = encoder.buildArea(list);
        benchmark::DoNotOptimize(area);
    }
}
BENCHMARK(BM_MacroAreaOneBank)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
