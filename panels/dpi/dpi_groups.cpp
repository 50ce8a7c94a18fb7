// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/dpi/dpi_groups.h"

#include <algorithm>

namespace zt {

namespace {

// Keeps the DPI groups with the active position, the shown count and the values on display, and
// turns them back into a settings record. Product lists replace the groups, and a record then
// overlays its values, so the lists have to be taken before the record. Selecting, dragging and
// committing keep the slider's and the tile's value equal; only a commit writes a value into the
// active group. This constant bounds how many groups are exchanged with a record.
constexpr int DpiStages = 6;

/// "#rrggbb" or "#rrggbbaa" (the alpha last, as the definition writes it; QColor reads an
/// eight-digit text with the alpha first).
QColor colorOf(const QString &text)
{
    // For "#ea5e561a" the first seven characters give the colour and "1a" gives alpha 26 of 255,
    // about 10 %. If the last two are not hexadecimal, the colour stays opaque.
    QColor color = QColor::fromString(text.left(7));
    if (text.size() == 9) {
        bool ok = false;
        const int alpha = text.mid(7, 2).toInt(&ok, 16);
        if (ok)
            color.setAlpha(alpha);
    }
    return color;
}

QJsonArray builtInGroups()
{
    static const std::pair<int, const char *> table[] = {{800, "#ea5e56"},  {1600, "#32aa70"},
                                                         {2400, "#0066ff"}, {3200, "#00DDE4"},
                                                         {5000, "#f59c25"}, {12000, "#CC00FF"}};
    QJsonArray groups;
    for (const auto &[value, color] : table) {
        const QString text = QString::fromLatin1(color);
        groups.append(QJsonObject{{QStringLiteral("dpiValue"), value},
                                  {QStringLiteral("dpiColor"), text},
                                  {QStringLiteral("dpiBgColor"), text + QStringLiteral("1a")}});
    }
    return groups;
}

} // namespace

DpiGroups::DpiGroups() : m_groups(groupsFrom(builtInGroups())) {}

// Entries are never dropped, so positions match the array's; a missing value becomes 0.
QList<DpiGroups::Group> DpiGroups::groupsFrom(const QJsonArray &groups)
{
    QList<Group> list;
    for (const auto &entry : groups) {
        const QJsonObject group = entry.toObject();
        list.append(Group{group.value(QStringLiteral("dpiValue")).toInt(),
                          colorOf(group.value(QStringLiteral("dpiColor")).toString()),
                          colorOf(group.value(QStringLiteral("dpiBgColor")).toString())});
    }
    return list;
}

void DpiGroups::takeProductLists(const QJsonArray &groups, const QJsonObject &info)
{
    m_groups = groupsFrom(groups);
    m_limits = DpiLimits::fromInfo(info);
}

void DpiGroups::applyRecord(const DeviceSettings &record)
{
    // At least one group counts as shown, and the index is held within the count: count 4 with
    // index 5 selects 3, and a record with neither gives count 1 and index 0.
    m_count = std::max(record.dpi_count.value_or(0), 1);
    m_selected = std::min(std::max(record.dpi_index.value_or(0), 0), m_count - 1);
    for (int position = 0; position < m_groups.size() && position < DpiStages; ++position) {
        // A missing or zero value leaves the group's present one in place.
        if (const int value = record.dpiValue(position).value_or(0); value != 0)
            m_groups[position].value = value;
    }
    showSelected();
}

// The position is stored unchecked. Outside the list, valueAt() yields the fallback and
// activeColor() an invalid colour.
void DpiGroups::select(int position)
{
    m_selected = position;
    showSelected();
}

void DpiGroups::drag(int value)
{
    // Only the displayed values move; the group keeps its own until commit().
    m_sliderValue = std::max(value, m_limits.min);
    m_editValue = m_sliderValue;
}

int DpiGroups::commit(const QString &text)
{
    const int value = m_limits.commit(text);
    m_sliderValue = value;
    m_editValue = value;
    if (m_selected >= 0 && m_selected < m_groups.size())
        m_groups[m_selected].value = value;
    return value;
}

void DpiGroups::follow(int position)
{
    if (m_groups.isEmpty())
        return;
    select(position);
}

bool DpiGroups::restore(const QJsonArray &groups, const QJsonObject &info)
{
    if (groups.isEmpty() || info.isEmpty())
        return false;
    m_groups = groupsFrom(groups);
    // Without a defaultCount the present count stays.
    m_count = info.value(QStringLiteral("defaultCount")).toInt(m_count);
    const int last = int(m_groups.size()) - 1;
    m_selected = std::clamp(info.value(QStringLiteral("defaultSelected")).toInt(0), 0, last);
    m_sliderValue = m_groups.at(m_selected).value;
    if (m_sliderValue == 0)
        m_sliderValue = m_limits.min;
    m_editValue = m_sliderValue;
    return true;
}

// Leaves dpi_count as it is in the base; a caller that changes the count sets it itself.
DeviceSettings DpiGroups::recordFrom(DeviceSettings base) const
{
    base.dpi_index = m_selected;
    for (int position = 0; position < m_groups.size() && position < DpiStages; ++position)
        base.setDpiValue(position, m_groups.at(position).value);
    return base;
}

// A count of 6 with a list of 4 groups shows 4.
int DpiGroups::shownCount() const
{
    return std::clamp(m_count, 0, int(m_groups.size()));
}

QColor DpiGroups::activeColor() const
{
    if (m_selected >= 0 && m_selected < m_groups.size())
        return m_groups.at(m_selected).color;
    return {};
}

int DpiGroups::valueAt(int position) const
{
    const int value = position >= 0 && position < m_groups.size() ? m_groups.at(position).value : 0;
    return value != 0 ? value : FallbackValue;
}

void DpiGroups::showSelected()
{
    m_sliderValue = valueAt(m_selected);
    m_editValue = m_sliderValue;
}

} // namespace zt
