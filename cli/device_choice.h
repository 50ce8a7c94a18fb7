// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/messages.h"
#include "device/hid_backend.h"

#include <QPointer>
#include <optional>

namespace zt::cli {

/// The mice as `list` shows them: every qualifying device, the cable before the receiver.
QList<HidDeviceInfo> listedMice(HidBackend *backend);

/// The identifier of `mice[index]` that stays from run to run (unlike the per-run address):
/// its connection and USB identifiers, "cable-a8a4:2255" or "receiver-a8a5:2255", with "-2",
/// "-3", ... for the second and later mice of the same kind in the list's order.
QString mouseId(const QList<HidDeviceInfo> &mice, qsizetype index);

/// The mouse that `--device` names among `mice`: by its position in the list, its identifier,
/// its path, or its product name without regard to case. Nothing, with the message for the user in
/// `error`, when none or several fit.
std::optional<HidDeviceInfo> chooseMouse(const QList<HidDeviceInfo> &mice, const QString &wanted,
                                         Message *error);

/// Wraps a backend so that, once a mouse is chosen, the other mice are not listed: the session
/// then opens the chosen one, even beside a mouse of the same model. Devices that are no mouse
/// (such as the update collection) stay listed. When the chosen mouse is no longer listed (it
/// restarts after an update, perhaps under another path), every mouse is listed again.
class DeviceChoiceBackend : public HidBackend
{
    Q_OBJECT
public:
    /// Lists what `inner` (not owned) lists until choose() is called.
    explicit DeviceChoiceBackend(HidBackend *inner, QObject *parent = nullptr);

    /// Lists only the mouse at `path` from now on, beside every device that is no mouse.
    void choose(const QByteArray &path);
    /// The backend being wrapped.
    HidBackend *inner() const { return m_inner; }

    QList<HidDeviceInfo> enumerate() override;
    QCoro::Task<HidOpenResult> open(HidDeviceInfo info) override;

private:
    QPointer<HidBackend> m_inner;
    QByteArray m_path;
};

} // namespace zt::cli
