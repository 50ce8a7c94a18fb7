// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/others/reset_dialog.h"

#include "i18n/language_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt {

// Asks for confirmation before a factory reset and reports the answer without doing the reset
// itself. Cancel goes to reject and closes the dialog, while Restore only emits restoreRequested.
// The owner then calls setBusy(true) for the time of the work and setBusy(false) after it,
// followed by accept or another try. The texts come from retranslate, which runs once at
// construction and again on languageChanged, so an open dialog follows a language switch.
ResetDialog::ResetDialog(LanguageService *language, QWidget *parent)
    : QDialog(parent), m_language(language)
{
    setObjectName(QStringLiteral("resetDialog"));
    setModal(true);
    setMaximumWidth(400);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(16);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("othersDialogTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_body = new QLabel(this);
    m_body->setObjectName(QStringLiteral("othersDialogBody"));
    m_body->setAlignment(Qt::AlignCenter);
    m_body->setWordWrap(true);
    column->addWidget(m_title);
    column->addWidget(m_body);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(16);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("outlineButton"));
    m_cancel->setAutoDefault(false);
    m_restore = new QPushButton(this);
    m_restore->setObjectName(QStringLiteral("dangerButton"));
    m_restore->setCursor(Qt::PointingHandCursor);
    m_restore->setDefault(true);
    row->addStretch();
    row->addWidget(m_cancel);
    row->addWidget(m_restore);
    row->addStretch();
    column->addLayout(row);
    setTabOrder(m_cancel, m_restore);

    connect(m_cancel, &QPushButton::clicked, this, &ResetDialog::reject);
    connect(m_restore, &QPushButton::clicked, this, &ResetDialog::restoreRequested);
    connect(m_language, &LanguageService::languageChanged, this, &ResetDialog::retranslate);
    retranslate();
    m_restore->setFocus();
}

// With Restore disabled, a second request cannot start while the first is running. Only the
// buttons are locked: Escape can still close the dialog, so the owner has to check that it exists
// when the reset returns.
void ResetDialog::setBusy(bool busy)
{
    m_cancel->setEnabled(!busy);
    m_restore->setEnabled(!busy);
}

void ResetDialog::retranslate()
{
    const QString title = m_language->t(QStringLiteral("restoreFactorySetting"));
    setWindowTitle(title);
    m_title->setText(title);
    m_body->setText(m_language->t(QStringLiteral("resetConfirm")));
    m_cancel->setText(m_language->t(QStringLiteral("cancel")));
    m_restore->setText(m_language->t(QStringLiteral("restore")));
    // Copied from the texts set just above, so these lines have to stay after the setText calls.
    m_cancel->setAccessibleName(m_cancel->text());
    m_restore->setAccessibleName(m_restore->text());
}

} // namespace zt
