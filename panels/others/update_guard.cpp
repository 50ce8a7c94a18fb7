// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/others/update_guard.h"

#include "i18n/language_service.h"
#include "ui/page_document.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

namespace zt {

namespace {

// A dynamic property, so that the shell needs no member of the document for one flag.
constexpr char UPDATE_RUNNING_PROPERTY[] = "ztFirmwareUpdateRunning";

} // namespace

// The mark is kept on the document object itself, so it ends with that document and a newly
// created one starts without it.
void setUpdateRunning(QObject *document, bool running)
{
    if (document)
        document->setProperty(UPDATE_RUNNING_PROPERTY, running);
}

bool isUpdateRunning(const QObject *document)
{
    // A property that was never set gives an invalid QVariant, whose toBool() is false, so an
    // unmarked document counts as not updating.
    return document && document->property(UPDATE_RUNNING_PROPERTY).toBool();
}

QCoro::Task<bool> confirmLeaveDuringUpdate(QObject *document, QWidget *parent, UpdateLeave what)
{
    QPointer<PageDocument> page = qobject_cast<PageDocument *>(document);
    // The cast gives null for a null `document` and for an object of another type; both go on
    // without a question.
    if (!page || !isUpdateRunning(page))
        co_return true;
    const LanguageService *language = page->language();
    const bool quit = what == UpdateLeave::Quit;
    ConfirmRequest request;
    request.title = language->t(QStringLiteral("upgrade"));
    request.text = language->t(quit ? QStringLiteral("updateRunningQuit")
                                    : QStringLiteral("updateRunningHide"));
    request.confirmLabel =
        language->t(quit ? QStringLiteral("quitAnyway") : QStringLiteral("hideWindow"));
    request.cancelLabel = language->t(QStringLiteral("cancel"));
    auto asking = page->dialogs()->confirm(parent, request);
    // The coroutine is suspended until the answer comes, and the document may be destroyed
    // meanwhile, so nothing below touches it.
    const bool confirmed = co_await asking;
    co_return confirmed;
}

} // namespace zt
