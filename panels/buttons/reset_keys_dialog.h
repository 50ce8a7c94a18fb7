// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QToolButton;

namespace zt {

class LanguageService;

/// The confirmation of "Reset to default": the title row with its close cross, the red warning
/// sign over the question, and the red Reset beside an outlined Cancel. Reset accepts; Cancel,
/// the cross and Escape reject. Cancel has the initial focus, so that Enter alone never resets.
class ResetKeysDialog : public QDialog
{
    Q_OBJECT
public:
    ResetKeysDialog(LanguageService *language, QWidget *parent);

private:
    QWidget *buildTitleRow();
    QLayout *buildButtons();
    void retranslate();

    LanguageService *m_language;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace zt
