// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <coroutine>
#include <optional>
#include <qcoro/qcorotask.h>

namespace zt {

/// How a waitForSignal ended.
enum class SignalWaitEnd
{
    Signalled,
    TimedOut,
    SenderGone, ///< the sender was destroyed before it emitted the signal
};

namespace detail {

/// Suspends a coroutine until wake(), then resumes it from the event loop.
class Wakeup
{
public:
    /// The awaiter of wait(); suspends unless wake() came first.
    struct Awaiter
    {
        Wakeup *wakeup;
        bool await_ready() const noexcept { return wakeup->m_woken; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { wakeup->m_handle = handle; }
        void await_resume() const noexcept {}
    };

    /// What the coroutine awaits; the Wakeup must outlive the wait (a local of its frame).
    Awaiter wait() { return Awaiter{this}; }

    /// Queues the resumption (once); dropped if the frame that holds this goes first.
    void wake()
    {
        if (m_woken)
            return;
        m_woken = true;
        if (m_handle)
            QMetaObject::invokeMethod(
                &m_context, [handle = m_handle] { handle.resume(); }, Qt::QueuedConnection);
    }

private:
    QObject m_context;
    std::coroutine_handle<> m_handle;
    bool m_woken = false;
};

} // namespace detail

/// Waits for `signal` of `sender`, at most `timeout` (none when negative). A bare
/// qCoro(sender, signal, timeout) connects its time-out and its resumption through the sender,
/// so a sender destroyed meanwhile leaves the awaiting coroutine suspended for ever, its frame
/// lost. Here the connections end at objects of this coroutine's own frame: the wait is also
/// woken by the sender's destruction, and always from the event loop, never inside the
/// sender's signal or destructor, so that what resumes finds the sender gone.
template <typename T, typename Signal>
QCoro::Task<SignalWaitEnd>
waitForSignal(T *sender, Signal signal,
              std::chrono::milliseconds timeout = std::chrono::milliseconds(-1))
{
    if (!sender)
        co_return SignalWaitEnd::SenderGone;
    detail::Wakeup wakeup;
    QTimer timer;
    timer.setSingleShot(true);
    std::optional<SignalWaitEnd> end;
    // The first cause wins.
    auto endWith = [&end, &wakeup](SignalWaitEnd why) {
        if (!end)
            end = why;
        wakeup.wake();
    };
    QObject::connect(&timer, &QTimer::timeout, &timer,
                     [&endWith] { endWith(SignalWaitEnd::TimedOut); });
    QObject::connect(sender, signal, &timer, [&endWith] { endWith(SignalWaitEnd::Signalled); });
    QObject::connect(sender, &QObject::destroyed, &timer,
                     [&endWith] { endWith(SignalWaitEnd::SenderGone); });
    if (timeout.count() >= 0)
        timer.start(timeout);
    auto woken = wakeup.wait();
    co_await woken;
    co_return end.value_or(SignalWaitEnd::TimedOut);
}

} // namespace zt
