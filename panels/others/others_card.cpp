// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/others/others_card.h"

#include "ui/primary_button.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace zt {

// Lays out two text lines and a button in a fixed-height row, and keeps the tip's look in step
// with the state the owner sets. setLines and setButton each write their own dynamic property on
// the tip, `accent` or `dimmed`, and then call restyleTip, so they can be called in either order.
// A key press on the button passes through eventFilter first, whose click() joins the same path as
// a pointer press and ends in the card's clicked signal.
OthersCard::OthersCard(const QString &name, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("othersCard"));
    setProperty("card", name);
    setFixedHeight(100);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(32, 16, 32, 16);
    row->setSpacing(24);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(6);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("othersCardTitle"));
    m_tip = new QLabel(this);
    m_tip->setObjectName(QStringLiteral("othersCardTip"));
    m_tip->setWordWrap(true);
    // Equal stretches above and below keep the two lines vertically centred together, whether or
    // not the tip wraps.
    lines->addStretch();
    lines->addWidget(m_title);
    lines->addWidget(m_tip);
    lines->addStretch();
    row->addLayout(lines, 1);

    m_button = new PrimaryButton(QString(), this);
    m_button->setObjectName(QStringLiteral("othersCardButton"));
    m_button->installEventFilter(this);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    connect(m_button, &QPushButton::clicked, this, &OthersCard::clicked);
    restyleTip();
}

void OthersCard::setLines(const QString &title, const QString &tip, bool accentTip)
{
    m_title->setText(title);
    m_tip->setText(tip);
    m_tip->setProperty("accent", accentTip);
    restyleTip();
}

void OthersCard::setButton(const QString &text, bool enabled)
{
    m_button->setText(text);
    m_button->setAccessibleName(text);
    m_button->setEnabled(enabled);
    // The inverse of `enabled`: setButton(text, false) stores dimmed = true, without touching the
    // accent set by setLines.
    m_tip->setProperty("dimmed", !enabled);
    restyleTip();
}

bool OthersCard::eventFilter(QObject *watched, QEvent *event)
{
    // Outside a dialog a push button takes Space only; Enter presses the card's button too.
    if (watched == m_button && event->type() == QEvent::KeyPress && m_button->isEnabled()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_button->click();
            // The event ends here, so neither the button nor its parents handle the same key
            // again.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void OthersCard::restyleTip()
{
    // Property selectors are matched at polish time only.
    m_tip->style()->unpolish(m_tip);
    m_tip->style()->polish(m_tip);
}

} // namespace zt
