// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zt {

class ResultPresenter;

/// Shows the success toast of the macro views: 2 seconds at the top, without a close control.
void showMacroSuccess(const ResultPresenter *presenter, const QString &text);
/// Shows an error toast, 60 px below the top.
void showMacroError(const ResultPresenter *presenter, const QString &text);
/// Shows an information toast, 60 px below the top.
void showMacroInfo(const ResultPresenter *presenter, const QString &text);

} // namespace zt
