// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/focus/focus_program.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>

namespace zt::focus_test {

// Describes the program only: process and windows stay empty until start(). The values fill the
// struct by position, so they must follow the order of its fields.
FocusProgram FocusProgram::first()
{
    return {QStringLiteral(ZT_FOCUS_WINDOW_A),
            QStringLiteral("focus_window_a"),
            QStringLiteral("FocusWindowA"),
            QStringLiteral("focus-a"),
            {},
            {}};
}

FocusProgram FocusProgram::second()
{
    return {QStringLiteral(ZT_FOCUS_WINDOW_B),
            QStringLiteral("focus_window_b"),
            QStringLiteral("FocusWindowB"),
            QStringLiteral("focus-b"),
            {},
            {}};
}

// DISPLAY is set for the child alone. windows has to be empty on entry, as the loop counts its
// entries against the titles; the 20 seconds apply to each wait, not to the whole loop.
QString FocusProgram::start(const QString &display, const QStringList &titles,
                            const QStringList &options)
{
    process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    process->setProcessEnvironment(env);
    process->start(path, options + titles);
    while (windows.size() < titles.size()) {
        if (!process->canReadLine() && !process->waitForReadyRead(20000))
            return path + QStringLiteral(" gave no windows");
        windows.append(process->readLine().trimmed().toUInt());
    }
    return {};
}

// process stays set after the kill, so a second call does no harm; the wait lets the child end
// before the QProcess is destroyed.
void FocusProgram::stop()
{
    if (!process)
        return;
    process->kill();
    process->waitForFinished();
}

// Needs a start() before it, because process is dereferenced for the id. The path is given with
// symbolic links resolved.
ForegroundApplication FocusProgram::application() const
{
    return {QFileInfo(path).canonicalFilePath(), name, windowClass, windowInstance,
            process->processId()};
}

FocusDesktop::FocusDesktop() : m_first(FocusProgram::first()), m_second(FocusProgram::second()) {}

// The programs go first and then the window manager, while m_session is still there: that member
// is declared first and so destroyed last.
FocusDesktop::~FocusDesktop()
{
    m_first.stop();
    m_second.stop();
    m_windowManager.reset();
}

QString FocusDesktop::start()
{
    if (QString error = m_session.start(zt::desktop::DesktopSession::Tray::None); !error.isEmpty())
        return error;
    m_windowManager = std::make_unique<TestWindowManager>(m_session.displayName());
    if (!m_windowManager->isConnected())
        return QStringLiteral("the window manager cannot connect to ") + displayName();
    for (FocusProgram *program : {&m_first, &m_second})
        if (QString error = program->start(displayName(), {program->name}); !error.isEmpty())
            return error;
    // One limit covers the whole wait. The event loop has to run here, since the window manager
    // works from it.
    const QDeadlineTimer deadline(20000);
    while (m_windowManager->clients().size() < 2) {
        if (deadline.hasExpired())
            return QStringLiteral("the window manager did not list both windows");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return {};
}

bool FocusDesktop::activateWithXdotool(const FocusProgram &program) const
{
    return m_session.xdotool(
        {QStringLiteral("windowactivate"), QString::number(program.windows.first())});
}

void FocusDesktop::requestActive(const FocusProgram &program)
{
    m_windowManager->requestActive(program.windows.first());
}

} // namespace zt::focus_test
