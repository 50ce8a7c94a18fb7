#pragma once

#include "state/edit_result.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace zt {

class LanguageService;

/// Waits for `edit` (a store operation the panel started and does not wait for itself) and,
/// when the store reports a failure, shows an error toast with its reason in `panel`'s window,
/// 60 px below the top. Nothing is shown when the panel went away meanwhile.
QCoro::Task<> reportEditFailure(QWidget *panel, LanguageService *language,
                                QCoro::Task<EditResult> edit);

} // namespace zt
