// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/tray_icon.h"

#include "i18n/language_service.h"
#include "src/tray_labels.h"
#include "storage/app_identity.h"
#include "ui/native_bridge.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <cstdio>

#ifdef ZT_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#endif

Q_DECLARE_LOGGING_CATEGORY(lcShell)

namespace zt {

namespace {

/// The program's picture under the name of its theme icon: a StatusNotifier host takes the
/// name (and finds the installed icon), an XEmbed tray paints the picture.
class NamedPictureEngine : public QIconEngine
{
public:
    NamedPictureEngine(QString name, QPixmap picture)
        : m_name(std::move(name)), m_picture(std::move(picture))
    {
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        painter->drawPixmap(rect, m_picture);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return m_picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {m_picture.size()}; }
    QIconEngine *clone() const override { return new NamedPictureEngine(m_name, m_picture); }
    QString iconName() override { return m_name; }
    QString key() const override { return QStringLiteral("zt-named-picture"); }

private:
    QString m_name;
    QPixmap m_picture;
};

QAction *actionWithId(const QMenu *menu, const QString &id)
{
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions()) {
        if (action->data().toString() == id)
            return action;
    }
    return nullptr;
}

} // namespace

TrayIcon::TrayIcon(QObject *parent)
    : QObject(parent), m_hostDrawsMenu(statusNotifierHostPresent()),
      m_productName(AppIdentity::PRODUCT_NAME),
      m_texts(std::make_unique<LanguageService>(nullptr, &m_assets, QString()))
{
    // Qt picks the kind of tray when the icon is made; the host check above asks the same.
    m_icon = std::make_unique<QSystemTrayIcon>();
    m_menu = buildMenu(QString());
    applyToolTip();
    m_icon->setContextMenu(m_menu);

    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                const bool left =
                    reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick;
                // A StatusNotifier host shows the exported menu itself, where it belongs; its
                // activation only brings the window.
                if (m_hostDrawsMenu) {
                    if (left)
                        emit activationRequested();
                    return;
                }
                // The system opened the menu of a right press at its own place already; it moves
                // to where the left press puts it, so that both open alike.
                if (reason == QSystemTrayIcon::Context) {
                    openMenuAtPointer();
                    return;
                }
                // The second press of a quick pair comes as a double click, and a left press it
                // still is: the window shows again when it was closed between the two presses.
                if (!left)
                    return;
                emit activationRequested();
                openMenuAtPointer();
            });
}

TrayIcon::TrayIcon(const QString &picturePath, QObject *parent) : TrayIcon(parent)
{
    setPicture(QImage(picturePath));
}

bool TrayIcon::statusNotifierHostPresent()
{
#ifdef ZT_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(watcher))
        return false;
    QDBusInterface properties(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, bus);
    return properties.property("IsStatusNotifierHostRegistered").toBool();
#else
    return false;
#endif
}

bool TrayIcon::setPicture(const QImage &picture)
{
    if (picture.isNull()) {
        std::fputs("\u26a0\ufe0f 无法加载图标 icons/favicon.png\n", stderr);
        std::fflush(stderr);
        return m_hasPicture;
    }
    m_picture = picture;
    m_hasPicture = true;
    applyIcon();
    return true;
}

void TrayIcon::setIdentity(const ProgramIdentity &identity)
{
    m_productName = identity.productName;
    applyToolTip();
    m_iconName = identity.iconName;
    applyIcon();
}

void TrayIcon::applyIcon()
{
    if (!m_hasPicture)
        return;
    const QPixmap picture = QPixmap::fromImage(m_picture);
    if (m_iconName.isEmpty())
        m_icon->setIcon(QIcon(picture));
    else
        m_icon->setIcon(QIcon(new NamedPictureEngine(m_iconName, picture)));
}

TrayIcon::~TrayIcon()
{
    m_icon->hide();
    delete m_menu.data();
}

