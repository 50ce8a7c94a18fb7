// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/device_settings.h"
#include "protocol/dpi_limits.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace zt {

/// What the DPI panel shows: the groups, the limits, the active group, how many groups are
/// shown, and the slider's and the active tile's values. It decides how a record, a selection,
/// a commit, the mouse's own stage and a restore change them; the value rules themselves are
/// DpiLimits'. It sends nothing.
class DpiGroups
{
public:
    /// One selectable sensitivity step.
    struct Group
    {
        int value = 0;
        QColor color;      ///< selector, text and the active tile's border
        QColor background; ///< the tile (the colour at about 10 %)
    };

    /// The value a group without one shows.
    static constexpr int FallbackValue = 800;

    /// The built-in groups and limits, shown until the product's come.
    DpiGroups();

    /// Takes the product's groups (`mouseDPIGroups`) and limits (`mouseDPIInfo`).
    void takeProductLists(const QJsonArray &groups, const QJsonObject &info);
    /// Takes the count, the active group and the non-zero values of a settings record.
    void applyRecord(const DeviceSettings &record);
    /// Makes `position` the active group; the slider and the tile show its value.
    void select(int position);
    /// Moves the slider and the tile while the slider is dragged (never below min).
    void drag(int value);
    /// Commits a typed or dragged value to the active group; yields the value it became.
    int commit(const QString &text);
    /// Shows `position` as active because the mouse reports it; nothing else changes.
    void follow(int position);
    /// The product's default groups, count and active group (from the restore defaults of
    /// `info`); false when the product lists are not loaded yet.
    bool restore(const QJsonArray &groups, const QJsonObject &info);

    /// `base` with dpi_index = the active group and each group's value at its position.
    DeviceSettings recordFrom(DeviceSettings base) const;

    const QList<Group> &groups() const { return m_groups; }
    /// The groups shown: positions 0 to count - 1 that the list holds.
    int shownCount() const;
    const DpiLimits &limits() const { return m_limits; }
    int selected() const { return m_selected; }
    int count() const { return m_count; }
    int sliderValue() const { return m_sliderValue; }
    int editValue() const { return m_editValue; }
    /// The active group's colour; invalid when there is none (the slider then takes its own).
    QColor activeColor() const;

    /// A group list of the product definition's form (dpiValue, dpiColor, dpiBgColor).
    static QList<Group> groupsFrom(const QJsonArray &groups);

private:
    int valueAt(int position) const;
    void showSelected();

    QList<Group> m_groups;
    DpiLimits m_limits;
    int m_selected = 2;
    int m_count = 6;
    int m_sliderValue = 2400;
    int m_editValue = 2400;
};

} // namespace zt
