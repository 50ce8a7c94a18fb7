// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/others/update_dialog.h"

#include "i18n/language_service.h"
#include "panels/others/striped_progress_bar.h"
#include "ui/primary_button.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <cmath>

namespace zt {

// Asks the user to confirm a firmware upgrade, then turns into its progress display. setUpdating
// switches between the two states: either the buttons are shown and the dialog can be dismissed,
// or the percentage and bar are shown and dismissal is refused. Confirm only emits `confirmed`;
// the owner then calls setUpdating(true), feeds setProgress and, for a continued transfer, calls
// setResuming. m_updating is the one flag that reject and closeEvent both consult.
UpdateDialog::UpdateDialog(LanguageService *language, QWidget *parent)
    : QDialog(parent), m_language(language)
{
    setObjectName(QStringLiteral("updateDialog"));
    // The owner veils the window beneath instead (DialogMask), so that a click beside the
    // dialog can close it.
    setModal(false);
    // Wrapped lines need a fixed width to get their height; the dialog is at most 500 px.
    setFixedWidth(480);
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
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("updateNote"));
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    // Only setResuming shows the note, and setUpdating leaves it alone, so once shown it stays for
    // the rest of the dialog's life.
    m_note->hide();
    m_percent = new QLabel(this);
    m_percent->setObjectName(QStringLiteral("updateProgressText"));
    m_percent->setAlignment(Qt::AlignCenter);
    m_bar = new StripedProgressBar(this);
    m_percent->setBuddy(m_bar);
    column->addWidget(m_title);
    column->addWidget(m_body);
    column->addWidget(m_note);
    column->addWidget(m_percent);
    column->addWidget(m_bar);

    m_buttons = new QWidget(this);
    auto *row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(16);
    m_cancel = new QPushButton(m_buttons);
    m_cancel->setObjectName(QStringLiteral("outlineButton"));
    // Keeps Cancel from taking over the default role when it gets the focus.
    m_cancel->setAutoDefault(false);
    m_confirm = new PrimaryButton(QString(), m_buttons);
    m_confirm->setObjectName(QStringLiteral("confirmUpgradeButton"));
    m_confirm->setDefault(true);
    row->addStretch();
    row->addWidget(m_cancel);
    row->addWidget(m_confirm);
    row->addStretch();
    column->addWidget(m_buttons);
    setTabOrder(m_cancel, m_confirm);

    connect(m_cancel, &QPushButton::clicked, this, &UpdateDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &UpdateDialog::confirmed);
    connect(m_language, &LanguageService::languageChanged, this, &UpdateDialog::retranslate);
    retranslate();
    // Hides the percentage and bar, which would otherwise appear with the dialog. It comes after
    // retranslate because it ends by fitting the size to the texts.
    setUpdating(false);
    m_confirm->setFocus();
}

void UpdateDialog::setUpdating(bool updating)
{
    m_updating = updating;
    m_buttons->setVisible(!updating);
    m_percent->setVisible(updating);
    m_bar->setVisible(updating);
    // Hidden widgets take no room in the layout, so the two states differ in height and the dialog
    // has to be fitted again.
    adjustSize();
    if (updating) {
        setProgress(0);
        m_bar->setFocus(); // the bar, not a hidden button, keeps the keyboard focus
    }
}

void UpdateDialog::setProgress(double percent)
{
    // Rounded down so that 100% is not shown early: 99.7 gives 99, while 104 is clamped to 100 and
    // -3 to 0.
    const int whole = int(std::floor(std::clamp(percent, 0.0, 100.0)));
    m_bar->setValue(whole);
    m_percent->setText(QStringLiteral("%1%").arg(whole));
}

void UpdateDialog::setResuming(int percent, qint64 bytes)
{
    // Stored before retranslate, which builds the note from it, and kept so that a later language
    // switch can word the note again.
    m_resuming = Resumption{percent, bytes};
    retranslate();
    m_note->show();
    adjustSize();
}

// Cancel, Escape and a click on the owner's mask arrive here and have no effect during an update.
// accept is not guarded, so the owner can still close the dialog from code.
void UpdateDialog::reject()
{
    if (!m_updating)
        QDialog::reject();
}

void UpdateDialog::closeEvent(QCloseEvent *event)
{
    // A close request from the window system arrives as an event, and ignoring it keeps the dialog
    // open.
    if (m_updating) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void UpdateDialog::retranslate()
{
    const QString title = m_language->t(QStringLiteral("upgrade"));
    setWindowTitle(title);
    m_title->setText(title);
    m_body->setText(m_language->t(QStringLiteral("upgradeConfirm")));
    m_cancel->setText(m_language->t(QStringLiteral("cancel")));
    m_confirm->setText(m_language->t(QStringLiteral("confirmUpgrade")));
    m_bar->setAccessibleName(m_language->t(QStringLiteral("upgradeProgress")));
    // Without figures from setResuming there is nothing to word. The byte count gets the digit
    // grouping of the chosen language, so 1048576 reads 1,048,576 in English.
    if (m_resuming)
        m_note->setText(
            m_language->t(QStringLiteral("upgradeResuming"),
                          {{QStringLiteral("percent"), m_resuming->percent},
                           {QStringLiteral("bytes"),
                            QLocale(m_language->language()).toString(m_resuming->bytes)}}));
    m_cancel->setAccessibleName(m_cancel->text());
    m_confirm->setAccessibleName(m_confirm->text());
}

} // namespace zt
