// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/dpi_limits.h"
#include "state/profile.h"

#include <QString>
#include <QStringList>

namespace zt {

class LanguageService;

/// What an imported configuration is checked against: the open device and its product.
struct ImportRules
{
    /// The open device's name; empty when no device is open, and then the file's model is not
    /// compared.
    QString deviceName;
    /// The product's DPI limits (its dpiConfig).
    DpiLimits dpiLimits;
    /// Translates the message keys of the rules; without it the keys are shown.
    const LanguageService *language = nullptr;
};

/// The verdict on an imported configuration: refused with `error` (which names the member, as
/// in "defaultConfig.dpi1_value: ..."), or taken, perhaps with `warnings` about values that
/// the mouse holds but the product's panels would not set.
struct ImportCheck
{
    QString error;
    QStringList warnings;

    bool ok() const { return error.isEmpty(); }
};

/// Whether a configuration file made for `deviceModel` fits the device `deviceName`: the same
/// name, or names of the same product (a receiver's "USB DONGLE" is the product's receiver).
/// Empty when it fits, else the reason.
QString deviceModelError(const QString &deviceModel, const QString &deviceName);

/// Checks a settings record against the ranges of its members (protocol/settings_edit) and
/// the DPI values against what the mouse holds (50 to 50000); a DPI value outside the
/// product's limits or off its step is taken with a warning, as the mouse's own records may
/// hold one (the on-board set's 12000). Empty when taken, else the first fault.
QString settingsRecordError(const DeviceSettings &settings, const DpiLimits &limits,
                            QStringList *warnings);

/// Checks a button table: ten records in slot order, known action kinds, a macro number the
/// mouse has, and the left button's action kept (ButtonSlots::reassignRefusal). Empty when
/// taken, else the first fault.
QString buttonTableError(const ButtonTable &table, const LanguageService *language = nullptr);

/// Checks an imported configuration made for `deviceModel` against `rules` (model, settings,
/// buttons). The name is checked by the configuration list, which knows the names taken.
ImportCheck checkImportedProfile(const Profile &profile, const QString &deviceModel,
                                 const ImportRules &rules);

/// The name an imported configuration named `base` gets beside `taken`: `base` itself, or the
/// first free base + "(n)", n counting from 1; the base is cut so that the name keeps at most
/// `maxLength` characters.
QString freeImportName(const QString &base, const QStringList &taken, int maxLength);
/// `text` cut to at most `maxLength` UTF-16 units at the end of a whole character, so that no
/// emoji is split (no lone surrogate, no modifier without its character).
QString cutAtCharacter(const QString &text, qsizetype maxLength);

} // namespace zt
