// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "state/state_store.h"

#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <vector>

namespace zt::bench {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(values.size() / 2);
}

inline double worst(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

inline double msOf(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

/// Times `count` bare switches of `store`'s mouse between configurations 1 and 0 into `times`
/// (milliseconds to the mouse's confirmation); false when one was not confirmed.
inline bool timeBareSwitches(StateStore &store, int count, std::vector<double> &times)
{
    // A store that follows the list as it is stored now.
    store.initProfiles(store.deviceName());
    for (int i = 0; i < count; ++i) {
        QElapsedTimer clock;
        clock.start();
        auto switching = store.switchProfile(i % 2 == 0 ? 1 : 0);
        if (!QCoro::waitFor(switching).ok())
            return false;
        times.push_back(msOf(clock));
    }
    return true;
}

/// The row's figures: median and worst of the follower's times and of the bare switches.
inline void setSwitchCounters(benchmark::State &state, const std::vector<double> &follow,
                              const std::vector<double> &bare)
{
    state.counters["median_ms"] = median(follow);
    state.counters["worst_ms"] = worst(follow);
    state.counters["bare_median_ms"] = median(bare);
    state.counters["bare_worst_ms"] = worst(bare);
}

} // namespace zt::bench
