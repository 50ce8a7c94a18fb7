// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;

namespace zt {

class LanguageService;
class StripedProgressBar;

/// The upgrade dialog: asks to confirm the upgrade, then shows its progress ("N%" and the
/// striped bar). While updating it shows no buttons and cannot be closed (Escape and the
/// window's close are ignored); before that, Cancel, Escape and closing reject it.
class UpdateDialog : public QDialog
{
    Q_OBJECT
public:
    UpdateDialog(LanguageService *language, QWidget *parent);

    /// Switches between the question (false) and the progress (true).
    void setUpdating(bool updating);
    bool isUpdating() const { return m_updating; }
    /// Shows `percent` (floored to a whole number) as the bar's value and the "N%" text.
    void setProgress(double percent);
    /// Shows, below the question, that the update resumes an interrupted one `percent` of the
    /// image in, with `bytes` already in the mouse (in the current language).
    void setResuming(int percent, qint64 bytes);

    QPushButton *confirmButton() const { return m_confirm; }

    /// Closes as cancelled, except while updating.
    void reject() override;

signals:
    /// The user confirmed the upgrade.
    void confirmed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void retranslate();

    struct Resumption
    {
        int percent;
        qint64 bytes;
    };

    LanguageService *m_language;
    bool m_updating = false;
    std::optional<Resumption> m_resuming;
    QLabel *m_title = nullptr;
    QLabel *m_body = nullptr;
    QLabel *m_note = nullptr;
    QLabel *m_percent = nullptr;
    StripedProgressBar *m_bar = nullptr;
    QWidget *m_buttons = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
};

} // namespace zt
