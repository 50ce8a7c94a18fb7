#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace zt {

/// A yes/no question, in the user's language.
struct ConfirmRequest
{
    QString title;
    QString text;
    QString confirmLabel; ///< the button that answers yes; the system's "OK" when empty
    QString cancelLabel;  ///< the button that answers no; the system's "Cancel" when empty
    /// Builds a panel's own dialog for the question (accepting it answers yes); the system's
    /// message box when empty. Queued answers apply all the same.
    std::function<QDialog *(QWidget *parent)> dialog = {};
};

/// A question for one line of text (a configuration's new name), in the user's language.
struct TextRequest
{
    QString title;
    QString label;
    QString text;      ///< proposed in the field
    int maxLength = 0; ///< 0: no limit
};

/// A question with several answers (save and exit, exit, cancel), in the user's language.
struct ChoiceRequest
{
    QString title;
    QString text;
    QList<QString> choices; ///< the buttons, left to right
    int cancelChoice = -1;  ///< the answer of Escape or closing the dialog
};

/// The one way the panels open their modal confirm and rename dialogs. A test queues the
/// answers in advance; each question then takes the next queued answer of its kind instead of
/// showing a dialog, so that every flow runs without a person. Every question is recorded.
class DialogRunner
{
public:
    /// Asks a yes/no question over `parent`; true when the user confirms. Escape or closing
    /// the dialog answers no.
    bool confirm(QWidget *parent, const ConfirmRequest &request);
    /// Asks for a text over `parent`; nothing when the user cancels.
    std::optional<QString> askText(QWidget *parent, const TextRequest &request);

    /// Asks for one of several answers over `parent`; yields the chosen one's index.
    int choose(QWidget *parent, const ChoiceRequest &request);

    /// The answer of the next choice question (an index into its choices).
    void queueChoice(int answer) { m_choiceAnswers.append(answer); }
    /// The answer of the next confirm question (true: yes).
    void queueConfirm(bool answer) { m_confirmAnswers.append(answer); }
    /// The answer of the next text question (nothing: cancelled).
    void queueText(std::optional<QString> answer) { m_textAnswers.append(std::move(answer)); }
    /// Answers queued and not taken yet.
    qsizetype pendingAnswers() const
    {
        return m_confirmAnswers.size() + m_textAnswers.size() + m_choiceAnswers.size();
    }

    /// The confirm questions asked so far, in order.
    const QList<ConfirmRequest> &confirmsAsked() const { return m_confirmsAsked; }
    /// The text questions asked so far, in order.
    const QList<TextRequest> &textsAsked() const { return m_textsAsked; }
    /// The choice questions asked so far, in order.
    const QList<ChoiceRequest> &choicesAsked() const { return m_choicesAsked; }

private:
    static bool showConfirm(QWidget *parent, const ConfirmRequest &request);
    static std::optional<QString> showTextInput(QWidget *parent, const TextRequest &request);
    static int showChoice(QWidget *parent, const ChoiceRequest &request);

    QList<bool> m_confirmAnswers;
    QList<std::optional<QString>> m_textAnswers;
    QList<ConfirmRequest> m_confirmsAsked;
    QList<TextRequest> m_textsAsked;
    QList<int> m_choiceAnswers;
    QList<ChoiceRequest> m_choicesAsked;
};

} // namespace zt
