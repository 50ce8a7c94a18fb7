#include "ui/edit_failure_toast.h"

#include "i18n/language_service.h"
#include "ui/toast.h"

#include <QPointer>
#include <QWidget>

namespace zt {

QCoro::Task<> reportEditFailure(QWidget *panel, LanguageService *language,
                                QCoro::Task<EditResult> edit)
{
    QPointer<QWidget> guard(panel);
    QPointer<LanguageService> texts(language);
    const EditResult result = co_await edit;
    if (result.ok() || !guard)
        co_return;
    auto *toasts = guard->window()->findChild<ToastOverlay *>();
    if (!toasts)
        co_return;
    const QString title = texts ? texts->t(QStringLiteral("saveFail")) : QStringLiteral("saveFail");
    toasts->error(result.message.isEmpty() ? title : title + QStringLiteral(": ") + result.message);
}

} // namespace zt
