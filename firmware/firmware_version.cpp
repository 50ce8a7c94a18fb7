// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/firmware_version.h"

#include <QStringList>
#include <algorithm>

namespace zt {

namespace {

// Compares dotted versions from the left, and the first place that differs decides: 1.10 against
// 1.9 gives -1, because 10 exceeds 9.
qint64 partAt(const QStringList &parts, qsizetype i)
{
    if (i >= parts.size())
        return 0;
    bool ok = false;
    const qint64 value = parts[i].trimmed().toLongLong(&ok);
    // A number too large for 64 bits also fails to convert and counts as 0.
    return ok ? value : 0;
}

} // namespace

int compareFirmwareVersions(const QString &a, const QString &b)
{
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    // The longer list sets the count, so 1.2 equals 1.2.0.
    const qsizetype places = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < places; ++i) {
        const qint64 x = partAt(pa, i);
        const qint64 y = partAt(pb, i);
        if (y > x)
            return 1;
        if (y < x)
            return -1;
    }
    return 0;
}

} // namespace zt
