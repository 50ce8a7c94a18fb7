// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/device_settings.h"

#include "storage/ordered_json.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <limits>

namespace zt {

namespace {

using S = DeviceSettings;

// Holds the mouse settings' JSON names beside their fields in one table, which serves both writing
// and reading. An empty optional means that the member is absent, which differs from a stored 0.
// Members the table does not know travel through `extra`, so reading and writing again keeps them.
// The default sets, the access to DPI stages by index and the DPI limit stand beside this
// conversion. The table's order is the order in which known members are written.
constexpr std::array<S::Member, S::MEMBER_COUNT> MEMBERS{{
    {"light_mode", &S::light_mode},
    {"report_rate", &S::report_rate},
    {"dpi_index", &S::dpi_index},
    {"dpi_count", &S::dpi_count},
    {"dpi_flag", &S::dpi_flag},
    {"dpi1_value", &S::dpi1_value},
    {"dpi2_value", &S::dpi2_value},
    {"dpi3_value", &S::dpi3_value},
    {"dpi4_value", &S::dpi4_value},
    {"dpi5_value", &S::dpi5_value},
    {"dpi6_value", &S::dpi6_value},
    {"scroll_flag", &S::scroll_flag},
    {"lod_value", &S::lod_value},
    {"sensor_flag", &S::sensor_flag},
    {"key_respond", &S::key_respond},
    {"sleep_light", &S::sleep_light},
    {"highspeed_mode", &S::highspeed_mode},
    {"wakeup_flag", &S::wakeup_flag},
    {"move_light_flag", &S::move_light_flag},
}};

// Index 0 is dpi1_value and index 5 is dpi6_value.
constexpr std::array<std::optional<int> S::*, 6> DPI_VALUES{
    &S::dpi1_value, &S::dpi2_value, &S::dpi3_value, &S::dpi4_value, &S::dpi5_value, &S::dpi6_value,
};

// Applied by validateDpiValue() only; setDpiValue() and fromOrdered() store values without this
// limit.
constexpr int MIN_DPI = 50;
constexpr int MAX_DPI = 50000;

} // namespace

const std::array<S::Member, S::MEMBER_COUNT> &DeviceSettings::members()
{
    return MEMBERS;
}

DeviceSettings DeviceSettings::builtInDefaults()
{
    DeviceSettings s;
    s.light_mode = 0;
    s.report_rate = 3;
    s.dpi_index = 2;
    s.dpi_flag = 6;
    s.dpi_count = 6;
    s.dpi1_value = 800;
    s.dpi2_value = 1600;
    s.dpi3_value = 2400;
    s.dpi4_value = 3200;
    s.dpi5_value = 5000;
    s.dpi6_value = 12000;
    s.scroll_flag = 0;
    s.lod_value = 1;
    s.sensor_flag = 53;
    s.key_respond = 8;
    s.sleep_light = 10;
    s.highspeed_mode = 0;
    s.wakeup_flag = 1;
    s.move_light_flag = 1;
    return s;
}

DeviceSettings DeviceSettings::onBoardDefaults()
{
    DeviceSettings s = builtInDefaults();
    // Unset and not 0, so that toOrdered() leaves the member out.
    s.light_mode.reset();
    return s;
}

// Leaves move_light_flag unset, so this set writes no such member, unlike builtInDefaults().
DeviceSettings DeviceSettings::productDefaults()
{
    DeviceSettings s;
    s.light_mode = 0;
    s.report_rate = 3;
    s.dpi_index = 1;
    s.dpi_flag = 6;
    s.dpi_count = 6;
    s.dpi1_value = 800;
    s.dpi2_value = 1600;
    s.dpi3_value = 2400;
    s.dpi4_value = 3200;
    s.dpi5_value = 6500;
    s.dpi6_value = 10000;
    s.scroll_flag = 0;
    s.lod_value = 1;
    s.sensor_flag = 0;
    s.key_respond = 8;
    s.sleep_light = 10;
    s.highspeed_mode = 0;
    s.wakeup_flag = 0;
    return s;
}

// Stages count from 0. A stage outside 0 to 5 gives the same empty result as a stage that has no
// value.
std::optional<int> DeviceSettings::dpiValue(int stage) const
{
    if (stage < 0 || stage >= int(DPI_VALUES.size()))
        return std::nullopt;
    return this->*DPI_VALUES[std::size_t(stage)];
}

// An empty value clears the stage; a stage out of range changes nothing.
void DeviceSettings::setDpiValue(int stage, std::optional<int> value)
{
    if (stage < 0 || stage >= int(DPI_VALUES.size()))
        return;
    this->*DPI_VALUES[std::size_t(stage)] = value;
}

QCborMap DeviceSettings::toOrdered() const
{
    QCborMap object;
    for (const auto &m : MEMBERS) {
        // Tests whether the field is set, not its value: a 0 is written.
        if (const auto &v = this->*m.field)
            object.insert(QLatin1String(m.name), *v);
    }
    // Unknown members come after the known ones, wherever they stood in the object that was read.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QByteArray DeviceSettings::toJsonText() const
{
    return OrderedJson::write(QCborValue(toOrdered()));
}

// One bad member does not stop the reading: its field stays unset and its name is added to
// `problems`, which may be null.
DeviceSettings DeviceSettings::fromOrdered(const QCborMap &object, QStringList *problems)
{
    DeviceSettings s;
    for (auto it = object.cbegin(); it != object.cend(); ++it) {
        const QString name = it.key().toString();
        const auto known = std::find_if(MEMBERS.cbegin(), MEMBERS.cend(), [&name](const auto &m) {
            return name == QLatin1String(m.name);
        });
        if (known == MEMBERS.cend()) {
            s.extra.insert(it.key(), it.value());
            continue;
        }
        const QCborValue value = it.value();
        // Anything but a number becomes NaN and fails the test below. 800 and 800.0 both give 800,
        // while 1.5 and the text "800" are reported.
        const double d = value.isInteger()
                             ? double(value.toInteger())
                             : value.toDouble(std::numeric_limits<double>::quiet_NaN());
        // The range is checked before the conversion, since turning a double that does not fit
        // into int is undefined.
        const bool integral = (value.isInteger() || value.isDouble()) && std::isfinite(d) &&
                              std::trunc(d) == d && d >= std::numeric_limits<int>::min() &&
                              d <= std::numeric_limits<int>::max();
        if (integral)
            s.*known->field = int(d);
        else if (problems)
            problems->append(name);
    }
    return s;
}

int validateDpiValue(double value)
{
    // NaN needs its own test, as it compares false with both limits and would reach the conversion
    // to int. 49.9 gives 50, 1600.9 gives 1600 and 60000 gives 50000.
    if (std::isnan(value) || value < MIN_DPI)
        return MIN_DPI;
    if (value > MAX_DPI)
        return MAX_DPI;
    return int(value);
}

} // namespace zt
