#include "ui/dialog_runner.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace zt {

bool DialogRunner::confirm(QWidget *parent, const ConfirmRequest &request)
{
    m_confirmsAsked.append(request);
    if (!m_confirmAnswers.isEmpty())
        return m_confirmAnswers.takeFirst();
    return showConfirm(parent, request);
}

std::optional<QString> DialogRunner::askText(QWidget *parent, const TextRequest &request)
{
    m_textsAsked.append(request);
    if (!m_textAnswers.isEmpty())
        return m_textAnswers.takeFirst();
    return showTextInput(parent, request);
}

int DialogRunner::choose(QWidget *parent, const ChoiceRequest &request)
{
    m_choicesAsked.append(request);
    if (!m_choiceAnswers.isEmpty())
        return m_choiceAnswers.takeFirst();
    return showChoice(parent, request);
}

int DialogRunner::showChoice(QWidget *parent, const ChoiceRequest &request)
{
    QMessageBox box(QMessageBox::NoIcon, request.title, request.text, QMessageBox::NoButton,
                    parent);
    box.setObjectName(QStringLiteral("choiceDialog"));
    QList<QPushButton *> buttons;
    for (int i = 0; i < request.choices.size(); ++i) {
        QPushButton *b = box.addButton(request.choices.at(i), QMessageBox::ActionRole);
        b->setObjectName(QStringLiteral("choice%1").arg(i));
        buttons.append(b);
    }
    if (request.cancelChoice >= 0 && request.cancelChoice < buttons.size())
        box.setEscapeButton(buttons.at(request.cancelChoice));
    box.exec();
    const int chosen = int(buttons.indexOf(box.clickedButton()));
    return chosen >= 0 ? chosen : request.cancelChoice;
}

bool DialogRunner::showConfirm(QWidget *parent, const ConfirmRequest &request)
{
    if (request.dialog) {
        const std::unique_ptr<QDialog> dialog(request.dialog(parent));
        return dialog->exec() == QDialog::Accepted;
    }
    QMessageBox box(QMessageBox::Question, request.title, request.text, QMessageBox::NoButton,
                    parent);
    box.setObjectName(QStringLiteral("confirmDialog"));
    QPushButton *yes = request.confirmLabel.isEmpty()
                           ? box.addButton(QMessageBox::Ok)
                           : box.addButton(request.confirmLabel, QMessageBox::AcceptRole);
    QPushButton *no = request.cancelLabel.isEmpty()
                          ? box.addButton(QMessageBox::Cancel)
                          : box.addButton(request.cancelLabel, QMessageBox::RejectRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<QString> DialogRunner::showTextInput(QWidget *parent, const TextRequest &request)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("textDialog"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.label);
    dialog.setTextValue(request.text);
    if (request.maxLength > 0)
        if (auto *field = dialog.findChild<QLineEdit *>())
            field->setMaxLength(request.maxLength);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace zt
