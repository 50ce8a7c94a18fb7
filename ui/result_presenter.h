// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/toast.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

namespace zt {

class LanguageService;
struct OperationResult;

/// Shows the user what the store's operations did, as toasts of the window, 60 px below the
/// top. The device page makes one and hands it to its panels; a message with no overlay to
/// show it goes to the log, never nowhere.
class ResultPresenter
{
public:
    ResultPresenter(ToastOverlay *toasts, LanguageService *language);

    /// The text of `result` in the current language: the message of its key, and after a
    /// refusal or a store that refused, the reason in English; empty for a plain success.
    QString text(const OperationResult &result) const;
    /// Shows a failed result as an error toast (an outcome: it outlives the page); a success
    /// shows its message only. Yields whether the result was a success.
    bool present(const OperationResult &result, ToastOptions options = {}) const;
    /// Waits for `operation` (started by `owner`, which does not wait for it itself) and
    /// presents its result, unless `owner` went away meanwhile.
    QCoro::Task<> presentWhenDone(QWidget *owner, QCoro::Task<OperationResult> operation,
                                  ToastOptions options = {}) const;
    /// Shows a message of the panel's own (a success, a note).
    void show(ToastKind kind, const QString &text, ToastOptions options = {}) const;

private:
    QPointer<ToastOverlay> m_toasts;
    QPointer<LanguageService> m_language;
};

} // namespace zt
