// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/macros/macro_feedback.h"

#include "ui/result_presenter.h"

namespace zt {

// Passes the messages of the macro views to a ResultPresenter as toasts: success sets its own
// time, closing, offset and accent, while error and information differ only in kind and pass no
// options.
void showMacroSuccess(const ResultPresenter *presenter, const QString &text)
{
    ToastOptions options;
    options.duration = std::chrono::milliseconds(2000);
    options.closable = false;
    options.offset = false;
    options.accent = true;
    presenter->show(ToastKind::Success, text, options);
}

void showMacroError(const ResultPresenter *presenter, const QString &text)
{
    presenter->show(ToastKind::Error, text);
}

void showMacroInfo(const ResultPresenter *presenter, const QString &text)
{
    presenter->show(ToastKind::Info, text);
}

} // namespace zt
