// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "firmware/firmware_manifest.h"

#include <QString>
#include <functional>
#include <optional>

namespace zt {

class AssetStore;

/// Why a firmware update is offered or not.
enum class FirmwareOfferReason
{
    Offered,            ///< by cable, older than the latest version, and the image may go to it
    NotWired,           ///< the mouse is on its receiver: the updater is reached by cable only
    UpToDate,           ///< the mouse has the latest version or a newer one
    ManifestUnreadable, ///< the program cannot check its own image
    StandInImage,       ///< the image is a stand-in and the mouse is a real one
};

/// What the offer rule decides from: plain values the caller reads from its session.
struct FirmwareOfferInputs
{
    bool wired = false;                       ///< the mouse is connected by cable
    QString deviceVersion;                    ///< the mouse's firmware version, as last read
    bool simulated = false;                   ///< the mouse is the simulated one
    std::optional<FirmwareManifest> manifest; ///< the image's manifest, when it could be read
    QString manifestError;                    ///< why it could not be read
};

/// Whether a firmware update is offered and may start, and if not, why.
struct FirmwareOffer
{
    FirmwareOfferReason reason = FirmwareOfferReason::NotWired;
    /// The mouse's version is not older than the latest one, whatever the connection.
    bool upToDate = false;
    /// The message key of the reason ("usbNotConnected", "noNeedUpdate"), or empty.
    QString messageKey;
    /// The reason in the program's words when it has no message key.
    QString text;

    bool offered() const { return reason == FirmwareOfferReason::Offered; }
    /// The reason as the user reads it: the message key through `translate`, else the text;
    /// empty when the update is offered.
    QString reasonText(const std::function<QString(const QString &key)> &translate) const;

    /// The rule: by cable only, only to a mouse older than the latest version, only with an
    /// image whose manifest can be read, and a stand-in image only to the simulated mouse.
    static FirmwareOffer decide(const FirmwareOfferInputs &inputs);
    /// The rule with the manifest of the image `assets` carries; reads no device.
    static FirmwareOffer decide(bool wired, const QString &deviceVersion, bool simulated,
                                const AssetStore &assets);
};

} // namespace zt
