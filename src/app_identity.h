#pragma once

#include <QCoreApplication>
#include <QString>

namespace zt {

/// The program's identity, fixed at build time.
struct AppIdentity
{
    static inline const QString PRODUCT_NAME = QStringLiteral("ZT460RX Gaming Mouse");
    static inline const QString VERSION = QStringLiteral("1.3.5");
    /// Names the per-user instance lock and the per-user data folder.
    static inline const QString IDENTIFIER =
        QStringLiteral("com.administrator.ZT460RXGamingMouseQZL");

    /// Gives the application its name, version and identifier (the data folder follows it).
    static void apply(QCoreApplication &app)
    {
        Q_UNUSED(app);
        QCoreApplication::setApplicationName(IDENTIFIER);
        QCoreApplication::setApplicationVersion(VERSION);
        QCoreApplication::setOrganizationName(QString());
    }
};

} // namespace zt
