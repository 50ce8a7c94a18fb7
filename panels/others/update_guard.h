// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qcoro/qcorotask.h>

class QObject;
class QWidget;

namespace zt {

/// What the user asks for while a firmware update may be sending its image.
enum class UpdateLeave
{
    HideToTray, ///< closing the window, which hides it into the notification area
    Quit,       ///< ending the program from the tray menu
};

/// Marks the page document of the current load while a firmware update sends its image to the
/// mouse (the Others tab sets it), so that the shell can warn before the window goes away or
/// the program ends. `document` may be null (nothing happens).
void setUpdateRunning(QObject *document, bool running);
/// Whether `document` (the page host's current document, may be null) has an update running.
bool isUpdateRunning(const QObject *document);
/// Asks, through the document's dialog runner over `parent`, whether to go on although an
/// update is running; true at once when none runs. Yields the user's answer when it comes; no
/// once the document has gone meanwhile.
QCoro::Task<bool> confirmLeaveDuringUpdate(QObject *document, QWidget *parent, UpdateLeave what);

} // namespace zt
