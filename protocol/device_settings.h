// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QJsonObject>
#include <QStringList>
#include <array>
#include <optional>

namespace zt {

/// The mouse's settings as one flat record, read with command 14 and written with command 15.
/// Every member is optional: a set may lack members; a missing member is sent to the mouse as 0
/// and left out of JSON. The names are the mouse's field names, as stored in configurations.
struct DeviceSettings
{
    std::optional<int> light_mode;
    std::optional<int> report_rate; ///< 0 = 125 Hz, 1 = 250 Hz, 2 = 500 Hz, 3 = 1000 Hz
    std::optional<int> dpi_index;   ///< active stage, from 0
    std::optional<int> dpi_count;   ///< stages in use, 1 to 6
    std::optional<int> dpi_flag;    ///< the stage count as read; never written to the mouse
    std::optional<int> dpi1_value;
    std::optional<int> dpi2_value;
    std::optional<int> dpi3_value;
    std::optional<int> dpi4_value;
    std::optional<int> dpi5_value;
    std::optional<int> dpi6_value;
    std::optional<int> scroll_flag; ///< 0 = forward, 1 = reverse
    std::optional<int> lod_value;
    std::optional<int> sensor_flag; ///< bit value 16 = line correction
    std::optional<int> key_respond;
    std::optional<int> sleep_light; ///< idle minutes before sleep, 0 = never
    std::optional<int> highspeed_mode;
    std::optional<int> wakeup_flag;     ///< 0 = by a click, 1 = by a click or by moving
    std::optional<int> move_light_flag; ///< 0 = backlight on while moving, 1 = off

    /// One member's stored name and its field.
    struct Member
    {
        const char *name;
        std::optional<int> DeviceSettings::*field;
    };
    static constexpr int MEMBER_COUNT = 19;
    /// Every member in stored order.
    static const std::array<Member, MEMBER_COUNT> &members();

    /// What a read of blank settings memory yields.
    static DeviceSettings builtInDefaults();
    /// The settings of the built-in on-board configuration (no `light_mode`).
    static DeviceSettings onBoardDefaults();
    /// The product's factory settings as its definition file gives them (no `move_light_flag`).
    static DeviceSettings productDefaults();

    /// The DPI of stage 0..5, or nothing for another stage or a missing member.
    std::optional<int> dpiValue(int stage) const;
    /// Sets the DPI of stage 0..5; other stages are ignored.
    void setDpiValue(int stage, std::optional<int> value);

    /// Members a file gave the record that this program does not know, kept in the file's
    /// order; they never reach the mouse.
    QCborMap extra;

    /// The stored form: one number per present member in stored order, then the kept members.
    QCborMap toOrdered() const;
    /// The stored form as a JSON object (whose members Qt sorts by name).
    QJsonObject toJson() const { return toOrdered().toJsonObject(); }
    /// The stored form as compact JSON text, members in stored order.
    QByteArray toJsonText() const;
    /// Reads the stored form; members that are not integral numbers are left out and named in
    /// `problems`. Unknown members are kept in `extra`, in their order.
    static DeviceSettings fromOrdered(const QCborMap &object, QStringList *problems = nullptr);
    /// The same for a JSON object.
    static DeviceSettings fromJson(const QJsonObject &object, QStringList *problems = nullptr)
    {
        return fromOrdered(QCborMap::fromJsonObject(object), problems);
    }

    friend bool operator==(const DeviceSettings &, const DeviceSettings &) = default;
};

/// Clamps a DPI value read from the mouse: below 50 or not a number gives 50, above 50000 gives
/// 50000, anything else is kept.
int validateDpiValue(double value);

} // namespace zt
