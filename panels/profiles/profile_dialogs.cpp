// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/profiles/profile_dialogs.h"

#include "i18n/language_service.h"
#include "state/profile_store.h"
#include "ui/primary_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zt {

namespace {

// Builds the frameless dialogs that ask for a configuration's name or confirm its deletion.
// ProfileDialogFrame supplies the title row, the close button and an empty body that the two
// others fill. In the name dialog each edit runs the caller's rule and ends in showError(), which
// alone updates the error line, the counter and, when renaming, the OK button. The dialogs change
// no configuration themselves: they emit `confirmed` or are accepted, and the caller acts on it.
// Both name and delete dialogs run retranslate() at construction and again on languageChanged.
constexpr int CREATE_MIN_WIDTH = 500;
constexpr int CREATE_MIN_HEIGHT = 260;
constexpr int CREATE_BUTTON_WIDTH = 120;
constexpr int SMALL_DIALOG_WIDTH = 420;
constexpr int SMALL_BUTTON_WIDTH = 100;
constexpr int BUTTON_HEIGHT = 40;
constexpr int COUNTER_GAP = 8;

// Equal stretches on both sides keep the two buttons centred. The row has no parent yet; the
// layout it is added to takes ownership.
QHBoxLayout *buttonRow(QPushButton *first, QPushButton *second, int width)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->addStretch(1);
    for (QPushButton *button : {first, second}) {
        button->setFixedSize(width, BUTTON_HEIGHT);
        row->addWidget(button);
    }
    row->addStretch(1);
    return row;
}

