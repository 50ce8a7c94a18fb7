// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/settings_edit.h"

#include <array>

namespace zt {

namespace {

// Parses text edits of the mouse's settings record and checks a changed record against the
// permitted ranges. The two steps are separate: parseSettingsEdits checks names and number syntax
// and stores the values in a record, while checkSettingsChange compares such a record with the
// current one. Both get at the members through the list in DeviceSettings, and both stop at the
// first fault. The ranges come from settingRange, which draws on the fixed table, the product's
// DPI limits or the stage count.
struct FixedRange
{
    const char *member;
    int min;
    int max;
};

// The members with a fixed range; the DPI values follow the product's limits, dpi_index the
// stage count, and dpi_flag is never written to the mouse.
constexpr std::array<FixedRange, 11> FixedRanges{{
    {"light_mode", 0, 255},
    {"report_rate", 0, 3},
    {"dpi_count", 1, 6},
    {"scroll_flag", 0, 1},
    {"lod_value", 0, 255},
    {"sensor_flag", 0, 255},
    {"key_respond", 0, 255},
    {"sleep_light", 0, 100},
    {"highspeed_mode", 0, 255},
    {"wakeup_flag", 0, 1},
    {"move_light_flag", 0, 1},
}};

// The pointer leads into the list that DeviceSettings::members() hands out, so it is valid just as
// long as that list is.
const DeviceSettings::Member *findMember(const QString &name)
{
    for (const auto &m : DeviceSettings::members())
        if (name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

QStringList writableMemberNames()
{
    QStringList names;
    for (const auto &m : DeviceSettings::members())
        if (qstrcmp(m.name, "dpi_flag") != 0)
            names << QLatin1String(m.name);
    return names;
}

// A leading zero does not mean octal: "010" is 10, while "0x10" is 16. Text that is empty, has
// other characters in it or does not fit an int yields nothing. Negative numbers pass here and are
// left to the range check.
std::optional<int> number(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    const int value = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                          ? t.mid(2).toInt(&ok, 16)
                          : t.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString rangeError(const QString &name, int value, const SettingRange &range)
{
    if (dpiStageOfMember(name) >= 0)
        return QStringLiteral("%1=%2: a DPI value is %3 to %4 in steps of %5")
            .arg(name)
            .arg(value)
            .arg(range.min)
            .arg(range.max)
            .arg(range.step);
    return QStringLiteral("%1=%2: the value is %3 to %4")
        .arg(name)
        .arg(value)
        .arg(range.min)
        .arg(range.max);
}

/// The first fault of one assignment, or empty; `name`, `text` and `value` receive what it
/// sets.
QString parseAssignment(const QString &assignment, QString *name, QString *text, int *value)
{
    const qsizetype eq = assignment.indexOf(QLatin1Char('='));
    // This catches both a missing "=" (-1) and an empty member name (0). The split is at the first
    // "=", so "a=1=2" leaves "1=2" as the value, which number() refuses.
    if (eq <= 0)
        return QStringLiteral("'%1' is not MEMBER=VALUE (for example dpi1_value=800)")
            .arg(assignment);
    *name = assignment.left(eq).trimmed();
    *text = assignment.mid(eq + 1);
    // parseSettingsEdits relies on this test: it dereferences the result of findMember without
    // checking it again.
    if (!findMember(*name))
        return QStringLiteral("unknown member '%1'; the members are %2")
            .arg(*name, writableMemberNames().join(QStringLiteral(", ")));
    if (*name == QLatin1String("dpi_flag"))
        return QStringLiteral("dpi_flag is the stage count as the mouse reports it and is "
                              "never written; set dpi_count instead");
    const auto parsed = number(*text);
    if (!parsed)
        return QStringLiteral("%1=%2: the value must be a whole number").arg(*name, *text);
    *value = *parsed;
    return {};
}

} // namespace

int dpiStageOfMember(const QString &member)
{
    // Stages count from 0 but member names from 1, so "dpi3_value" gives 2.
    for (int stage = 0; stage < 6; ++stage)
        if (member == QStringLiteral("dpi%1_value").arg(stage + 1))
            return stage;
    return -1;
}

std::optional<SettingRange> settingRange(const QString &member, const DpiLimits &limits,
                                         int stageCount)
{
    // A step of 0 or less becomes 1, since SettingRange::contains takes the value modulo the step
    // and a zero there would be a division by zero.
    if (dpiStageOfMember(member) >= 0)
        return SettingRange{limits.min, limits.max, limits.step > 0 ? limits.step : 1};
    // With 4 stages the active stage may be 0 to 3.
    if (member == QLatin1String("dpi_index"))
        return SettingRange{0, stageCount - 1};
    for (const auto &r : FixedRanges)
        if (member == QLatin1String(r.member))
            return SettingRange{r.min, r.max};
    return std::nullopt;
}

// `record` is a copy, so a fault in a later assignment drops the earlier ones too and the caller's
// record stays as it was. When a member is named twice, the last value stands. `error` must not be
// null, as it is written without a test.
std::optional<DeviceSettings> parseSettingsEdits(DeviceSettings record,
                                                 const QStringList &assignments, QString *error)
{
    for (const QString &assignment : assignments) {
        QString name;
        QString text;
        int value = 0;
        if (const QString fault = parseAssignment(assignment, &name, &text, &value);
            !fault.isEmpty()) {
            *error = fault;
            return std::nullopt;
        }
        record.*(findMember(name)->field) = value;
    }
    return record;
}

std::optional<SettingsFault> checkSettingsChange(const DeviceSettings &next,
                                                 const DeviceSettings &current,
                                                 const DpiLimits &limits)
{
    // A record without a stage count is treated as having all six stages. The count comes from
    // `next`, so an edit that changes the count and the active stage together is judged by the new
    // count.
    const int count = next.dpi_count.value_or(6);
    for (const auto &member : DeviceSettings::members()) {
        const auto value = next.*(member.field);
        const QString name = QLatin1String(member.name);
        // dpi_index waits until after the loop because its limit can move while its own value does
        // not: with dpi_index 4, lowering dpi_count from 6 to 3 leaves a range of 0 to 2 and must
        // be refused.
        if (!value || value == current.*(member.field) || name == QLatin1String("dpi_index"))
            continue;
        const auto range = settingRange(name, limits, count);
        // A member for which settingRange knows no range, such as dpi_flag, passes unchecked.
        if (!range || range->contains(*value))
            continue;
        return SettingsFault{dpiStageOfMember(name) >= 0 ? QStringLiteral("dpiLimits")
                                                         : QStringLiteral("settingRange"),
                             rangeError(name, *value, *range)};
    }
    // The active stage is held to the stage count once either changes (a mouse may hold one
    // past it).
    if (next.dpi_index &&
        (next.dpi_index != current.dpi_index || next.dpi_count != current.dpi_count) &&
        !settingRange(QStringLiteral("dpi_index"), limits, count)->contains(*next.dpi_index))
        return SettingsFault{QStringLiteral("settingRange"),
                             QStringLiteral("dpi_index=%1: with %2 DPI stages the active stage "
                                            "is 0 to %3")
                                 .arg(*next.dpi_index)
                                 .arg(count)
                                 .arg(count - 1)};
    return std::nullopt;
}

} // namespace zt
