// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "focus/foreground_application.h"

#include <QCborMap>
#include <QCborValue>
#include <QString>
#include <optional>

namespace zt {

/// An application linked to a configuration: when it comes to the front, the window switches
/// the mouse to that configuration. Stored in the configuration it links to, so it keeps its
/// configuration by identity and goes with it.
struct LinkedApplication
{
    /// The longest application text taken.
    static constexpr int MaxLength = 4096;

    /// An executable's full path, matched exactly; or a name, matched without regard to case
    /// against the executable's file name (with or without ".exe"), the window's class and
    /// instance, and a Wayland application id.
    QString application;
    /// Members of other programs' versions, kept as they came.
    QCborMap extra;

    /// Whether `application` names a path (it holds a folder separator).
    bool isPath() const { return isPathText(application); }
    static bool isPathText(const QString &text);
    /// What the lists show: the file name of a path, the name itself otherwise.
    QString displayName() const;
    /// Whether `front` is this application.
    bool matches(const ForegroundApplication &front) const;
    /// Whether `text` names this application: the same path, or the same name without regard
    /// to case.
    bool sameAs(const QString &text) const;

    /// `text` as a rule takes it (trimmed), or nothing and the reason, in English (`error`)
    /// and as a message key (`reasonKey`): empty ("applicationUnnamed"), too long
    /// ("applicationTooLong"), holding control characters ("applicationControlCharacters"), or
    /// a path that is not absolute ("applicationPathNotAbsolute").
    static std::optional<QString> accepted(const QString &text, QString *error = nullptr,
                                           QString *reasonKey = nullptr);

    QCborMap toOrdered() const;
    /// Reads a stored rule; nothing for a value that is no object or holds no usable
    /// application text.
    static std::optional<LinkedApplication> fromOrdered(const QCborValue &value);

    friend bool operator==(const LinkedApplication &, const LinkedApplication &) = default;
};

} // namespace zt
