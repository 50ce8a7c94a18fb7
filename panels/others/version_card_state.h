// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

namespace zt {

/// What the Others tab's version card shows for a mouse, from FirmwareOffer's up-to-date rule:
/// the version line, the tip (the update text in the accent colour when an update is for a
/// cabled mouse), and the button's text and whether it can be pressed.
struct VersionCardState
{
    QString title;
    QString tip;
    bool accentTip = false;
    /// The message key of the button: "toBeConnected", "latest" or "upgradeNow".
    QString buttonKey;
    bool buttonEnabled = false;

    /// The card for a mouse at `deviceVersion`, connected by cable when `wired`; texts through
    /// `translate` (a message key to its text).
    static VersionCardState of(bool wired, const QString &deviceVersion,
                               const std::function<QString(const QString &key)> &translate);
};

} // namespace zt
