#pragma once

#include "firmware/ota_error.h"

#include <QString>
#include <functional>

namespace zt {

/// Receives the notifications of one update attempt. Every member is optional: an empty one
/// is skipped. A member may release the manager, but must not delete it synchronously.
struct OtaUpdateListener
{
    std::function<void()> onOtaStart;
    std::function<void(int percent)> onOtaProgress;
    std::function<void()> onOtaFinish;
    std::function<void(const OtaError &error)> onOtaError;
    std::function<void()> onOtaReady;
    std::function<void()> onOtaPause;
    std::function<void()> onOtaContinue;
    std::function<void(int version)> onReceiveVersion;
    std::function<void(bool isTWS)> onReceiveIsTWS;
    std::function<void(bool connected)> onReceiveTWSConnected;
    std::function<void(bool isLeft)> onReceiveChannel;
    std::function<void(const QString &version)> onReceiveComVersion;
};

} // namespace zt
