// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QString>
#include <optional>

namespace zt {

/// The ways an update attempt ends in failure.
enum class OtaErrorKind
{
    REPORT_FROM_DEVICE,       ///< the mouse reported an error status
    REFUSED_BY_DEVICE,        ///< the mouse does not allow the update
    TIMEOUT_RECEIVE_RESPONSE, ///< no answer in time
    DATA_READER_ERROR,        ///< the image could not be read or sent
    STAND_IN_IMAGE,           ///< a stand-in image was about to go to a real mouse
    IMAGE_MISMATCH,           ///< the image does not match its manifest
    DEVICE_LOST,              ///< the update collection went away (the cable was pulled)
    EARLY_DONE,               ///< the mouse reported done before it had the whole image
};

/// One error of an update attempt: its kind and, for a device report, the status byte.
struct OtaError
{
    OtaErrorKind kind = OtaErrorKind::DATA_READER_ERROR;
    std::optional<int> deviceErrorCode;

    int errorCode() const;
    QString description() const;
    /// The description, followed by " (错误代码: 0x<code>)" when a device error code is set.
    QString toString() const;
    /// The kind's name, such as "TIMEOUT_RECEIVE_RESPONSE".
    QString name() const;

    friend bool operator==(const OtaError &, const OtaError &) = default;
};

} // namespace zt

Q_DECLARE_METATYPE(zt::OtaError)
