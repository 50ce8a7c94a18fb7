#include "src/tray_icon.h"

#include "src/tray_labels.h"
#include "storage/app_identity.h"
#include "ui/native_bridge.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <cstdio>

Q_DECLARE_LOGGING_CATEGORY(lcShell)

namespace zt {

TrayIcon::TrayIcon(QObject *parent) : QObject(parent), m_icon(std::make_unique<QSystemTrayIcon>())
{
    m_menu = buildMenu(trayQuitLabel(QString()));
    m_icon->setToolTip(AppIdentity::PRODUCT_NAME);
    m_icon->setContextMenu(m_menu);

    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // The system opened the menu of a right press at its own place already; it moves
                // to where the left press puts it, so that both open alike.
                if (reason == QSystemTrayIcon::Context) {
                    openMenuAtPointer();
                    return;
                }
                // The second press of a quick pair comes as a double click, and a left press it
                // still is: the window shows again when it was closed between the two presses.
                if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick)
                    return;
                emit activationRequested();
                openMenuAtPointer();
            });
}

TrayIcon::TrayIcon(const QString &picturePath, QObject *parent) : TrayIcon(parent)
{
    setPicture(QImage(picturePath));
}

bool TrayIcon::setPicture(const QImage &picture)
{
    if (picture.isNull()) {
        std::fputs("\u26a0\ufe0f 无法加载图标 icons/favicon.png\n", stderr);
        std::fflush(stderr);
        return m_hasPicture;
    }
    m_icon->setIcon(QIcon(QPixmap::fromImage(picture)));
    m_hasPicture = true;
    return true;
}

TrayIcon::~TrayIcon()
{
    m_icon->hide();
    delete m_menu.data();
}

void TrayIcon::show()
{
    m_icon->show();
}

QAction *TrayIcon::quitAction() const
{
    if (!m_menu)
        return nullptr;
    for (QAction *action : m_menu->actions()) {
        if (action->data().toString() == QUIT_ID)
            return action;
    }
    return nullptr;
}

QMenu *TrayIcon::buildMenu(const QString &label)
{
    auto *menu = new QMenu;
    auto *quit = menu->addAction(label);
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
    QMenu *next = buildMenu(trayQuitLabel(lang));
    if (!next || !next->actions().value(0))
        return {QJsonValue(), QStringLiteral("cannot build the tray menu")};
    QMenu *previous = m_menu;
    m_icon->setContextMenu(next);
    m_menu = next;
    // Tells a test from outside the process what the menu offers, which no window property does.
    qCDebug(lcShell).noquote() << "tray menu: quit entry reads" << next->actions().value(0)->text();
    if (previous) {
        previous->hide();
        previous->deleteLater();
    }
    return {};
}

} // namespace zt
