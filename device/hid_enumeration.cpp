// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/hid_enumeration.h"

#include <algorithm>
#include <hidapi/hidapi.h>

namespace zt {

namespace {

bool isProtectedCollection(const HidCollection &collection)
{
    constexpr int genericDesktop = 0x01;
    constexpr int mouse = 0x02, keyboard = 0x06, keypad = 0x07;
    constexpr int keyboardPage = 0x07;
    if (collection.usagePage == keyboardPage)
        return true;
    return collection.usagePage == genericDesktop &&
           (collection.usage == mouse || collection.usage == keyboard ||
            collection.usage == keypad);
}

} // namespace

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

QHash<quint8, QList<HidCollection>> inputReportCollections(const QByteArray &descriptor)
{
    // Item types and the tags read here.
    constexpr int mainItem = 0, globalItem = 1, localItem = 2;
    constexpr int inputTag = 0x8, collectionTag = 0xA, endCollectionTag = 0xC;
    constexpr int usagePageTag = 0x0, reportIdTag = 0x8, pushTag = 0xA, popTag = 0xB;
    constexpr int usageTag = 0x0;
    constexpr quint8 longItemPrefix = 0xFE;

    struct Globals
    {
        quint32 usagePage = 0;
        quint32 reportId = 0;
    };
    Globals globals;
    QList<Globals> pushed;
    // A collection takes its first Usage; a four-byte Usage carries its own page.
    quint32 firstUsage = 0;
    bool haveUsage = false;
    bool extendedUsage = false;
    HidCollection topLevel;
    int depth = 0;
    bool numbered = false;
    QHash<quint8, QList<HidCollection>> owners;

    const qsizetype end = descriptor.size();
    qsizetype i = 0;
    while (i < end) {
        const auto prefix = static_cast<quint8>(descriptor[i]);
        if (prefix == longItemPrefix) {
            if (i + 1 >= end || i + 3 + static_cast<quint8>(descriptor[i + 1]) > end)
                return {};
            i += 3 + static_cast<quint8>(descriptor[i + 1]);
            continue;
        }
        const int sizeBits = prefix & 0x03;
        const int size = sizeBits == 3 ? 4 : sizeBits;
        if (i + 1 + size > end)
            return {};
        quint32 data = 0;
        for (int k = 0; k < size; ++k)
            data |= quint32(static_cast<quint8>(descriptor[i + 1 + k])) << (8 * k);
        i += 1 + size;
        const int type = (prefix >> 2) & 0x03;
        const int tag = prefix >> 4;

        if (type == mainItem) {
            if (tag == inputTag) {
                QList<HidCollection> &list = owners[quint8(globals.reportId)];
                if (!list.contains(topLevel))
                    list.append(topLevel);
            } else if (tag == collectionTag) {
                if (depth == 0) {
                    const quint32 usage = haveUsage ? firstUsage : 0;
                    topLevel = extendedUsage ? HidCollection{int(usage >> 16), int(usage & 0xFFFF)}
                                             : HidCollection{int(globals.usagePage & 0xFFFF),
                                                             int(usage & 0xFFFF)};
                }
                ++depth;
            } else if (tag == endCollectionTag) {
                if (depth == 0)
                    return {};
                if (--depth == 0)
                    topLevel = HidCollection{};
            }
            haveUsage = extendedUsage = false; // local items last until the next Main item
        } else if (type == globalItem) {
            if (tag == usagePageTag) {
                globals.usagePage = data;
            } else if (tag == reportIdTag) {
                if (data == 0 || data > 0xFF)
                    return {};
                globals.reportId = data;
                numbered = true;
            } else if (tag == pushTag) {
                pushed.append(globals);
            } else if (tag == popTag) {
                if (pushed.isEmpty())
                    return {};
                globals = pushed.takeLast();
            }
        } else if (type == localItem && tag == usageTag && !haveUsage) {
            firstUsage = data;
            haveUsage = true;
            extendedUsage = size == 4;
        }
    }
    if (depth != 0 || !numbered)
        return {};
    return owners;
}

QSet<quint8> protectedInputReportIds(const QByteArray &descriptor)
{
    QSet<quint8> ids;
    const auto owners = inputReportCollections(descriptor);
    for (auto it = owners.constBegin(); it != owners.constEnd(); ++it) {
        if (std::all_of(it->cbegin(), it->cend(), isProtectedCollection))
            ids.insert(it.key());
    }
    return ids;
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