bool TrayIcon::isAvailable() const
{
    if (m_hostDrawsMenu)
        return true;
    // The XEmbed tray exists on X11 only; asking Qt for it elsewhere (Wayland) makes it connect
    // to a signal that the platform lacks, with a warning on every start.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::show()
{
    if (isAvailable())
        m_icon->show();
}

QAction *TrayIcon::quitAction() const
{
    return actionWithId(m_menu, QUIT_ID);
}

QAction *TrayIcon::showAction() const
{
    return actionWithId(m_menu, SHOW_ID);
}

QAction *TrayIcon::autostartAction() const
{
    return actionWithId(m_menu, AUTOSTART_ID);
}

void TrayIcon::setAutostart(bool offered, bool enabled)
{
    if (offered == m_autostartOffered && enabled == m_autostartEnabled)
        return;
    m_autostartOffered = offered;
    m_autostartEnabled = enabled;
    replaceMenu(buildMenu(m_lang));
}

QAction *TrayIcon::followAction() const
{
    return actionWithId(m_menu, FOLLOW_ID);
}

QAction *TrayIcon::profileInUseAction() const
{
    return actionWithId(m_menu, PROFILE_ID);
}

void TrayIcon::setFollow(bool enabled, const QString &unavailableKey)
{
    if (m_followOffered && enabled == m_followEnabled && unavailableKey == m_followUnavailable)
        return;
    m_followOffered = true;
    m_followEnabled = enabled;
    m_followUnavailable = unavailableKey;
    replaceMenu(buildMenu(m_lang));
}

void TrayIcon::setProfileInUse(const QString &name)
{
    if (name == m_profileInUse)
        return;
    m_profileInUse = name;
    replaceMenu(buildMenu(m_lang));
    applyToolTip();
}

QString TrayIcon::profileInUseText() const
{
    return m_texts->t(QStringLiteral("trayProfileInUse"),
                      {{QStringLiteral("name"), m_texts->display(m_profileInUse)}});
}

void TrayIcon::applyToolTip()
{
    m_icon->setToolTip(m_profileInUse.isEmpty()
                           ? m_productName
                           : m_productName + QLatin1Char('\n') + profileInUseText());
}

QList<QAction *> TrayIcon::deviceActions() const
{
    QList<QAction *> found;
    if (m_menu) {
        for (QAction *action : m_menu->actions())
            if (action->data().toString() == DEVICE_ID)
                found.append(action);
    }
    return found;
}

void TrayIcon::setDevices(const QStringList &productNames)
{
    if (productNames == m_devices)
        return;
    m_devices = productNames;
    replaceMenu(buildMenu(m_lang));
}

QMenu *TrayIcon::buildMenu(const QString &lang)
{
    auto *menu = new QMenu;
    // The reason why following is off shows on its entry.
    menu->setToolTipsVisible(true);
    m_texts->setLanguage(lang);
    auto *show = menu->addAction(trayShowLabel(lang));
    show->setObjectName(SHOW_ID);
    show->setData(SHOW_ID);
    connect(show, &QAction::triggered, this, &TrayIcon::activationRequested);
    if (!m_profileInUse.isEmpty() || m_followOffered)
        menu->addSeparator();
    if (!m_profileInUse.isEmpty()) {
        auto *inUse = menu->addAction(profileInUseText());
        inUse->setData(PROFILE_ID);
        inUse->setEnabled(false); // it tells; choosing it does nothing
    }
    if (m_followOffered) {
        auto *follow = menu->addAction(m_texts->t(QStringLiteral("trayFollowApplications")));
        follow->setData(FOLLOW_ID);
        follow->setCheckable(true);
        follow->setChecked(m_followEnabled && m_followUnavailable.isEmpty());
        follow->setEnabled(m_followUnavailable.isEmpty());
        if (!m_followUnavailable.isEmpty())
            follow->setToolTip(m_texts->t(m_followUnavailable));
        connect(follow, &QAction::triggered, this, &TrayIcon::followToggled);
    }
    if (!m_devices.isEmpty()) {
        menu->addSeparator();
        for (const QString &name : std::as_const(m_devices)) {
            auto *device = menu->addAction(name);
            device->setData(DEVICE_ID);
            connect(device, &QAction::triggered, this,
                    [this, name] { emit deviceRequested(name); });
        }
    }
    menu->addSeparator();
    if (m_autostartOffered) {
        auto *autostart = menu->addAction(trayAutostartLabel(lang));
        autostart->setData(AUTOSTART_ID);
        autostart->setCheckable(true);
        autostart->setChecked(m_autostartEnabled);
        connect(autostart, &QAction::triggered, this, &TrayIcon::autostartToggled);
    }
    auto *quit = menu->addAction(trayQuitLabel(lang));
    quit->setObjectName(QUIT_ID);
    quit->setData(QUIT_ID);
    quit->setEnabled(true);
    // The id decides, not the label, so that every rebuilt menu keeps working.
    connect(quit, &QAction::triggered, this, [this, quit] {
        if (quit->data().toString() == QUIT_ID)
            emit quitRequested();
    });
    return menu;
}

void TrayIcon::replaceMenu(QMenu *next)
{
    QMenu *previous = m_menu;
    m_icon->setContextMenu(next);
    m_menu = next;
    if (previous) {
        previous->hide();
        previous->deleteLater();
    }
}

void TrayIcon::openMenuAtPointer()
{
    if (!m_menu)
        return;
    // Above the pointer, as the system's own tray menus open.
    const QPoint pointer = QCursor::pos();
    QPoint at = pointer - QPoint(0, m_menu->sizeHint().height());
    // A tray along the top edge leaves no room above: the menu would be pushed down over the
    // icon, so it opens below the icon instead.
    const QScreen *screen = QGuiApplication::screenAt(pointer);
    if (screen && at.y() < screen->geometry().top()) {
        const QRect icon = m_icon->geometry();
        at.setY(icon.contains(pointer) ? icon.bottom() + 1 : pointer.y());
    }
    m_menu->popup(at);
}

CommandResult TrayIcon::updateTrayLanguage(const QString &lang)
{
    QMenu *next = buildMenu(lang);
    QAction *quit = actionWithId(next, QUIT_ID);
    if (!quit) {
        delete next;
        return {QJsonValue(), QStringLiteral("cannot build the tray menu")};
    }
    m_lang = lang;
    replaceMenu(next);
    applyToolTip();
    // Tells a test from outside the process what the menu offers, which no window property does.
    qCDebug(lcShell).noquote() << "tray menu: quit entry reads" << quit->text();
    return {};
}

} // namespace zt
