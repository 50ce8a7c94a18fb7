// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/fuzz_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace zt::fuzz {

void fail(const QString &what)
{
    std::fprintf(stderr, "fuzz property broken: %s\n", qPrintable(what));
    std::fflush(stderr);
    std::abort();
}

void ensureApplication()
{
    // Static because QCoreApplication keeps a reference to argc and uses argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "zt_fuzz";
    static char *argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The log lines of millions of inputs would drown libFuzzer's own output.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    static QCoreApplication app(argc, argv);
}

QString scratchFile(const QString &name)
{
    // In memory where the system has it: the store syncs every write, which on a disk would
    // cost more than the rest of an input.
    static const QString base = QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/zt_fuzz_XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/zt_fuzz_XXXXXX");
    // The folder goes away in the static destructor, which abort() skips: a run ended by fail()
    // leaves it behind.
    static QTemporaryDir dir(base);
    return dir.filePath(name);
}

bool driveEventLoop(const bool &done, std::chrono::milliseconds limit)
{
    bool expired = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&expired] { expired = true; });
    // The timer also wakes WaitForMoreEvents; without it a wait with no further events would block
    // for good.
    deadline.start(limit);
    while (!done && !expired)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done;
}

void settleEventLoop()
{
    // processEvents() alone leaves deferred deletions queued when no event loop is running, so
    // they are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Takes the objects whose deleteLater() was called while processEvents() ran.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void awaitBounded(QCoro::Task<> task, std::chrono::milliseconds limit, const char *what)
{
    bool done = false;
    auto waiter = [](QCoro::Task<> t, bool *flag) -> QCoro::Task<> {
        co_await t;
        *flag = true;
    };
    // The coroutine starts at once, so a task that finishes without waiting sets `done` before the
    // loop is driven. On a time-out fail() does not return, so the pointer to `done` cannot
    // dangle.
    auto waiting = waiter(std::move(task), &done);
    if (!driveEventLoop(done, limit))
        fail(QStringLiteral("still pending after its time-outs: %1").arg(QString::fromUtf8(what)));
}

} // namespace zt::fuzz
