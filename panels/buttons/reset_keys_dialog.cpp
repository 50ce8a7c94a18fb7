// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/buttons/reset_keys_dialog.h"

#include "i18n/language_service.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zt {

namespace {

// Builds a frameless modal dialog of fixed size that asks a yes-or-no question and reports the
// answer as its accepted or rejected result; it resets nothing itself. The constructor stacks a
// title row, a painted sign, the question and the buttons, with the row and the buttons coming
// from two helpers that also fill the member pointers. The texts are set in one place, which runs
// once after everything is built and again on each language change.
constexpr QSize DIALOG_SIZE{400, 300};
constexpr int TITLE_HEIGHT = 48;
constexpr int SIGN_SIZE = 40;
constexpr QSize BUTTON_SIZE{80, 40};

/// The round red warning sign with its white exclamation mark, drawn at any scale.
class WarningSign : public QWidget
{
public:
    explicit WarningSign(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("resetKeysSign"));
        setFixedSize(SIGN_SIZE, SIGN_SIZE);
    }

protected:
    // Every measure derives from the widget's size. At 40 px the stroke is 4 wide, the bar covers
    // x 18 to 22 and y 8 to 24, and the dot sits at (20, 30) with a radius of 2.6.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::ERROR_COLOR);
        p.drawEllipse(rect());
        p.setBrush(Qt::white);
        const qreal w = width() / 10.0; // the stroke's width
        const qreal cx = width() / 2.0;
        p.drawRoundedRect(QRectF(cx - w / 2, height() * 0.2, w, height() * 0.4), w / 2, w / 2);
        p.drawEllipse(QPointF(cx, height() * 0.75), w * 0.65, w * 0.65);
    }
};

} // namespace

ResetKeysDialog::ResetKeysDialog(LanguageService *language, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_language(language)
{
    setObjectName(QStringLiteral("resetKeysDialog"));
    setModal(true);
    setFixedSize(DIALOG_SIZE);
    auto *column = new QVBoxLayout(this);
    // No margin at the sides or the top, so that the title row reaches the dialog's edges.
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);
    column->addWidget(buildTitleRow());
    // This stretch and the equal one below the text share the spare height, which keeps the sign
    // and the question centred between title and buttons.
    column->addStretch(1);
    column->addWidget(new WarningSign(this), 0, Qt::AlignHCenter);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("resetKeysText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setContentsMargins(32, 16, 32, 0);
    column->addWidget(m_text);
    column->addStretch(1);
    column->addLayout(buildButtons());

    connect(m_language, &LanguageService::languageChanged, this, &ResetKeysDialog::retranslate);
    // Needs all labels and buttons to exist, so it must stay after both build helpers.
    retranslate();
    m_cancel->setFocus();
}

QWidget *ResetKeysDialog::buildTitleRow()
{
    auto *titleRow = new QWidget(this);
    titleRow->setObjectName(QStringLiteral("resetKeysTitleRow"));
    // Lets a style sheet paint this plain widget's background.
    titleRow->setAttribute(Qt::WA_StyledBackground);
    titleRow->setFixedHeight(TITLE_HEIGHT);
    auto *row = new QHBoxLayout(titleRow);
    row->setContentsMargins(20, 0, 12, 0);
    m_title = new QLabel(titleRow);
    m_title->setObjectName(QStringLiteral("resetKeysTitle"));
    m_close = new QToolButton(titleRow);
    m_close->setObjectName(QStringLiteral("resetKeysClose"));
    m_close->setText(QStringLiteral("×"));
    m_close->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_title, 1);
    row->addWidget(m_close);
    connect(m_close, &QToolButton::clicked, this, &ResetKeysDialog::reject);
    return titleRow;
}

// The returned layout has no parent yet; the caller's addLayout() takes ownership. The buttons
// belong to the dialog itself.
QLayout *ResetKeysDialog::buildButtons()
{
    m_reset = new QPushButton(this);
    m_reset->setObjectName(QStringLiteral("resetKeysConfirm"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("resetKeysCancel"));
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->addStretch(1);
    for (QPushButton *b : {m_reset, m_cancel}) {
        b->setFixedSize(BUTTON_SIZE);
        b->setCursor(Qt::PointingHandCursor);
        // Push buttons in a dialog are auto-default, so Enter would press whichever has the focus.
        // With that off, Enter goes to the default button, Cancel, even while Reset has the focus;
        // Space still presses Reset.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    row->addStretch(1);
    m_cancel->setDefault(true);
    connect(m_reset, &QPushButton::clicked, this, &ResetKeysDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &ResetKeysDialog::reject);
    return row;
}

void ResetKeysDialog::retranslate()
{
    m_title->setText(m_language->t(QStringLiteral("tips")));
    // The frameless dialog shows no title bar, but the window system and screen readers still use
    // the window title.
    setWindowTitle(m_title->text());
    m_text->setText(m_language->t(QStringLiteral("restAllDefaultComfirm")));
    m_reset->setText(m_language->t(QStringLiteral("reset")));
    m_cancel->setText(m_language->t(QStringLiteral("cancel")));
    m_reset->setAccessibleName(m_reset->text());
    m_cancel->setAccessibleName(m_cancel->text());
    // The cross shows only a sign, so it gets a spoken name of its own.
    m_close->setAccessibleName(m_language->t(QStringLiteral("dialogClose")));
}

} // namespace zt
