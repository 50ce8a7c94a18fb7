// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/macros/macro_name_field.h"

#include "buttons/macro.h"
#include "i18n/language_service.h"
#include "panels/macros/macro_icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace zt {

// Shows a macro's name and lets the user change it in place. Everything sits in one row, and the
// two states differ in which widgets are visible: the label and pencil at rest, the field with its
// cross and check mark while editing. startEditing() copies m_name into the field, commit() stores
// the field's text and emits nameCommitted, and leave() only goes back, so m_name is the value a
// cancelled edit returns to. The field's visibility is the editing state; there is no separate
// flag. `language` is used at once and must not be null.
MacroNameField::MacroNameField(LanguageService *language, NameTaken taken, QWidget *parent)
    : QWidget(parent), m_language(language), m_taken(std::move(taken)), m_label(new QLabel(this)),
      m_count(new QLabel(this)), m_pencil(new QToolButton(this)), m_field(new QLineEdit(this)),
      m_cross(new QToolButton(this)), m_check(new QToolButton(this)), m_warning(new QLabel(this))
{
    setObjectName(QStringLiteral("macroNameField"));
    m_label->setObjectName(QStringLiteral("macroNameLabel"));
    m_count->setObjectName(QStringLiteral("macroNameCount"));
    m_pencil->setObjectName(QStringLiteral("macroNamePencil"));
    m_pencil->setIcon(MacroIcons::pencil());
    m_pencil->setIconSize(QSize(16, 16));
    m_pencil->setAutoRaise(true); // drawn in the accent colour under the pointer
    m_field->setObjectName(QStringLiteral("macroNameEdit"));
    m_field->setMaxLength(Macro::MaxNameLength);
    m_cross->setObjectName(QStringLiteral("macroNameCancel"));
    m_cross->setText(QStringLiteral("✕"));
    m_check->setObjectName(QStringLiteral("macroNameCommit"));
    m_check->setText(QStringLiteral("✓"));
    m_warning->setObjectName(QStringLiteral("macroNameWarning"));
    m_field->installEventFilter(this);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // A hidden widget takes no room in the layout, so label and field can swap places in the row.
    for (QWidget *w : {static_cast<QWidget *>(m_label), static_cast<QWidget *>(m_field),
                       static_cast<QWidget *>(m_count), static_cast<QWidget *>(m_pencil),
                       static_cast<QWidget *>(m_cross), static_cast<QWidget *>(m_check),
                       static_cast<QWidget *>(m_warning)})
        row->addWidget(w);

    connect(m_pencil, &QToolButton::clicked, this, &MacroNameField::startEditing);
    connect(m_check, &QToolButton::clicked, this, &MacroNameField::commit);
    connect(m_field, &QLineEdit::returnPressed, this, &MacroNameField::commit);
    connect(m_cross, &QToolButton::clicked, this, &MacroNameField::leave);
    // textEdited fires for the user's edits only, not for setText(), so startEditing() has to call
    // updateCount() itself.
    connect(m_field, &QLineEdit::textEdited, this, &MacroNameField::updateCount);
    m_field->setPlaceholderText(m_language->t(QStringLiteral("macroName")));
    m_field->setAccessibleName(m_language->t(QStringLiteral("macroName")));
    m_pencil->setAccessibleName(m_language->t(QStringLiteral("rename")));
    m_check->setAccessibleName(m_language->t(QStringLiteral("save")));
    m_cross->setAccessibleName(m_language->t(QStringLiteral("cancel")));
    connect(m_language, &LanguageService::languageChanged, this, [this] {
        m_field->setPlaceholderText(m_language->t(QStringLiteral("macroName")));
        m_warning->setText(m_language->t(QStringLiteral("haveSameName")));
    });
    // Puts the new widget into its resting state; without it the field, cross and check mark would
    // show from the start.
    leave();
}

void MacroNameField::setName(const QString &name)
{
    m_name = name;
    m_label->setText(name);
    updateCount();
}

void MacroNameField::setEditable(bool editable)
{
    // The pencil stays hidden while the field is open, whatever `editable` says.
    m_pencil->setVisible(editable && !m_field->isVisible());
}

void MacroNameField::startEditing()
{
    m_label->hide();
    m_pencil->hide();
    m_field->setText(m_name);
    m_field->show();
    m_cross->show();
    m_check->show();
    m_field->selectAll();
    m_field->setFocus(Qt::OtherFocusReason);
    updateCount();
}

void MacroNameField::commit()
{
    if (!m_field->isVisible())
        return;
    const QString text = m_field->text();
    // setName() comes before leave(), whose updateCount() then counts the stored name: an empty
    // entry ends as 未命名 with a count of 3.
    setName(text.isEmpty() ? unnamed() : text);
    leave();
    // Goes out last, when name() and the view are already settled.
    emit nameCommitted(m_name);
}

void MacroNameField::leave()
{
    m_field->hide();
    m_cross->hide();
    m_check->hide();
    m_warning->hide();
    m_label->show();
    m_pencil->show();
    updateCount();
}

// Runs on each state change and each edit. An empty `taken` function just means no warning; it is
// tested first because calling an empty std::function throws.
void MacroNameField::updateCount()
{
    const bool editing = m_field->isVisible();
    const QString shown = editing ? m_field->text() : m_name;
    m_count->setText(QStringLiteral("%1/%2").arg(shown.size()).arg(Macro::MaxNameLength));
    // A taken name is no refusal, but the user should know before saving it.
    const bool taken = editing && !shown.isEmpty() && m_taken && m_taken(shown);
    m_warning->setText(m_language->t(QStringLiteral("haveSameName")));
    m_warning->setVisible(taken);
}

bool MacroNameField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        leave();
        // Taken here, so that Escape does not go on to a parent that might close on it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zt
