// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/ota_error.h"

#include <array>

namespace zt {

namespace {

struct KindInfo
{
    OtaErrorKind kind;
    int errorCode;
    const char *name;
    const char *description;
};

// The first four are the updater's own error kinds; then the image safety checks and the loss
// of the device, and a done that the image sent so far cannot back.
constexpr std::array KINDS{
    KindInfo{OtaErrorKind::REPORT_FROM_DEVICE, 2000, "REPORT_FROM_DEVICE", "设备上报错误"},
    KindInfo{OtaErrorKind::REFUSED_BY_DEVICE, 2001, "REFUSED_BY_DEVICE", "设备拒绝了升级"},
    KindInfo{OtaErrorKind::TIMEOUT_RECEIVE_RESPONSE, 2002, "TIMEOUT_RECEIVE_RESPONSE",
             "等待设备回复超时"},
    KindInfo{OtaErrorKind::DATA_READER_ERROR, 3000, "DATA_READER_ERROR", "DataReader错误"},
    KindInfo{OtaErrorKind::STAND_IN_IMAGE, 3001, "STAND_IN_IMAGE",
             "The built-in firmware image is a stand-in; it is sent only to the simulated mouse, "
             "never to a real one"},
    KindInfo{OtaErrorKind::IMAGE_MISMATCH, 3002, "IMAGE_MISMATCH",
             "The firmware image does not match its manifest (size or MD5 digest); it is not "
             "sent"},
    KindInfo{OtaErrorKind::DEVICE_LOST, 3003, "DEVICE_LOST",
             "The mouse went away during the update"},
    KindInfo{OtaErrorKind::EARLY_DONE, 3004, "EARLY_DONE",
             "The mouse reported the update done before it had the whole image"},
};

const KindInfo &info(OtaErrorKind kind)
{
    for (const auto &k : KINDS)
        if (k.kind == kind)
            return k;
    return KINDS.back();
}

} // namespace

int OtaError::errorCode() const
{
    return info(kind).errorCode;
}

QString OtaError::description() const
{
    return QString::fromUtf8(info(kind).description);
}

QString OtaError::name() const
{
    return QString::fromLatin1(info(kind).name);
}

QString OtaError::toString() const
{
    QString text = description();
    if (deviceErrorCode)
        text += QStringLiteral(" (错误代码: 0x") + QString::number(*deviceErrorCode, 16).toUpper() +
                QLatin1Char(')');
    return text;
}

} // namespace zt
