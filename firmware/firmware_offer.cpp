// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/firmware_offer.h"

#include "firmware/firmware_loader.h"
#include "firmware/firmware_version.h"

namespace zt {

// A message key wins over the plain text, which is shown untranslated; decide() sets one or the
// other for each refusal and neither for an offer.
QString FirmwareOffer::reasonText(const std::function<QString(const QString &key)> &translate) const
{
    return messageKey.isEmpty() ? text : translate(messageKey);
}

FirmwareOffer FirmwareOffer::decide(const FirmwareOfferInputs &inputs)
{
    FirmwareOffer offer;
    offer.upToDate =
        compareFirmwareVersions(inputs.deviceVersion, QLatin1String(LATEST_FIRMWARE_VERSION)) <= 0;
    // The first case that holds gives the reason: an unwired mouse that also counts as up to date
    // gets NotWired, with `upToDate` still set.
    if (!inputs.wired) {
        offer.reason = FirmwareOfferReason::NotWired;
        offer.messageKey = QStringLiteral("usbNotConnected");
    } else if (offer.upToDate) {
        offer.reason = FirmwareOfferReason::UpToDate;
        offer.messageKey = QStringLiteral("noNeedUpdate");
    } else if (!inputs.manifest) {
        // This case has to come before the next one, which reads through the manifest.
        offer.reason = FirmwareOfferReason::ManifestUnreadable;
        offer.text = QStringLiteral("the firmware image's manifest cannot be read: %1")
                         .arg(inputs.manifestError);
    } else if (inputs.manifest->standIn && !inputs.simulated) {
        // A stand-in image was made for no real mouse: sending it could leave one unusable.
        offer.reason = FirmwareOfferReason::StandInImage;
        offer.text = QStringLiteral("this build carries a stand-in image, which is sent only to "
                                    "the simulated mouse");
    } else {
        offer.reason = FirmwareOfferReason::Offered;
    }
    return offer;
}

FirmwareOffer FirmwareOffer::decide(bool wired, const QString &deviceVersion, bool simulated,
                                    const AssetStore &assets)
{
    FirmwareOfferInputs inputs{wired, deviceVersion, simulated, std::nullopt, {}};
    // Read whatever the other inputs say, even for an unwired mouse; on failure the loader's
    // message lands in `manifestError`, which the ManifestUnreadable text quotes. Only the
    // manifest is read here, not the image.
    inputs.manifest = FirmwareLoader(&assets).loadManifest(&inputs.manifestError);
    return decide(inputs);
}

} // namespace zt
