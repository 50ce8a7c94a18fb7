// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace zt {

/// Keeps the computer from going to sleep while the firmware image goes to the mouse: a sleep
/// in the middle would cut the transfer. Through the login manager's Inhibit call on the
/// system bus where there is one (Linux); through the thread's execution state on Windows;
/// elsewhere, or when the call fails, it does nothing but log. Released on release() and on
/// destruction.
class SleepInhibitor : public QObject
{
    Q_OBJECT
public:
    explicit SleepInhibitor(QObject *parent = nullptr);
    ~SleepInhibitor() override;

    /// Asks the system not to sleep, giving `why`; does not wait for the answer. A second call
    /// while held does nothing.
    void acquire(const QString &why);
    /// Lets the system sleep again (also a request still under way, once it is answered).
    void release();
    /// Whether a request is held or under way.
    bool isHeld() const { return m_held; }
    /// Whether the system confirmed the request.
    bool isGranted() const;

private:
    struct Lock;
    std::shared_ptr<Lock> m_lock;
    bool m_held = false;
};

} // namespace zt
