// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>

namespace zt {

/// The time the device link orders reports by and bounds late answers with: monotonic, so that
/// a change of the wall clock moves nothing. Reads std::chrono::steady_clock unless it was made
/// with another reading (a test's hand-moved time). A small value, copied to where it is used.
class MonotonicClock
{
public:
    using time_point = std::chrono::steady_clock::time_point;
    using Reading = std::function<time_point()>;

    MonotonicClock() = default;
    explicit MonotonicClock(Reading reading) : m_reading(std::move(reading)) {}

    time_point now() const { return m_reading ? m_reading() : std::chrono::steady_clock::now(); }

private:
    Reading m_reading;
};

} // namespace zt
