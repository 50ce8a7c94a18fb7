/*
 * Turns a failed edit into one line of text and, once the awaited operation ends, shows it as an
 * error toast in the panel's window.
 */
#include "ui/edit_failure_toast.h"

#include "i18n/language_service.h"
#include "ui/toast.h"

#include <QPointer>
#include <QWidget>

namespace zt {

QString editFailureText(const OperationResult &result, const LanguageService *language)
{
    const QString message = result.message(language);
    const bool withReason =
        result.is(OperationResult::Kind::Refused) || result.is(OperationResult::Kind::NotStored);
    if (!withReason || result.detail.isEmpty())
        return message;
    return message.isEmpty() ? result.detail : message + QStringLiteral(": ") + result.detail;
}

QCoro::Task<> reportEditFailure(QWidget *panel, LanguageService *language,
                                QCoro::Task<OperationResult> edit)
{
    // The panel and the language service may both be destroyed during the await, so only these
    // QPointers are read after it.
    QPointer<QWidget> guard(panel);
    QPointer<LanguageService> texts(language);
    const OperationResult result = co_await edit;
    if (result.ok() || !guard)
        co_return;
    auto *toasts = guard->window()->findChild<ToastOverlay *>();
    if (!toasts)
        co_return;
    toasts->error(editFailureText(result, texts));
}

} // namespace zt
