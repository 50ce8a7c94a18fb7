#include "ui/result_presenter.h"

#include "i18n/language_service.h"
#include "state/operation_result.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPresenter, "zt.ui.results")

namespace zt {

ResultPresenter::ResultPresenter(ToastOverlay *toasts, LanguageService *language)
    : m_toasts(toasts), m_language(language)
{
}

QString ResultPresenter::text(const OperationResult &result) const
{
    if (result.messageKey.isEmpty())
        return result.ok() ? QString() : result.detail;
    const QString message =
        m_language ? m_language->t(result.messageKey, result.messageArgs) : result.messageKey;
    // The store's reason is the only clue to a refused write (a full disk, a locked file).
    if (result.kind == OperationResult::Kind::NotStored && !result.detail.isEmpty())
        return message + QStringLiteral(": ") + result.detail;
    return message;
}

bool ResultPresenter::present(const OperationResult &result, ToastOptions options) const
{
    if (result.ok()) {
        if (!result.messageKey.isEmpty())
            show(ToastKind::Success, text(result), options);
        return true;
    }
    qCInfo(lcPresenter).noquote() << OperationResult::kindName(result.kind) << result.detail;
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
