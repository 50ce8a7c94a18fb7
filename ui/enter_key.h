// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;
class QWidget;

namespace zt {

/// Enter and Return press the focused push or tool button inside `page` as Space does (Qt
/// leaves them to a dialog's default button, so on a page they did nothing). Yields whether a
/// button was pressed; a page calls it from its key handler, which the buttons pass them to.
bool pressFocusedButton(const QWidget *page, const QKeyEvent *event);

} // namespace zt