// Qt does not evaluate style sheet rules again when a dynamic property changes. Removing and
// applying the style makes a selector on such a property take effect.
void repolish(QWidget *widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

ProfileDialogFrame::ProfileDialogFrame(const QString &objectName, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_title(new QLabel(this)),
      m_close(new QToolButton(this)), m_body(new QVBoxLayout)
{
    setObjectName(objectName);
    setProperty("profileDialog", true);
    // The dialog deletes itself once closed, accepted or rejected, so whoever keeps a pointer to
    // it needs a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    m_title->setObjectName(QStringLiteral("profileDialogTitle"));
    m_close->setObjectName(QStringLiteral("profileDialogClose"));
    m_close->setText(QStringLiteral("×"));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setFocusPolicy(Qt::TabFocus);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_close, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout(this);
    // The right margin is 16 here and the body adds 8, which makes 24 as on the left. The title
    // row lacks those 8, so the close button sits further out than the fields below.
    column->setContentsMargins(24, 16, 16, 24);
    column->setSpacing(16);
    column->addLayout(titleRow);
    m_body->setContentsMargins(0, 0, 8, 0);
    m_body->setSpacing(12);
    column->addLayout(m_body, 1);
}

void ProfileDialogFrame::setTitle(const QString &title)
{
    m_title->setText(title);
    // The window has no frame to show this title, but the system can still use it, for example in
    // a window list.
    setWindowTitle(title);
    m_close->setAccessibleName(title);
}

ProfileNameDialog::ProfileNameDialog(Mode mode, LanguageService *language, Rule rule,
                                     const QString &name, QWidget *parent)
    : ProfileDialogFrame(mode == Mode::Create ? QStringLiteral("profileCreateDialog")
                                              : QStringLiteral("profileRenameDialog"),
                         parent),
      m_mode(mode), m_language(language), m_rule(std::move(rule)), m_field(new QLineEdit(this)),
      m_error(new QLabel(this)), m_ok(new PrimaryButton(QString(), this)),
      m_cancel(new QPushButton(this))
{
    m_field->setObjectName(QStringLiteral("profileNameField"));
    m_field->setMaxLength(ProfileStore::MaxNameLength);
    // Set before textChanged is connected, so the rule does not run on the initial name and the
    // dialog opens without an error.
    m_field->setText(name);
    m_error->setObjectName(QStringLiteral("profileDialogError"));
    m_error->setWordWrap(true);
    m_cancel->setObjectName(QStringLiteral("profileDialogCancel"));
    m_ok->setObjectName(QStringLiteral("profileDialogOk"));
    m_ok->setDefault(true);
    if (mode == Mode::Create) {
        setMinimumSize(CREATE_MIN_WIDTH, CREATE_MIN_HEIGHT);
        m_tip = new QLabel(this);
        m_tip->setObjectName(QStringLiteral("profileDialogTip"));
        m_tip->setWordWrap(true);
        body()->addWidget(m_tip);
        // The counter is a child of the field, so placeCounter() works in the field's coordinates.
        // It exists in Create mode only, like the tip; other methods test these pointers before
        // use.
        m_counter = new QLabel(m_field);
        m_counter->setObjectName(QStringLiteral("profileNameCounter"));
        // Installed after the counter was made, and in this mode only, so eventFilter() can call
        // placeCounter() without testing for it.
        m_field->installEventFilter(this);
    } else {
        setMinimumWidth(SMALL_DIALOG_WIDTH);
        m_label = new QLabel(this);
        m_label->setObjectName(QStringLiteral("profileDialogLabel"));
        m_label->setBuddy(m_field);
        body()->addWidget(m_label);
    }
    body()->addWidget(m_field);
    body()->addWidget(m_error);
    body()->addStretch(1);
    body()->addLayout(
        buttonRow(m_ok, m_cancel, mode == Mode::Create ? CREATE_BUTTON_WIDTH : SMALL_BUTTON_WIDTH));

    connect(m_field, &QLineEdit::textChanged, this, &ProfileNameDialog::onEdited);
    connect(m_ok, &QPushButton::clicked, this, &ProfileNameDialog::onConfirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (m_language)
        connect(m_language, &LanguageService::languageChanged, this,
                &ProfileNameDialog::retranslate);
    retranslate();
    showError({});
    m_field->setFocus();
}

void ProfileNameDialog::showError(const QString &key)
{
    // The key is kept, not the text, so that retranslate() can show the same error in the new
    // language.
    m_errorKey = key;
    m_error->setText(key.isEmpty() || !m_language ? key : m_language->t(key));
    m_error->setVisible(!key.isEmpty());
    // Runs without an error too, since each edit ends here and the count must follow the text.
    if (m_counter) {
        m_counter->setText(
            QStringLiteral("%1/%2").arg(m_field->text().size()).arg(ProfileStore::MaxNameLength));
        m_counter->setProperty("error", !key.isEmpty());
        // Needed for the "error" property set above to change the counter's look. It comes before
        // placeCounter(), as a new style can change the label's size.
        repolish(m_counter);
        placeCounter();
    }
    // When renaming, OK is off while there is an error or the field is empty. When creating, it
    // stays on and onConfirm() checks the name instead.
    if (m_mode == Mode::Rename)
        m_ok->setEnabled(key.isEmpty() && !m_field->text().isEmpty());
}

bool ProfileNameDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::Resize)
        placeCounter();
    // The resize is only observed: the event goes on to the base class and the field still handles
    // it.
    return ProfileDialogFrame::eventFilter(watched, event);
}

void ProfileNameDialog::retranslate()
{
    const auto t = [this](const char *key) {
        const QString k = QString::fromLatin1(key);
        return m_language ? m_language->t(k) : k;
    };
    setTitle(m_mode == Mode::Create ? t("createConfigName") : t("rename"));
    if (m_tip)
        m_tip->setText(t("createConfigTip"));
    if (m_label)
        m_label->setText(t("enterConfigName"));
    m_field->setPlaceholderText(t("enterConfigName"));
    m_field->setAccessibleName(t("enterConfigName"));
    m_ok->setText(t("ok"));
    m_cancel->setText(t("cancel"));
    // Comes last to translate a visible error again; with an empty key it just refreshes the
    // counter and the OK button.
    showError(m_errorKey);
}

void ProfileNameDialog::onEdited()
{
    // The rule's answer replaces whatever was shown, so an error the caller set after a refused
    // confirmation goes away with the next valid edit.
    showError(m_rule ? m_rule(m_field->text()) : QString());
}

void ProfileNameDialog::onConfirm()
{
    // A new dialog shows no error for its untouched empty field, so the rule has to run here
    // before the name is sent. Rename needs no such check, its button being off while an error is
    // shown.
    if (m_mode == Mode::Create && m_rule) {
        const QString key = m_rule(m_field->text());
        showError(key);
        if (!key.isEmpty())
            return;
    }
    emit confirmed(m_field->text());
}

void ProfileNameDialog::placeCounter()
{
    // The counter sits inside the field at its right; the text stops before it.
    m_counter->adjustSize();
    // With a field 300 wide and a counter 40 wide, the counter's left edge is at 300 - 40 - 8 - 4
    // = 248 and it ends 12 px before the field's right edge. The width is measured anew each time
    // because the count can gain a digit.
    const int width = m_counter->width();
    m_field->setTextMargins(0, 0, width + COUNTER_GAP, 0);
    m_counter->move(m_field->width() - width - COUNTER_GAP - 4,
                    (m_field->height() - m_counter->height()) / 2);
}

ProfileDeleteDialog::ProfileDeleteDialog(LanguageService *language, const QString &storedName,
                                         QWidget *parent)
    : ProfileDialogFrame(QStringLiteral("profileDeleteDialog"), parent), m_language(language),
      m_name(storedName), m_text(new QLabel(this)), m_delete(new QPushButton(this)),
      m_cancel(new QPushButton(this))
{
    setMinimumWidth(SMALL_DIALOG_WIDTH);
    m_text->setObjectName(QStringLiteral("profileDeleteText"));
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    m_delete->setObjectName(QStringLiteral("profileDeleteConfirm"));
    m_cancel->setObjectName(QStringLiteral("profileDialogCancel"));
    // Enter keeps the configuration: deleting cannot be undone.
    m_cancel->setDefault(true);
    body()->addWidget(m_text);
    body()->addStretch(1);
    body()->addLayout(buttonRow(m_delete, m_cancel, SMALL_BUTTON_WIDTH));
    connect(m_delete, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (m_language)
        connect(m_language, &LanguageService::languageChanged, this,
                &ProfileDeleteDialog::retranslate);
    retranslate();
    m_cancel->setFocus();
}

void ProfileDeleteDialog::retranslate()
{
    const auto t = [this](const char *key) {
        const QString k = QString::fromLatin1(key);
        return m_language ? m_language->t(k) : k;
    };
    setTitle(t("delConfigFile"));
    // The text is shown as rich text, so the name and both phrases are escaped: a configuration
    // called "<i>a" appears exactly so and cannot alter the markup. Only the bold tags are meant
    // as HTML.
    m_text->setText(t("sureDelPre").toHtmlEscaped() + QStringLiteral("<b>") +
                    m_name.toHtmlEscaped() + QStringLiteral("</b>") +
                    t("sureDelAfter").toHtmlEscaped());
    // Assistive tools get the sentence as plain text, without tags or escapes.
    m_text->setAccessibleName(t("sureDelPre") + m_name + t("sureDelAfter"));
    m_delete->setText(t("delete"));
    m_cancel->setText(t("cancel"));
}

} // namespace zt
