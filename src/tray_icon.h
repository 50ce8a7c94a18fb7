// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/asset_store.h"
#include "storage/app_identity.h"

#include <QImage>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QAction;
class QSystemTrayIcon;

namespace zt {

class LanguageService;
struct CommandResult;

/// The notification-area icon: tooltip, picture, theme icon name and the menu (Show, the
/// configuration in use, Follow applications, the mice found, Start with the session, Quit),
/// whose labels follow the page's language.
///
/// A tray host of the XEmbed kind hands the program its clicks: a left click shows the window
/// and opens the menu at the pointer, a right click opens it there too. A StatusNotifier host
/// draws the menu itself, at its own place, from the exported menu: there, activating the
/// icon only shows or raises the window.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    static inline const QString QUIT_ID = QStringLiteral("quit");
    static inline const QString SHOW_ID = QStringLiteral("show");
    static inline const QString DEVICE_ID = QStringLiteral("device");
    static inline const QString AUTOSTART_ID = QStringLiteral("autostart");
    static inline const QString FOLLOW_ID = QStringLiteral("follow");
    static inline const QString PROFILE_ID = QStringLiteral("profileInUse");

    /// An icon whose picture follows with `setPicture`.
    explicit TrayIcon(QObject *parent = nullptr);
    /// `picturePath` is the compiled-in program icon, decoded now (see `setPicture`).
    explicit TrayIcon(const QString &picturePath, QObject *parent = nullptr);
    ~TrayIcon() override;

    /// Shows the icon in the notification area (where the system has one).
    void show();

    QSystemTrayIcon *icon() const { return m_icon.get(); }
    QMenu *menu() const { return m_menu; }
    /// The menu's entry with the id "quit".
    QAction *quitAction() const;
    /// The menu's entry with the id "show".
    QAction *showAction() const;
    /// The menu's checkable entry "Start with the session", while it is offered.
    QAction *autostartAction() const;
    /// The menu's checkable entry "Follow applications", once setFollow offered it.
    QAction *followAction() const;
    /// The menu's entry that names the configuration in use, while there is one.
    QAction *profileInUseAction() const;
    /// The menu's entries of the mice found, in the order given to `setDevices`.
    QList<QAction *> deviceActions() const;
    /// The program icon's picture; a null (undecodable) one is reported on the standard error
    /// stream and the icon stays without one. Yields whether there is a picture now.
    bool setPicture(const QImage &picture);
    /// Whether the picture was decoded.
    bool hasPicture() const { return m_hasPicture; }
    /// The names and the theme icon the desktop shows for the icon.
    void setIdentity(const ProgramIdentity &identity);
    /// The product names of the mice found, one menu entry each.
    void setDevices(const QStringList &productNames);
    /// Offers "Start with the session" in the menu, checked as the session does it now.
    void setAutostart(bool offered, bool enabled);
    /// Offers "Follow applications", checked as `enabled`; with an `unavailableKey` (a message key:
    /// the desktop does not tell which application is in front) it is disabled and says why.
    void setFollow(bool enabled, const QString &unavailableKey = {});
    /// The stored name of the followed mouse's configuration in use (a message key is shown
    /// translated), in the tooltip and the menu; empty shows none.
    void setProfileInUse(const QString &name);
    /// Whether the desktop shows the icon: a StatusNotifier host, or an XEmbed tray on X11.
    bool isAvailable() const;
    /// Whether the desktop's tray host draws the menu itself (a StatusNotifier host).
    bool hostDrawsMenu() const { return m_hostDrawsMenu; }

    /// Rebuilds the menu with the labels for a language code; the previous menu stays on
    /// failure.
    CommandResult updateTrayLanguage(const QString &lang);

    /// Whether a StatusNotifier host serves the session bus now (Qt then exports the icon there).
    static bool statusNotifierHostPresent();

signals:
    /// The entry "quit" was chosen.
    void quitRequested();
    /// A left click on the icon, or the entry "show": the window is to be shown and focused.
    void activationRequested();
    /// A mouse's entry was chosen: its device page is to be shown.
    void deviceRequested(const QString &productName);
    /// "Start with the session" was switched on or off.
    void autostartToggled(bool enabled);
    /// "Follow applications" was switched on or off.
    void followToggled(bool enabled);

private:
    QMenu *buildMenu(const QString &lang);
    void replaceMenu(QMenu *next);
    void openMenuAtPointer();
    void applyIcon();
    void applyToolTip();
    QString profileInUseText() const;

    std::unique_ptr<QSystemTrayIcon> m_icon;
    QPointer<QMenu> m_menu;
    QString m_lang;
    QStringList m_devices;
    QImage m_picture;
    QString m_iconName;
    bool m_hasPicture = false;
    bool m_autostartOffered = false;
    bool m_autostartEnabled = false;
    bool m_hostDrawsMenu = false;
    QString m_productName;
    bool m_followOffered = false;
    bool m_followEnabled = false;
    QString m_followUnavailable;
    QString m_profileInUse;
    AssetStore m_assets;
    /// The program's texts in the menu's language; it stores no choice.
    std::unique_ptr<LanguageService> m_texts;
};

} // namespace zt
