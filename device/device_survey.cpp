// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/device_survey.h"

#include <algorithm>

namespace zt {

// The filters come by value because the coroutine outlives the call; the backend must live until
// the task ends. Devices are opened one after another, and with no filters none is selected.
QCoro::Task<QList<SurveyedDevice>> surveyDevices(HidBackend *backend, QList<HidFilter> filters)
{
    QList<SurveyedDevice> found;
    for (const HidDeviceInfo &device : backend->enumerate()) {
        const bool selected = std::any_of(filters.cbegin(), filters.cend(),
                                          [&](const HidFilter &f) { return f.matches(device); });
        if (!selected)
            continue;
        SurveyedDevice surveyed;
        surveyed.device = device;
        surveyed.productName = HidDiscovery::normalizeProductName(device.productName);
        surveyed.receiver = device.vendorId == RECEIVER_VENDOR_ID;
        auto opening = backend->open(device);
        HidOpenResult opened = co_await opening;
        // No handle but error None becomes Failed, as canOpen() would otherwise call the device
        // openable.
        surveyed.error = opened.handle                        ? HidOpenError::None
                         : opened.error == HidOpenError::None ? HidOpenError::Failed
                                                              : opened.error;
        // Closed before the next open, so the survey holds one handle at a time.
        if (opened.handle)
            opened.handle->close();
        found.append(surveyed);
    }
    co_return found;
}

} // namespace zt
