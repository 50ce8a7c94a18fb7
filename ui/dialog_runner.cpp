// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialog_runner.h"

#include <QCoreApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace zt {

// Asks the user something and hands the answer back to a waiting coroutine. Each public question
// records its request, then either takes the next queued answer or shows a dialog that is opened
// without blocking and awaited through DialogAnswer. A dialog destroyed while it waits counts as
// rejected, so the coroutine still resumes and yields the cancelling answer. QPointers tell the
// code after the wait whether there is still a dialog to read and delete.
DialogAnswer::DialogAnswer(QDialog *dialog) : m_dialog(dialog), m_result(QDialog::Rejected) {}

void DialogAnswer::await_suspend(std::coroutine_handle<> waiting)
{
    // The first of the answer and the end of the dialog resumes, once.
    auto answered = std::make_shared<bool>(false);
    // Both connections copy this lambda and share one flag. A dialog deleted after its answer
    // still emits destroyed, when this object may be gone; the flag returns before `this` is
    // touched.
    const auto answer = [this, waiting, answered](int result) {
        if (*answered)
            return;
        *answered = true;
        m_result = result;
        // Queued so that the coroutine resumes from the event loop, not inside the dialog's own
        // signal or destructor.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
    };
    QObject::connect(m_dialog, &QDialog::finished, QCoreApplication::instance(), answer);
    QObject::connect(m_dialog, &QObject::destroyed, QCoreApplication::instance(),
                     [answer] { answer(QDialog::Rejected); });
}

QCoro::Task<bool> DialogRunner::confirm(QWidget *parent, ConfirmRequest request)
{
    m_confirmsAsked.append(request);
    // Queued answers are used up in order: with two queued, the third call shows a real dialog.
    if (!m_confirmAnswers.isEmpty())
        co_return m_confirmAnswers.takeFirst();
    auto shown = showConfirm(parent, std::move(request));
    co_return co_await shown;
}

QCoro::Task<std::optional<QString>> DialogRunner::askText(QWidget *parent, TextRequest request)
{
    m_textsAsked.append(request);
    if (!m_textAnswers.isEmpty())
        co_return m_textAnswers.takeFirst();
    auto shown = showTextInput(parent, std::move(request));
    co_return co_await shown;
}

QCoro::Task<int> DialogRunner::choose(QWidget *parent, ChoiceRequest request)
{
    m_choicesAsked.append(request);
    if (!m_choiceAnswers.isEmpty())
        co_return m_choiceAnswers.takeFirst();
    auto shown = showChoice(parent, std::move(request));
    co_return co_await shown;
}

// Takes over deleting `owned`, which must not be null because it is opened at once.
QCoro::Task<int> DialogRunner::runOwnDialog(QDialog *owned)
{
    QPointer<QDialog> dialog = owned;
    dialog->open();
    DialogAnswer answer(dialog);
    const int result = co_await answer;
    if (dialog)
        dialog->deleteLater();
    co_return result;
}

QCoro::Task<int> DialogRunner::showChoice(QWidget *parent, ChoiceRequest request)
{
    if (request.dialog) {
        auto running = runOwnDialog(request.dialog(parent));
        // A supplied dialog finishes with the choice's index plus one, since 0 is
        // QDialog::Rejected. A result of 2 gives choice 1; 0 gives -1 and falls back to
        // cancelChoice.
        const int chosen = co_await running - 1;
        co_return chosen >= 0 && chosen < request.choices.size() ? chosen : request.cancelChoice;
    }
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::NoIcon, request.title, request.text,
                                                QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("choiceDialog"));
    QList<QPushButton *> buttons;
    for (int i = 0; i < request.choices.size(); ++i) {
        QPushButton *b = box->addButton(request.choices.at(i), QMessageBox::ActionRole);
        b->setObjectName(QStringLiteral("choice%1").arg(i));
        buttons.append(b);
    }
    // With an index outside the list, such as -1, no escape button is set here and Qt applies its
    // own rule.
    if (request.cancelChoice >= 0 && request.cancelChoice < buttons.size())
        box->setEscapeButton(buttons.at(request.cancelChoice));
    box->open();
    DialogAnswer answer(box);
    co_await answer;
    if (!box)
        co_return request.cancelChoice;
    // If no button was clicked, indexOf gives -1 and the cancel choice is returned.
    const int chosen = int(buttons.indexOf(box->clickedButton()));
    box->deleteLater();
    co_return chosen >= 0 ? chosen : request.cancelChoice;
}

QCoro::Task<bool> DialogRunner::showConfirm(QWidget *parent, ConfirmRequest request)
{
    if (request.dialog) {
        auto running = runOwnDialog(request.dialog(parent));
        co_return co_await running == QDialog::Accepted;
    }
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Question, request.title, request.text,
                                                QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("confirmDialog"));
    QPushButton *yes = request.confirmLabel.isEmpty()
                           ? box->addButton(QMessageBox::Ok)
                           : box->addButton(request.confirmLabel, QMessageBox::AcceptRole);
    QPushButton *no = request.cancelLabel.isEmpty()
                          ? box->addButton(QMessageBox::Cancel)
                          : box->addButton(request.cancelLabel, QMessageBox::RejectRole);
    // Enter on the freshly opened box and Escape both answer no, so confirming takes a deliberate
    // step.
    box->setDefaultButton(no);
    box->setEscapeButton(no);
    box->open();
    DialogAnswer answer(box);
    co_await answer;
    if (!box)
        co_return false;
    // Compared by button, because a message box's result code is opaque for buttons with custom
    // labels.
    const bool confirmed = box->clickedButton() == yes;
    box->deleteLater();
    co_return confirmed;
}

QCoro::Task<std::optional<QString>> DialogRunner::showTextInput(QWidget *parent,
                                                                TextRequest request)
{
    QPointer<QInputDialog> dialog = new QInputDialog(parent);
    dialog->setObjectName(QStringLiteral("textDialog"));
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(request.title);
    dialog->setLabelText(request.label);
    dialog->setTextValue(request.text);
    // Zero or less keeps the field's own limit. The limit also cuts the preset text: with
    // maxLength 5, eight characters become the first five.
    if (request.maxLength > 0)
        if (auto *field = dialog->findChild<QLineEdit *>())
            field->setMaxLength(request.maxLength);
    dialog->open();
    DialogAnswer answer(dialog);
    const int result = co_await answer;
    if (!dialog)
        co_return std::nullopt;
    const QString text = dialog->textValue();
    dialog->deleteLater();
    // Accepting an empty field returns an empty string, which callers can tell from the nullopt of
    // a cancelled dialog.
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return text;
}

} // namespace zt
