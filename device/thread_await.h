// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace zt::detail {

/// Resumes a coroutine on the application's (GUI) thread from any thread.
inline void resumeOnGuiThread(std::coroutine_handle<> handle)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
}

/// Awaitable that runs `job` through `post` (a worker thread) and resumes the awaiting
/// coroutine on the GUI thread with the job's result, so the GUI thread never blocks on it.
template <typename T> class OffThread
{
public:
    using Poster = std::function<void(std::function<void()>)>;

    OffThread(Poster post, std::function<T()> job) : m_post(std::move(post)), m_job(std::move(job))
    {
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // Posted only once suspended, so the resumption can never overtake the suspension.
        m_post([job = std::move(m_job), result = m_result, handle]() mutable {
            *result = job();
            resumeOnGuiThread(handle);
        });
    }
    T await_resume() { return std::move(**m_result); }

private:
    Poster m_post;
    std::function<T()> m_job;
    std::shared_ptr<std::optional<T>> m_result = std::make_shared<std::optional<T>>();
};

/// Posts a job to a thread of its own.
inline void postToNewThread(std::function<void()> job)
{
    std::thread(std::move(job)).detach();
}

} // namespace zt::detail
