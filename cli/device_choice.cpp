// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/device_choice.h"

#include "cli/commands.h"
#include "device/hid_discovery.h"

#include <algorithm>

namespace zt::cli {

// Turns the text a user gives for a device into one mouse and makes a backend list that mouse
// without the others. listedMice() filters and orders the devices; positions and the numbered
// identifiers depend on that order, so mouseId() and chooseMouse() need the same list.
// DeviceChoiceBackend takes the path of the chosen mouse in choose() and filters each later
// enumerate() by it, while opening and the arrival and removal signals pass through to the wrapped
// backend.
QList<HidDeviceInfo> listedMice(HidBackend *backend)
{
    QList<HidDeviceInfo> mice;
    for (const HidDeviceInfo &device : backend->enumerate())
        if (HidDiscovery::qualifies(device))
            mice.append(device);
    // The sort is stable so that mice with the same vendor keep the backend's order, on which the
    // "-2" and "-3" endings rest.
    std::stable_sort(mice.begin(), mice.end(), [](const HidDeviceInfo &a, const HidDeviceInfo &b) {
        return a.vendorId < b.vendorId;
    });
    return mice;
}

QString mouseId(const QList<HidDeviceInfo> &mice, qsizetype index)
{
    const auto kind = [](const HidDeviceInfo &device) {
        return QStringLiteral("%1-%2:%3")
            .arg(device.vendorId == RECEIVER_VENDOR_ID ? QStringLiteral("receiver")
                                                       : QStringLiteral("cable"))
            .arg(device.vendorId, 4, 16, QLatin1Char('0'))
            .arg(device.productId, 4, 16, QLatin1Char('0'));
    };
    const QString id = kind(mice.at(index));
    // Counts equal mice before this one: with two earlier ones the ending is "-3", and the first
    // gets none.
    const qsizetype earlier = std::count_if(mice.cbegin(), mice.cbegin() + index,
                                            [&](const HidDeviceInfo &d) { return kind(d) == id; });
    return earlier == 0 ? id : id + QStringLiteral("-%1").arg(earlier + 1);
}

std::optional<HidDeviceInfo> chooseMouse(const QList<HidDeviceInfo> &mice, const QString &wanted,
                                         Message *error)
{
    bool isNumber = false;
    const int position = wanted.toInt(&isNumber, 10);
    // A number outside the list is not an error yet; it may still be a product name.
    if (isNumber && position >= 0 && position < mice.size())
        return mice.at(position);
    // The path has to match exactly, while the identifier ignores case and outer spaces.
    for (qsizetype i = 0; i < mice.size(); ++i)
        if (QString::fromUtf8(mice.at(i).path) == wanted ||
            mouseId(mice, i).compare(wanted.trimmed(), Qt::CaseInsensitive) == 0)
            return mice.at(i);
    // All matches are collected, because the message for several mice gives their number.
    QList<HidDeviceInfo> named;
    for (const HidDeviceInfo &device : mice)
        if (HidDiscovery::normalizeProductName(device.productName)
                .compare(wanted.trimmed(), Qt::CaseInsensitive) == 0)
            named.append(device);
    if (named.size() == 1)
        return named.first();
    *error = named.isEmpty()
                 ? Message{QStringLiteral("noMouseNamed"), {wanted, QLatin1String(PROGRAM)}}
                 : Message{QStringLiteral("sameName"),
                           {QString::number(named.size()), wanted, QLatin1String(PROGRAM)}};
    return std::nullopt;
}

DeviceChoiceBackend::DeviceChoiceBackend(HidBackend *inner, QObject *parent)
    : HidBackend(parent), m_inner(inner)
{
    connect(inner, &HidBackend::deviceArrived, this, &HidBackend::deviceArrived);
    connect(inner, &HidBackend::deviceRemoved, this, &HidBackend::deviceRemoved);
}

void DeviceChoiceBackend::choose(const QByteArray &path)
{
    m_path = path;
}

QList<HidDeviceInfo> DeviceChoiceBackend::enumerate()
{
    QList<HidDeviceInfo> all = m_inner ? m_inner->enumerate() : QList<HidDeviceInfo>();
    // An empty path means that nothing was chosen.
    const bool chosenListed = std::any_of(all.cbegin(), all.cend(), [this](const HidDeviceInfo &d) {
        return !m_path.isEmpty() && d.path == m_path;
    });
    if (!chosenListed)
        return all;
    // The test for a mouse keeps the other kinds of device in the list.
    all.removeIf(
        [this](const HidDeviceInfo &d) { return d.path != m_path && HidDiscovery::qualifies(d); });
    return all;
}

QCoro::Task<HidOpenResult> DeviceChoiceBackend::open(HidDeviceInfo info)
{
    // The QPointer becomes null when the wrapped backend is destroyed, so this fails instead of
    // using it.
    if (!m_inner)
        co_return HidOpenResult{nullptr, HidOpenError::Failed, QStringLiteral("no backend")};
    auto opening = m_inner->open(std::move(info));
    co_return co_await opening;
}

} // namespace zt::cli
