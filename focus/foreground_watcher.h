// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "focus/foreground_application.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <memory>

namespace zt {

/// An application with a window now, as the window's list of running applications shows it.
struct RunningApplication
{
    ForegroundApplication application;
    /// The window's title, for telling windows of one executable apart.
    QString title;
    /// The window's icon where the desktop gives one; null otherwise.
    QImage icon;
};

/// Tells which application comes to the front of the desktop. One implementation per
/// platform; where the desktop does not tell (a Wayland compositor without a window list
/// protocol), the watcher is unavailable and says why, and never reports.
class ForegroundWatcher : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// The watcher for the desktop this program runs on.
    static std::unique_ptr<ForegroundWatcher> create(QObject *parent = nullptr);

    /// Whether the desktop tells this watcher which application is in front.
    virtual bool isAvailable() const = 0;
    /// Why not, as a message key of the program's tables; empty while available.
    virtual QString unavailableKey() const = 0;
    /// The application in front now; empty when none or unknown.
    virtual ForegroundApplication current() const = 0;
    /// The applications with a window now, one entry per executable.
    virtual QList<RunningApplication> runningApplications() const = 0;

signals:
    /// Another application came to the front (also when the front goes to no window: empty).
    void foregroundChanged(const zt::ForegroundApplication &front);
};

/// The watcher of a desktop that does not tell which application is in front.
class UnavailableWatcher : public ForegroundWatcher
{
    Q_OBJECT
public:
    explicit UnavailableWatcher(QString key, QObject *parent = nullptr)
        : ForegroundWatcher(parent), m_key(std::move(key))
    {
    }
    bool isAvailable() const override { return false; }
    QString unavailableKey() const override { return m_key; }
    ForegroundApplication current() const override { return {}; }
    QList<RunningApplication> runningApplications() const override { return {}; }

private:
    QString m_key;
};

} // namespace zt

Q_DECLARE_METATYPE(zt::ForegroundApplication)
