/*
 * Turns MEMBER=VALUE texts into a changed settings record, or into an error message when one of
 * them does not fit. Each text is split, its member looked up, its number parsed and
 * range-checked, and the value stored in a local copy of the record. The active DPI stage and the
 * stage count depend on each other, so they are compared after all texts have been applied. The
 * same member names also select the wording of a value for display.
 */
#include "cli/settings_edit.h"

#include <array>

namespace zt::cli {

namespace {

// One row per member, both bounds inclusive. A new member needs a row, or a check of its own in
// `applySettingsEdits`; otherwise every whole number passes for it.
struct Range
{
    const char *member;
    int min;
    int max;
};

// The members with a fixed range; the DPI values follow the product's limits, dpi_index the
// stage count, and dpi_flag is never written to the mouse.
constexpr std::array<Range, 11> RANGES{{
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

// Exact, case-sensitive search. It also finds dpi_flag, which the caller then refuses with its own
// message.
const DeviceSettings::Member *findMember(const QString &name)
{
    for (const auto &m : DeviceSettings::members())
        if (name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

// Lists the names for the "unknown member" message, leaving out dpi_flag because an edit of it is
// refused.
QStringList memberNames()
{
    QStringList names;
    for (const auto &m : DeviceSettings::members())
        if (qstrcmp(m.name, "dpi_flag") != 0)
            names << QLatin1String(m.name);
    return names;
}

// Accepts decimal, or hexadecimal after "0x" in either case: "0x1F" gives 31, while "010" is
// decimal 10. Empty text, trailing letters and values too large for an int give nullopt.
std::optional<int> number(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    const int value = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                          ? t.mid(2).toInt(&ok, 16)
                          : t.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Maps "dpi1_value" to 0 up to "dpi6_value" to 5; -1 means the member is not a DPI value.
int dpiStage(const QString &member)
{
    for (int stage = 0; stage < 6; ++stage)
        if (member == QStringLiteral("dpi%1_value").arg(stage + 1))
            return stage;
    return -1;
}

} // namespace

DpiLimits DpiLimits::fromInfo(const QJsonObject &info)
{
    DpiLimits limits;
    const auto take = [&info](const char *name, int &target) {
        // A value that is missing, not a number or not whole reads as 0, and the test below then
        // keeps the default. This also keeps `step` above zero, which the modulo in
        // `applySettingsEdits` needs.
        const int v = info.value(QLatin1String(name)).toInt(0);
        if (v > 0)
            target = v;
    };
    take("min", limits.min);
    take("max", limits.max);
    take("dpi_step", limits.step);
    return limits;
}

// `record` is passed by value, so a failure halfway leaves the caller's settings as they were.
// `error` must not be null; it is written on failure and left untouched on success.
std::optional<DeviceSettings> applySettingsEdits(DeviceSettings record,
                                                 const QStringList &assignments,
                                                 const DpiLimits &limits, QString *error)
{
    // These remember which side of the stage/count pair the user set, since that decides which
    // check and message apply after the loop.
    bool indexGiven = false;
    bool countGiven = false;
    for (const QString &assignment : assignments) {
        const qsizetype eq = assignment.indexOf(QLatin1Char('='));
        // Covers both a missing '=' (-1) and an empty name (0). Only the first '=' splits, so a
        // second one ends up in the value and fails as a number.
        if (eq <= 0) {
            *error = QStringLiteral("'%1' is not MEMBER=VALUE (for example dpi1_value=800)")
                         .arg(assignment);
            return std::nullopt;
        }
        const QString name = assignment.left(eq).trimmed();
        const QString text = assignment.mid(eq + 1);
        const DeviceSettings::Member *member = findMember(name);
        if (!member) {
            *error = QStringLiteral("unknown member '%1'; the members are %2")
                         .arg(name, memberNames().join(QStringLiteral(", ")));
            return std::nullopt;
        }
        if (name == QLatin1String("dpi_flag")) {
            *error = QStringLiteral("dpi_flag is the stage count as the mouse reports it and is "
                                    "never written; set dpi_count instead");
            return std::nullopt;
        }
        const auto value = number(text);
        if (!value) {
            *error = QStringLiteral("%1=%2: the value must be a whole number").arg(name, text);
            return std::nullopt;
        }
        if (const int stage = dpiStage(name); stage >= 0) {
            // Steps count from zero, not from `min`: with the defaults 800 passes, while 825 is
            // refused because it is no multiple of 50.
            if (*value < limits.min || *value > limits.max || *value % limits.step != 0) {
                *error = QStringLiteral("%1=%2: a DPI value is %3 to %4 in steps of %5")
                             .arg(name, text)
                             .arg(limits.min)
                             .arg(limits.max)
                             .arg(limits.step);
                return std::nullopt;
            }
        } else if (name == QLatin1String("dpi_index")) {
            // No range check yet, as the permitted range depends on a dpi_count that may come
            // later in the list.
            indexGiven = true;
        } else {
            countGiven = countGiven || name == QLatin1String("dpi_count");
            for (const auto &r : RANGES) {
                if (name == QLatin1String(r.member) && (*value < r.min || *value > r.max)) {
                    *error = QStringLiteral("%1=%2: the value is %3 to %4")
                                 .arg(name, text)
                                 .arg(r.min)
                                 .arg(r.max);
                    return std::nullopt;
                }
            }
        }
        // Writes through the table's pointer to member. When a member is given twice, the later
        // value wins, but both must pass the checks.
        record.*(member->field) = *value;
    }
    // The active stage is checked against the count the record ends with.
    const int count = record.dpi_count.value_or(6);
    // A record without a count is treated as having 6 stages, and one without an index as having
    // stage 0 active.
    const int index = record.dpi_index.value_or(0);
    // With 3 stages, index 3 is refused and the message names 0 to 2. The order of the two
    // assignments does not matter.
    if (indexGiven && (index < 0 || index >= count)) {
        *error = QStringLiteral("dpi_index=%1: with %2 DPI stages the active stage is 0 to %3")
                     .arg(index)
                     .arg(count)
                     .arg(count - 1);
        return std::nullopt;
    }
    // Lowering the count to 2 while stage index 3 is active is refused rather than moving the
    // stage silently. If neither member was given, an existing mismatch in the record does not
    // block other edits.
    if (countGiven && !indexGiven && index >= count) {
        *error = QStringLiteral("dpi_count=%1 leaves the active stage %2 outside; set dpi_index "
                                "as well (0 to %3)")
                     .arg(count)
                     .arg(index)
                     .arg(count - 1);
        return std::nullopt;
    }
    return record;
}

// An empty result means there is no wording for the member, not an error.
QString describeSetting(const QString &member, int value)
{
    static const char *const rates[] = {"125 Hz", "250 Hz", "500 Hz", "1000 Hz"};
    if (member == QLatin1String("report_rate"))
        return value >= 0 && value < 4 ? QLatin1String(rates[value]) : QStringLiteral("unknown");
    if (member == QLatin1String("dpi_index"))
        return QStringLiteral("stage %1 is active").arg(value + 1);
    if (member == QLatin1String("dpi_count"))
        return QStringLiteral("%1 stages in use").arg(value);
    if (dpiStage(member) >= 0)
        return QStringLiteral("DPI");
    if (member == QLatin1String("scroll_flag"))
        return value == 1 ? QStringLiteral("wheel reversed") : QStringLiteral("wheel forward");
    // Zero is a special case meaning no sleep; other values are shown as minutes.
    if (member == QLatin1String("sleep_light"))
        return value == 0 ? QStringLiteral("never sleeps")
                          : QStringLiteral("sleeps after %1 min").arg(value);
    if (member == QLatin1String("wakeup_flag"))
        return value == 1 ? QStringLiteral("wakes by a click or by moving")
                          : QStringLiteral("wakes by a click");
    if (member == QLatin1String("move_light_flag"))
        return value == 1 ? QStringLiteral("backlight off while moving")
                          : QStringLiteral("backlight on while moving");
    if (member == QLatin1String("sensor_flag"))
        return (value & 16) ? QStringLiteral("line correction on")
                            : QStringLiteral("line correction off");
    return {};
}

} // namespace zt::cli
