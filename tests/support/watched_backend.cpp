// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/watched_backend.h"

#include <algorithm>
#include <qcoro/qcorotimer.h>

namespace zt::test {

// Passes enumeration and opening on to another backend, remembering the handles that opened;
// arrivals are relayed too, with the withholding flag read at each one, so a test can change it
// midway.
WatchedBackend::WatchedBackend(HidBackend *inner, std::chrono::milliseconds openDelay)
    : m_inner(inner), m_openDelay(openDelay)
{
    connect(inner, &HidBackend::deviceArrived, this, [this](const HidDeviceInfo &info) {
        if (!withholdArrivals)
            emit deviceArrived(info);
    });
}

QList<HidDeviceInfo> WatchedBackend::enumerate()
{
    return m_inner->enumerate();
}

QCoro::Task<HidOpenResult> WatchedBackend::open(HidDeviceInfo info)
{
    if (m_openDelay.count() > 0) {
        auto waiting = QCoro::sleepFor(m_openDelay);
        co_await waiting;
    }
    auto opening = m_inner->open(std::move(info));
    HidOpenResult opened = co_await opening;
    // Held weakly: the result keeps ownership, and the entry turns null once the handle is
    // destroyed.
    if (opened.handle)
        m_handles << QPointer<HidHandle>(opened.handle.get());
    co_return opened;
}

// True as well while nothing has been opened.
bool WatchedBackend::allClosed() const
{
    return std::none_of(m_handles.cbegin(), m_handles.cend(),
                        [](const QPointer<HidHandle> &h) { return h && h->isOpen(); });
}

} // namespace zt::test
