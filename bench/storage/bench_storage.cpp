// SPDX-License-Identifier: GPL-3.0-or-later
// One configuration write (the settings of configuration 0, as a panel's edit stores them) on
// a store of ordinary size (4 devices, each with 6 configurations and 32 macros) and on a
// store of 16 MiB, the largest that is read; once with the file as this process left it, once
// after another program replaced it (the write then reads the file again).
#include "buttons/macro_store.h"
#include "state/profile_store.h"
#include "storage/storage.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zt;

namespace {

QList<Macro> macros(int count)
{
    QList<Macro> list;
    for (int m = 0; m < count; ++m) {
        Macro macro;
        macro.name = QStringLiteral("Macro %1").arg(m + 1);
        macro.type = 0;
        for (int e = 0; e < 20; ++e) {
            macro.actions.append(MacroAction::key(QStringLiteral("KeyA"), e % 2 == 0));
            macro.actions.append(MacroAction::pause(20 + e));
        }
        list.append(macro);
    }
    return list;
}

/// A store file filled as the benchmark's argument says: 0 the ordinary store, 1 the 16 MiB one.
void fill(Storage &storage, bool large)
{
    for (int d = 0; d < 4; ++d) {
        const QString device = QStringLiteral("Device %1").arg(d);
        ProfileStore profiles(&storage);
        profiles.initProfiles(device);
        for (int p = 1; p < ProfileStore::MaxProfiles; ++p)
            profiles.createProfile(QStringLiteral("Config %1").arg(p), 0);
        MacroStore store(&storage);
        store.initMacro(device);
        store.setMacroList(macros(32));
    }
    if (large) {
        // Whatever else the file holds, up to just below the limit (the indented file adds
        // a few bytes per member).
        const qint64 room = Storage::MaxFileSize - QFileInfo(storage.filePath()).size() - 4096;
        storage.setItem(QStringLiteral("padding"), QString(room, QLatin1Char('x')));
    }
}

void BM_ConfigurationWrite(benchmark::State &state)
{
    const bool large = state.range(0) != 0;
    const bool replacedByOther = state.range(1) != 0;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("storage.json"));
    Storage storage(file);
    fill(storage, large);
    Storage other(file);
    ProfileStore profiles(&storage);
    profiles.initProfiles(QStringLiteral("Device 0"));
    int n = 0;
    for (auto _ : state) {
        if (replacedByOther) {
            state.PauseTiming();
            other.setItem(QStringLiteral("language"), QString::number(n));
            state.ResumeTiming();
        }
        DeviceSettings settings = profiles.profiles().at(0).defaultConfig;
        settings.sleep_light = 1 + n++ % 100;
        const OperationResult stored = profiles.updateMouseConfig(0, settings);
        if (!stored.ok())
            state.SkipWithError(stored.detail.toUtf8().constData());
    }
    state.counters["file_bytes"] = double(QFileInfo(file).size());
}
BENCHMARK(BM_ConfigurationWrite)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"large", "replaced"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
