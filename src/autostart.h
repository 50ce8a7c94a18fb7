// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "storage/app_identity.h"

#include <QString>

namespace zt {

/// "Start with the session": the program starts hidden in the notification area when the user
/// logs in. On Linux and other free desktops an entry in the user's autostart folder
/// (~/.config/autostart), on Windows the user's Run key, on macOS a launch agent.
class Autostart
{
public:
    /// `folder` holds the entry (tests give their own); empty means the system's place.
    explicit Autostart(ProgramIdentity identity, QString executable, QString folder = {});

    /// Whether the session starts the program.
    bool isEnabled() const;
    /// Writes or removes the entry; yields the reason on failure, empty on success.
    QString setEnabled(bool enabled);
    /// Where the entry lives (a file, or the registry value's name on Windows).
    QString entryPath() const { return m_path; }
    /// The desktop entry the session reads (the free desktops' format).
    QString desktopEntry() const;

private:
    ProgramIdentity m_identity;
    QString m_executable;
    QString m_path;
};

} // namespace zt
