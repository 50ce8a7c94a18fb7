// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zt {

class LanguageService;

/// The factory reset dialog: the question with an outlined Cancel and a red Restore button,
/// which has the initial focus. Restore only reports the intent; the tab closes the dialog
/// once the reset is done, and leaves it open when it fails.
class ResetDialog : public QDialog
{
    Q_OBJECT
public:
    ResetDialog(LanguageService *language, QWidget *parent);

    /// Disables the buttons while the reset is going to the mouse.
    void setBusy(bool busy);

    QPushButton *restoreButton() const { return m_restore; }

signals:
    /// The user chose Restore.
    void restoreRequested();

private:
    void retranslate();

    LanguageService *m_language;
    QLabel *m_title = nullptr;
    QLabel *m_body = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_restore = nullptr;
};

} // namespace zt
