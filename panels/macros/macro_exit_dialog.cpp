// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/macros/macro_exit_dialog.h"

#include "i18n/language_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt {

namespace {

// Asks a modal question with three buttons and turns the pressed one into the dialog's result
// code. The constructor builds the widgets without texts; retranslate() fills them in at the end
// of construction and again when the language service reports a change. The button list is indexed
// by Choice, so the object names, the text keys and the enum must keep the same order.
constexpr int DIALOG_WIDTH = 420;
constexpr int BUTTON_HEIGHT = 36;
constexpr int BUTTON_MIN_WIDTH = 96;

} // namespace

MacroExitDialog::MacroExitDialog(LanguageService *language, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_language(language)
{
    setObjectName(QStringLiteral("macroExitDialog"));
    setModal(true);
    setMinimumWidth(DIALOG_WIDTH);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 20);
    column->setSpacing(0);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("macroExitTitle"));
    column->addWidget(m_title);
    column->addSpacing(12);
    auto *divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("macroExitDivider"));
    divider->setFixedHeight(1);
    column->addWidget(divider);
    column->addSpacing(20);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("macroExitText"));
    m_text->setWordWrap(true);
    column->addWidget(m_text);
    column->addSpacing(28);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addStretch(1);
    const char *names[] = {"macroExitSave", "macroExitDirectly", "macroExitCancel"};
    for (int i = SaveAndExit; i <= Cancel; ++i) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(names[i]));
        b->setMinimumSize(BUTTON_MIN_WIDTH, BUTTON_HEIGHT);
        // Keeps a button that takes the focus from becoming the default in place of Cancel.
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
        // The results are 1, 2 and 3, which leaves 0 (QDialog::Rejected) to Escape; a caller
        // therefore meets two values for staying, 3 from Cancel and 0.
        connect(b, &QPushButton::clicked, this, [this, i] { done(1 + i); });
        row->addWidget(b);
        m_buttons.append(b);
    }
    column->addLayout(row);

    connect(m_language, &LanguageService::languageChanged, this, &MacroExitDialog::retranslate);
    // Must come after the loop, because it reads m_buttons by index.
    retranslate();
    m_buttons.at(Cancel)->setDefault(true);
    m_buttons.at(Cancel)->setFocus();
}

void MacroExitDialog::retranslate()
{
    m_title->setText(m_language->t(QStringLiteral("tips")));
    setWindowTitle(m_title->text());
    m_text->setText(m_language->t(QStringLiteral("isSave")));
    const char *keys[] = {"saveExit", "directExit", "cancel"};
    for (int i = SaveAndExit; i <= Cancel; ++i) {
        m_buttons.at(i)->setText(m_language->t(QString::fromLatin1(keys[i])));
        m_buttons.at(i)->setAccessibleName(m_buttons.at(i)->text());
    }
    // Texts differ in length between languages, so the size is fitted again.
    adjustSize();
}

} // namespace zt
