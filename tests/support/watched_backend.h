// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_backend.h"

#include <QList>
#include <QPointer>
#include <chrono>
#include <qcoro/qcorotask.h>

namespace zt::test {

/// A backend seen through a watcher: it keeps every handle opened through it, can open slowly
/// (so that an update stays a moment in finding its updater) and can keep the arrivals to
/// itself, as if the mouse never came back.
class WatchedBackend : public HidBackend
{
    Q_OBJECT
public:
    explicit WatchedBackend(HidBackend *inner, std::chrono::milliseconds openDelay = {});

    QList<HidDeviceInfo> enumerate() override;
    QCoro::Task<HidOpenResult> open(HidDeviceInfo info) override;

    /// Whether every handle opened through the watcher is closed or gone.
    bool allClosed() const;

    bool withholdArrivals = false;

private:
    HidBackend *m_inner;
    std::chrono::milliseconds m_openDelay;
    QList<QPointer<HidHandle>> m_handles;
};

} // namespace zt::test
