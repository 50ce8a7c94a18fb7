// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/others/version_card_state.h"

#include "firmware/firmware_offer.h"
#include "firmware/firmware_version.h"

namespace zt {

VersionCardState VersionCardState::of(bool wired, const QString &deviceVersion,
                                      const std::function<QString(const QString &key)> &translate)
{
    // The manifest is left out: whether the image may go to this mouse is checked on the click.
    const FirmwareOffer offer =
        FirmwareOffer::decide(FirmwareOfferInputs{wired, deviceVersion, false, std::nullopt, {}});
    VersionCardState card;
    card.title = translate(QStringLiteral("mouseFirmwareVersion"));
    if (card.title.endsWith(u':')) // a Latin colon is followed by a space; a full-width one is not
        card.title += u' ';
    card.title += deviceVersion;
    card.accentTip = wired && !offer.upToDate;
    // Full-width colon and comma, as the message tables' own punctuation.
    card.tip = card.accentTip ? translate(QStringLiteral("latestVersion")) + QStringLiteral("：V") +
                                    QLatin1String(LATEST_FIRMWARE_VERSION) + QStringLiteral("，") +
                                    translate(QStringLiteral("pleaseUpdate"))
                              : translate(QStringLiteral("noNeedUpdate"));
    card.buttonKey = !wired           ? QStringLiteral("toBeConnected")
                     : offer.upToDate ? QStringLiteral("latest")
                                      : QStringLiteral("upgradeNow");
    card.buttonEnabled = card.accentTip;
    return card;
}

} // namespace zt
