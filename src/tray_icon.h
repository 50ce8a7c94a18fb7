#pragma once

#include <QImage>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QAction;
class QSystemTrayIcon;

namespace zt {

struct CommandResult;

/// The notification-area icon: tooltip, picture and a menu with the one entry "quit", whose
/// label follows the page's language.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    static inline const QString QUIT_ID = QStringLiteral("quit");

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
    /// The program icon's picture; a null (undecodable) one is reported on the standard error
    /// stream and the icon stays without one. Yields whether there is a picture now.
    bool setPicture(const QImage &picture);
    /// Whether the picture was decoded.
    bool hasPicture() const { return m_hasPicture; }

    /// Rebuilds the menu with the Quit label for a language code; the previous menu stays on
    /// failure.
    CommandResult updateTrayLanguage(const QString &lang);

signals:
    /// The entry "quit" was chosen.
    void quitRequested();
    /// A left click on the icon: the window is to be shown and focused.
    void activationRequested();

private:
    QMenu *buildMenu(const QString &label);
    void openMenuAtPointer();

    std::unique_ptr<QSystemTrayIcon> m_icon;
    QPointer<QMenu> m_menu;
    bool m_hasPicture = false;
};

} // namespace zt
