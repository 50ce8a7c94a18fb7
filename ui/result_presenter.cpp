// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/result_presenter.h"

#include "i18n/language_service.h"
#include "state/operation_result.h"

#include <QLoggingCategory>
#include <QWidget>

Q_LOGGING_CATEGORY(lcPresenter, "zt.ui.results")

namespace zt {

ResultPresenter::ResultPresenter(ToastOverlay *toasts, LanguageService *language)
    : m_toasts(toasts), m_language(language)
{
}

QString ResultPresenter::text(const OperationResult &result) const
{
    const QString message = result.message(m_language);
    // The reason is the only clue to which rule a value broke, or why the store refused (a
    // full disk, a locked file).
    const bool withReason =
        result.is(OperationResult::Kind::Refused) || result.is(OperationResult::Kind::NotStored);
    if (!withReason || result.detail.isEmpty())
        return message.isEmpty() && !result.ok() ? result.detail : message;
    return message.isEmpty() ? result.detail : message + QStringLiteral(": ") + result.detail;
}

namespace {

/// Holds its own copy of the presenter: the page that made it may go while the operation runs.
QCoro::Task<> presentLater(ResultPresenter presenter, QPointer<QWidget> owner,
                           QCoro::Task<OperationResult> operation, ToastOptions options)
{
    const OperationResult result = co_await operation;
    if (owner)
        presenter.present(result, options);
}

} // namespace

QCoro::Task<> ResultPresenter::presentWhenDone(QWidget *owner,
                                               QCoro::Task<OperationResult> operation,
                                               ToastOptions options) const
{
    return presentLater(*this, owner, std::move(operation), options);
}

bool ResultPresenter::present(const OperationResult &result, ToastOptions options) const
{
    // How an operation ended is read on whatever page the operation led to.
    options.outcome = true;
    if (result.ok()) {
        if (!result.messageKey.isEmpty())
            show(ToastKind::Success, text(result), options);
        return true;
    }
    qCInfo(lcPresenter).noquote() << result.kindName() << result.detail;
    show(ToastKind::Error, text(result), options);
    return false;
}

void ResultPresenter::show(ToastKind kind, const QString &text, ToastOptions options) const
{
    if (text.isEmpty())
        return;
    if (!m_toasts) {
        qCWarning(lcPresenter).noquote() << "no window to show:" << text;
        return;
    }
    m_toasts->show(kind, text, options);
}

} // namespace zt
