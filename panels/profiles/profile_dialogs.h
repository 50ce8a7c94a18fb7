// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace zt {

class LanguageService;

/// The frame of the configuration dialogs: the title with a close control at its right above
/// the dialog's own content. Window-modal and opened with open(), so that the event loop and
/// tests go on while it is shown; it deletes itself when closed. Escape closes it.
class ProfileDialogFrame : public QDialog
{
    Q_OBJECT
public:
    ProfileDialogFrame(const QString &objectName, QWidget *parent);

protected:
    void setTitle(const QString &title);
    QVBoxLayout *body() const { return m_body; }

private:
    QLabel *m_title;
    QToolButton *m_close;
    QVBoxLayout *m_body;
};

/// The create and rename dialogs: a name field of at most 20 characters whose every edit shows
/// the first name rule it breaks (as `rule` says, a message key) under the field. Create also
/// shows a tip and a counter inside the field, and tests the rules again on confirm; rename
/// disables Confirm while there is an error or the field is empty. Confirm emits `confirmed`;
/// the caller then closes the dialog or shows the store's refusal with showError.
class ProfileNameDialog : public ProfileDialogFrame
{
    Q_OBJECT
public:
    enum class Mode
    {
        Create,
        Rename
    };
    /// The message key of the first rule a name breaks; empty when it is accepted.
    using Rule = std::function<QString(const QString &name)>;

    ProfileNameDialog(Mode mode, LanguageService *language, Rule rule, const QString &name,
                      QWidget *parent);

    Mode mode() const { return m_mode; }
    /// Shows the message of `key` under the field (empty: no error).
    void showError(const QString &key);

signals:
    void confirmed(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslate();
    void onEdited();
    void onConfirm();
    void placeCounter();

    Mode m_mode;
    LanguageService *m_language;
    Rule m_rule;
    QString m_errorKey;
    QLabel *m_tip = nullptr;
    QLabel *m_label = nullptr;
    QLineEdit *m_field;
    QLabel *m_counter = nullptr;
    QLabel *m_error;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

/// The delete dialog: asks whether the configuration named `storedName` (shown in bold) is to
/// be deleted; the red Delete button accepts, Cancel, the close control and Escape do not.
class ProfileDeleteDialog : public ProfileDialogFrame
{
    Q_OBJECT
public:
    ProfileDeleteDialog(LanguageService *language, const QString &storedName, QWidget *parent);

private:
    void retranslate();

    LanguageService *m_language;
    QString m_name;
    QLabel *m_text;
    QPushButton *m_delete;
    QPushButton *m_cancel;
};

} // namespace zt
