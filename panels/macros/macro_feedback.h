#pragma once

#include <QString>

class QWidget;

namespace zt {

/// Shows the success toast of the macro views in `widget`'s window: 2 seconds at the top.
void showMacroSuccess(QWidget *widget, const QString &text);
/// Shows an error toast in `widget`'s window, 60 px below the top.
void showMacroError(QWidget *widget, const QString &text);
/// Shows an information toast in `widget`'s window, 60 px below the top.
void showMacroInfo(QWidget *widget, const QString &text);

} // namespace zt
