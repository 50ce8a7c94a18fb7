// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QWindow;

namespace zt {

struct StartActivation;

/// The desktop's side of one start: the X11 startup notification ends (the busy cursor goes)
/// and the window comes forward with the start's own permission (its startup id on X11, its
/// activation token on Wayland).
namespace startup_notice {

/// Gives `window` the start's permission to come forward: its next activation
/// (`QWindow::requestActivate`) uses the startup id or the token. Then `remove` ends the start.
void prepare(QWindow *window, const StartActivation &activation);
/// Ends the X11 startup notification `startupId` without showing a window (a hidden start).
void remove(const QString &startupId);
/// The "remove" message of the startup notification protocol for `startupId`, with its
/// terminating NUL.
QByteArray removeMessage(const QString &startupId);

} // namespace startup_notice

} // namespace zt
