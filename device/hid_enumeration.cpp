#include "device/hid_enumeration.h"

#include <hidapi/hidapi.h>

namespace zt {

QList<HidDeviceInfo> groupHidEnumeration(const hid_device_info *list)
{
    QList<HidDeviceInfo> devices;
    QHash<QByteArray, qsizetype> byPath;
    for (const hid_device_info *d = list; d != nullptr; d = d->next) {
        const QByteArray path(d->path ? d->path : "");
        auto it = byPath.constFind(path);
        if (it == byPath.constEnd()) {
            HidDeviceInfo info;
            info.path = path;
            info.vendorId = d->vendor_id;
            info.productId = d->product_id;
            if (d->product_string)
                info.productName = QString::fromWCharArray(d->product_string);
            it = byPath.insert(path, devices.size());
            devices.append(info);
        }
        HidDeviceInfo &info = devices[*it];
        const HidCollection collection{d->usage_page, d->usage};
        if (!info.collections.contains(collection))
            info.collections.append(collection);
    }
    return devices;
}

bool reportDescriptorUsesReportIds(const QByteArray &descriptor)
{
    constexpr quint8 longItemPrefix = 0xFE;
    constexpr quint8 reportIdPrefix = 0x84; // global item, tag 8, size bits masked off
    qsizetype i = 0;
    while (i < descriptor.size()) {
        const auto prefix = static_cast<quint8>(descriptor[i]);
        if (prefix == longItemPrefix) {
            if (i + 1 >= descriptor.size())
                return false;
            i += 3 + static_cast<quint8>(descriptor[i + 1]);
            continue;
        }
        const int sizeBits = prefix & 0x03;
        const int size = sizeBits == 3 ? 4 : sizeBits;
        if ((prefix & 0xFC) == reportIdPrefix)
            return true;
        i += 1 + size;
    }
    return false;
}

bool DevicePresence::sameObject(const HidDeviceInfo &a, const HidDeviceInfo &b)
{
    return a.vendorId == b.vendorId && a.productId == b.productId && a.productName == b.productName;
}

QList<HidDeviceInfo> DevicePresence::update(QList<HidDeviceInfo> listed)
{
    QHash<QByteArray, HidDeviceInfo> present;
    for (HidDeviceInfo &info : listed) {
        const auto known = m_present.constFind(info.path);
        // A different device at a known path (the node number was reused) is a new object.
        if (known != m_present.constEnd() && sameObject(*known, info))
            info.id = known->id;
        else
            info.id = m_nextId++;
        present.insert(info.path, info);
    }
    m_present = std::move(present);
    return listed;
}

std::optional<HidDeviceInfo> DevicePresence::remove(const QByteArray &path)
{
    const auto it = m_present.constFind(path);
    if (it == m_present.constEnd())
        return std::nullopt;
    HidDeviceInfo info = *it;
    m_present.erase(it);
    return info;
}

std::optional<HidDeviceInfo> DevicePresence::find(const QByteArray &path) const
{
    const auto it = m_present.constFind(path);
    if (it == m_present.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace zt
