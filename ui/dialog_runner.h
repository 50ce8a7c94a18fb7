// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <coroutine>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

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
    /// Builds a panel's own dialog for the question, which ends with done(1 + the chosen
    /// index) and rejects for cancelChoice; the system's message box when empty. Queued
    /// answers apply all the same.
    std::function<QDialog *(QWidget *parent)> dialog = {};
};

/// Waits for a dialog shown with open() to end, without an event loop of its own: yields its
/// result code, or QDialog::Rejected when the dialog was destroyed before an answer (its page
/// went). The waiting coroutine resumes from the event loop, never inside the dialog's own
/// handlers or destructor, so that a page deleted meanwhile is seen as gone.
class DialogAnswer
{
public:
    explicit DialogAnswer(QDialog *dialog);

    bool await_ready() const noexcept { return !m_dialog; }
    void await_suspend(std::coroutine_handle<> waiting);
    int await_resume() const noexcept { return m_result; }

private:
    QPointer<QDialog> m_dialog;
    int m_result;
};

/// The one way the panels open their confirm, rename and choice questions. Each dialog is made
/// on the heap as a child of `parent` (so that it goes with the page it belongs to), opened
/// window-modal with open() and awaited; nothing runs a nested event loop. A caller checks
/// after the answer that its own object still exists. A test queues the answers in advance;
/// each question then takes the next queued answer of its kind instead of showing a dialog, so
/// that every flow runs without a person. Every question is recorded.
class DialogRunner
{
public:
    /// Asks a yes/no question over `parent`; true when the user confirms. Escape, closing the
    /// dialog or the end of `parent` answers no.
    QCoro::Task<bool> confirm(QWidget *parent, ConfirmRequest request);
    /// Asks for a text over `parent`; nothing when the user cancels.
    QCoro::Task<std::optional<QString>> askText(QWidget *parent, TextRequest request);

    /// Asks for one of several answers over `parent`; yields the chosen one's index.
    QCoro::Task<int> choose(QWidget *parent, ChoiceRequest request);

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
    static QCoro::Task<bool> showConfirm(QWidget *parent, ConfirmRequest request);
    /// Opens a panel's own dialog and waits for its result; it is deleted afterwards.
    static QCoro::Task<int> runOwnDialog(QDialog *dialog);
    static QCoro::Task<std::optional<QString>> showTextInput(QWidget *parent, TextRequest request);
    static QCoro::Task<int> showChoice(QWidget *parent, ChoiceRequest request);

    QList<bool> m_confirmAnswers;
    QList<std::optional<QString>> m_textAnswers;
    QList<ConfirmRequest> m_confirmsAsked;
    QList<TextRequest> m_textsAsked;
    QList<int> m_choiceAnswers;
    QList<ChoiceRequest> m_choicesAsked;
};

} // namespace zt
