#pragma once

#include "state/operation_result.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace zt {

class LanguageService;

/// The text of a failed edit as the panels show it: the message in the current language and,
/// after a refusal or a store that refused, the reason in English.
QString editFailureText(const OperationResult &result, const LanguageService *language);

/// Waits for `edit` (a store operation the panel started and does not wait for itself) and,
/// when it did not end done, shows an error toast with editFailureText in `panel`'s window,
/// 60 px below the top. Nothing is shown when the panel went away meanwhile.
QCoro::Task<> reportEditFailure(QWidget *panel, LanguageService *language,
                                QCoro::Task<OperationResult> edit);

} // namespace zt
