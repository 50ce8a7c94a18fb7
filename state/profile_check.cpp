// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/profile_check.h"

#include "buttons/button_table.h"
#include "buttons/macro.h"
#include "device/hid_discovery.h"
#include "i18n/language_service.h"
#include "protocol/product_table.h"
#include "protocol/settings_edit.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>

namespace zt {

namespace {

// What the mouse's 16-bit DPI fields hold (protocol/device_settings' validateDpiValue).
constexpr int MouseDpiMin = 50;
constexpr int MouseDpiMax = 50000;
// The range used for a settings member for which settingRange knows none.
constexpr SettingRange ByteRange{0, 255};

// The values of type that buttonTableError accepts; a kind missing here makes every table that
// uses it fail.
constexpr std::array<int, 8> ActionKinds{
    ButtonActionType::None,          ButtonActionType::Keyboard, ButtonActionType::MouseButton,
    ButtonActionType::MouseFunction, ButtonActionType::Media,    ButtonActionType::Macro,
    ButtonActionType::Dpi,           ButtonActionType::Empty};

/// The product a device or file names: the entry whose id it contains; a receiver's name is
/// the receiver of the one product. Nothing for the name of another mouse.
std::optional<ProductEntry> productNamedBy(const QString &name)
{
    // The id may stand anywhere in the name, and the first entry of the table that fits wins.
    for (const auto &entry : productTable())
        if (name.contains(entry.id))
            return entry;
    if (HidDiscovery::normalizeProductName(name) == QLatin1String("USB DONGLE"))
        return defaultProduct();
    return std::nullopt;
}

QString translated(const LanguageService *language, const QString &key)
{
    return language ? language->t(key) : key;
}

// Only a value outside 50 to 50000 is an error. One inside that range which the product's limits
// do not allow adds a warning, if the caller takes warnings, and still returns an empty text: 49
// is refused, while an unusual 12000 is kept.
QString dpiError(const QString &name, int value, const DpiLimits &limits, QStringList *warnings)
{
    if (value < MouseDpiMin || value > MouseDpiMax)
        return QStringLiteral("defaultConfig.%1: %2 is outside the %3 to %4 the mouse holds")
            .arg(name)
            .arg(value)
            .arg(MouseDpiMin)
            .arg(MouseDpiMax);
    if (!limits.allows(value) && warnings)
        warnings->append(QStringLiteral("defaultConfig.%1: %2 is kept, though this mouse's DPI "
                                        "panel sets %3 to %4 in steps of %5")
                             .arg(name)
                             .arg(value)
                             .arg(limits.min)
                             .arg(limits.max)
                             .arg(limits.step));
    return {};
}

} // namespace

QString deviceModelError(const QString &deviceModel, const QString &deviceName)
{
    // Equal names fit without a look at the product table, so files of a mouse that the table does
    // not know still load on the same mouse.
    if (deviceName.isEmpty() || deviceModel == deviceName)
        return {};
    const auto fileProduct = productNamedBy(deviceModel);
    const auto openProduct = productNamedBy(deviceName);
    // Both names must lead to a product; two unknown names are not taken for the same one.
    if (fileProduct && openProduct && *fileProduct == *openProduct)
        return {};
    // The model comes from the file, so its length in the message is limited. Passing both texts
    // to one arg call fills them in a single pass, so a "%2" inside the model is not replaced.
    return QStringLiteral("deviceModel: made for \"%1\", not for this %2")
        .arg(deviceModel.left(40), openProduct ? openProduct->displayName : deviceName);
}

QString settingsRecordError(const DeviceSettings &settings, const DpiLimits &limits,
                            QStringList *warnings)
{
    // The stage count bounds the stage index, so a count out of range is named itself, not
    // through the index it would refuse.
    if (settings.dpi_count) {
        const QString name = QStringLiteral("dpi_count");
        // The count itself is checked with all 6 stages allowed, as its own value must not narrow
        // its range.
        const SettingRange range = settingRange(name, limits, 6).value_or(ByteRange);
        if (!range.contains(*settings.dpi_count))
            return QStringLiteral("defaultConfig.%1: %2 is outside %3 to %4")
                .arg(name)
                .arg(*settings.dpi_count)
                .arg(range.min)
                .arg(range.max);
    }
    // A record without a count is checked as if it had 6 stages. The clamp keeps the number passed
    // on within 1 to 6 even where the range above is wider, so a count of 0 under ByteRange
    // becomes 1.
    const int count = std::clamp(settings.dpi_count.value_or(6), 1, 6);
    for (const auto &m : DeviceSettings::members()) {
        const auto value = settings.*m.field;
        // A member that the record does not carry is no fault.
        if (!value)
            continue;
        const QString name = QLatin1String(m.name);
        // Stage values have a check of their own because a DPI such as 800 would fail the byte
        // range used as the fallback.
        if (dpiStageOfMember(name) >= 0) {
            if (QString error = dpiError(name, *value, limits, warnings); !error.isEmpty())
                return error;
            continue;
        }
        const SettingRange range = settingRange(name, limits, count).value_or(ByteRange);
        if (!range.contains(*value))
            return QStringLiteral("defaultConfig.%1: %2 is outside %3 to %4")
                .arg(name)
                .arg(*value)
                .arg(range.min)
                .arg(range.max);
    }
    return {};
}

// Goes through the slots in order and returns the first fault. The number of records is not
// checked here but when the table is read.
QString buttonTableError(const ButtonTable &table, const LanguageService *language)
{
    for (qsizetype i = 0; i < table.size(); ++i) {
        const ButtonActionRecord &r = table.at(i);
        const QString at = QStringLiteral("mouseKeys[%1]").arg(i);
        // The record's place in the list decides its slot, and both numbers in it must agree with
        // that place.
        if (r.index != i || r.keyValue != i)
            return QStringLiteral("%1: index and keyValue are %2 and %3, not the slot %4")
                .arg(at)
                .arg(r.index)
                .arg(r.keyValue)
                .arg(i);
        if (std::find(ActionKinds.begin(), ActionKinds.end(), r.type) == ActionKinds.end())
            return QStringLiteral("%1.type: %2 is no action kind of the mouse").arg(at).arg(r.type);
        // For a macro action code1 is the macro's number, counted from 0, so MaxCount itself is
        // already out of range.
        if (r.type == ButtonActionType::Macro && r.code1 >= Macro::MaxCount)
            return QStringLiteral("%1.code1: macro %2 does not exist; the mouse has macros 0 to %3")
                .arg(at)
                .arg(r.code1)
                .arg(Macro::MaxCount - 1);
        // A slot with a refusal text may still appear in the table, but only with its factory
        // action.
        const QString refusal = ButtonSlots::reassignRefusal(int(i));
        if (!refusal.isEmpty() && !ButtonSlots::isFactoryAction(int(i), r.action()))
            return QStringLiteral("%1: %2").arg(at, translated(language, refusal));
    }
    return {};
}

ImportCheck checkImportedProfile(const Profile &profile, const QString &deviceModel,
                                 const ImportRules &rules)
{
    ImportCheck check;
    check.error = deviceModelError(deviceModel, rules.deviceName);
    // Each check runs only when the ones before it passed, so error holds a single fault, with the
    // model's first.
    if (check.error.isEmpty())
        check.error = buttonTableError(profile.mouseKeys, rules.language);
    if (check.error.isEmpty())
        check.error = settingsRecordError(profile.defaultConfig, rules.dpiLimits, &check.warnings);
    return check;
}

QString cutAtCharacter(const QString &text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return text;
    // The last boundary of a whole character (an emoji with its modifiers is one) that fits.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // With "ab" and a two-unit emoji cut to 3, the position falls inside the emoji and goes back
    // to 2, which leaves "ab". A negative maxLength counts as 0.
    finder.setPosition(int(std::max<qsizetype>(0, maxLength)));
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    // The finder reports -1 when it has no boundary to stand on; that gives an empty text.
    return text.left(std::max(0, int(finder.position())));
}

// A free base is returned uncut, so its length has to be checked before the call, as importProfile
// does.
QString freeImportName(const QString &base, const QStringList &taken, int maxLength)
{
    if (!taken.contains(base))
        return base;
    // The loop ends because every n gives a different name and taken is finite.
    for (int n = 1;; ++n) {
        const QString suffix = QStringLiteral("(%1)").arg(n);
        // The suffix takes its room from the base: with maxLength 10 and "Gaming set" taken, the
        // base is cut to 7 units and the name becomes "Gaming (1)".
        const QString name = cutAtCharacter(base, maxLength - suffix.size()) + suffix;
        if (!taken.contains(name))
            return name;
    }
}

} // namespace zt
