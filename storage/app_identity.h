#pragma once

#include "zt_version.h"

#include <QCoreApplication>
#include <QString>

namespace zt {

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
    /// The name of the installed desktop entry.
    static inline const QString DESKTOP_FILE_NAME = QStringLiteral("zt460rx");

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
