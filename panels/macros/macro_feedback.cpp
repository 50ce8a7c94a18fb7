#include "panels/macros/macro_feedback.h"

#include "ui/toast.h"

#include <QWidget>

namespace zt {

namespace {

ToastOverlay *overlayOf(QWidget *widget)
{
    return widget ? widget->window()->findChild<ToastOverlay *>() : nullptr;
}

} // namespace

void showMacroSuccess(QWidget *widget, const QString &text)
{
    if (auto *toasts = overlayOf(widget))
        toasts->success(text, ToastOptions{std::chrono::milliseconds(2000), false, false});
}

void showMacroError(QWidget *widget, const QString &text)
{
    if (auto *toasts = overlayOf(widget))
        toasts->error(text);
}

void showMacroInfo(QWidget *widget, const QString &text)
{
    if (auto *toasts = overlayOf(widget))
        toasts->info(text);
}

} // namespace zt
