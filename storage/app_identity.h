// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "zt_version.h"

#include <QCoreApplication>
#include <QString>

namespace zt {

/// How one of the two windowed programs shows itself to the desktop: its names, its desktop
/// entry (the Wayland app id) and its theme icon. The demo has its own, so that the desktop never
/// groups it with the program or shows two tray icons alike.
struct ProgramIdentity
{
    /// Names the per-user instance lock and the per-user data folder.
    QString identifier;
    /// The window's title, the tray icon's title and tooltip.
    QString productName;
    /// The installed desktop entry without ".desktop"; also the Wayland app id.
    QString desktopFileName;
    /// The hicolor theme icon the package installs.
    QString iconName;
    /// Whether the icon carries the demo's mark.
    bool marked = false;
};

/// The program's identity, fixed at build time; it names the per-user data folder that the
/// window and zt460rxctl share.
struct AppIdentity
{
    static inline const QString PRODUCT_NAME = QStringLiteral("ZT460RX Gaming Mouse");
    static inline const QString VERSION = QStringLiteral(ZT_PROGRAM_VERSION);
    /// Names the per-user instance lock and the per-user data folder.
    static inline const QString IDENTIFIER =
        QStringLiteral("com.administrator.ZT460RXGamingMouseQZL");

    /// The demo over the simulated mouse: its own lock and data folder, so that trying it never
    /// touches the configurations stored for the real mouse.
    static inline const QString DEMO_IDENTIFIER = IDENTIFIER + QStringLiteral(".demo");
    static inline const QString DEMO_PRODUCT_NAME =
        QStringLiteral("ZT460RX demo (simulated mouse)");
    /// The name of the installed desktop entry.
    static inline const QString DESKTOP_FILE_NAME = QStringLiteral("zt460rx");
    static inline const QString DEMO_DESKTOP_FILE_NAME = QStringLiteral("zt460rx-demo");

    /// The program over the real mouse.
    static ProgramIdentity program()
    {
        return {IDENTIFIER, PRODUCT_NAME, DESKTOP_FILE_NAME, DESKTOP_FILE_NAME, false};
    }
    /// The program over the simulated mouse.
    static ProgramIdentity demo()
    {
        return {DEMO_IDENTIFIER, DEMO_PRODUCT_NAME, DEMO_DESKTOP_FILE_NAME, DEMO_DESKTOP_FILE_NAME,
                true};
    }

    /// Gives the application its name, version and identifier (the data folder follows it).
    static void apply(QCoreApplication &app, const QString &identifier = IDENTIFIER)
    {
        Q_UNUSED(app);
        QCoreApplication::setApplicationName(identifier);
        QCoreApplication::setApplicationVersion(VERSION);
        QCoreApplication::setOrganizationName(QString());
    }
};

} // namespace zt
