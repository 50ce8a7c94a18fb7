// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/macros/macro_tab.h"

#include "buttons/button_table.h"
#include "buttons/key_code_mime.h"
#include "buttons/macro_encoder.h"
#include "i18n/language_service.h"
#include "panels/macros/macro_editor.h"
#include "panels/macros/macro_feedback.h"
#include "panels/macros/macro_list_row.h"
#include "panels/macros/macro_memory_text.h"
#include "state/state_store.h"
#include "ui/page_document.h"
#include "ui/result_presenter.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zt {

// Lists the stored macros and keeps the create button and the memory gauge in step with them.
// rebuild() does the whole refresh from the store; it runs at construction, on a language change
// through retranslate(), and on the store's macroListChanged. Rows act by the list position they
// were made for, so they are all replaced each time. assign() and remove() hand the change to the
// store and its outcome to the presenter. openWizard() and openEditor() share m_view, so this tab
// has one view open at a time. The context's store and document are used at once and must not be
// null.
MacroTab::MacroTab(const PanelContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_hint(new QLabel(this)),
      m_create(new QPushButton(this)), m_gauge(new QProgressBar(this))
{
    setObjectName(QStringLiteral("macroTab"));
    m_hint->setObjectName(QStringLiteral("macroAssignTip"));
    m_hint->setWordWrap(true);
    m_create->setObjectName(QStringLiteral("macroCreateButton"));
    m_gauge->setObjectName(QStringLiteral("macroMemoryGauge"));
    m_gauge->setRange(0, MacroEncoder::BankSize);
    m_gauge->setTextVisible(true);

    auto *listArea = new QWidget(this);
    listArea->setObjectName(QStringLiteral("macroList"));
    m_list = new QVBoxLayout(listArea);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(2);
    // The stretch stays last, as rebuild() inserts row k at index k before it, and keeps a short
    // list at the top.
    m_list->addStretch(1);
    // Holds the focus while the rows are made again, and when no row is left.
    listArea->setFocusPolicy(Qt::ClickFocus);
    auto *scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("macroListScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(listArea);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(10);
    column->addWidget(m_hint);
    column->addWidget(m_create);
    column->addWidget(m_gauge);
    column->addWidget(scroll, 1);

    connect(m_create, &QPushButton::clicked, this, &MacroTab::openWizard);
    connect(context.store->macro(), &MacroStore::macroListChanged, this, &MacroTab::rebuild);
    connect(context.document->language(), &LanguageService::languageChanged, this,
            &MacroTab::retranslate);
    retranslate();
}

QString MacroTab::t(const char *key) const
{
    return m_context.document->language()->t(QString::fromLatin1(key));
}

void MacroTab::retranslate()
{
    m_hint->setText(t("macroAssignTip"));
    m_create->setText(QStringLiteral("+  ") + t("newMacro"));
    m_create->setAccessibleName(t("newMacro"));
    // The rows carry translated texts and the gauge a translated format, so both are made again.
    rebuild();
}

void MacroTab::rebuild()
{
    // The focus stays in the list: a deleted row hands it to the row that takes its place.
    const QWidget *focused = QApplication::focusWidget();
    qsizetype focusedRow = -1;
    for (qsizetype k = 0; focused && k < m_rows.size(); ++k)
        if (m_rows.at(k) == focused || m_rows.at(k)->isAncestorOf(focused))
            focusedRow = k;
    // Done before the rows are hidden: hiding the focused widget would let Qt move the focus on,
    // perhaps out of the list.
    if (focusedRow >= 0)
        m_list->parentWidget()->setFocus(Qt::OtherFocusReason);
    for (MacroListRow *row : std::as_const(m_rows)) {
        m_list->removeWidget(row);
        // deleteLater() acts only when the event loop runs again; until then the old row would
        // show among the new ones.
        row->hide();
        row->deleteLater(); // a row's own click may have led here
    }
    m_rows.clear();
    const QList<Macro> &list = m_context.store->macro()->macroList();
    for (int k = 0; k < list.size(); ++k) {
        const Macro &m = list.at(k);
        // Holds the same action that assign() builds, so a dragged row carries what a click
        // assigns.
        const KeyCodePayload payload{
            m.name, ButtonAction{ButtonActionType::Macro, k, m.repeatCount(), m.type}};
        auto *row = new MacroListRow(m.name, payload, m_list->parentWidget());
        row->setTexts(t("rename"), t("delete"));
        connect(row, &MacroListRow::assignRequested, this, [this, k] { assign(k); });
        connect(row, &MacroListRow::editRequested, this, [this, k] { openEditor(k); });
        connect(row, &MacroListRow::deleteRequested, this, [this, k] { remove(k); });
        m_list->insertWidget(k, row);
        row->show(); // now, not from the loop: the focus may go to it right below
        m_rows.append(row);
    }
    if (focusedRow >= 0) {
        // Say the last of three rows, 2, had the focus and was deleted: two are left and min(2, 1)
        // picks row 1. With row 0 deleted, the new row 0 gets the focus.
        QWidget *next = m_rows.isEmpty() ? m_list->parentWidget()
                                         : m_rows.at(std::min(focusedRow, m_rows.size() - 1));
        next->setFocus(Qt::OtherFocusReason);
        m_scroll->ensureWidgetVisible(next);
    }
    m_create->setEnabled(list.size() < Macro::MaxCount);
    const auto area = MacroEncoder().buildArea(list);
    // When buildArea() yields no area, the gauge shows the bank as full.
    const int use = area ? int(area->size()) : MacroEncoder::BankSize;
    m_gauge->setValue(use);
    // The gauge's own "%v" and "%m" would leave the unit and its order to the code.
    m_gauge->setFormat(macroMemoryText(*m_context.document->language(), use));
    m_gauge->setAccessibleName(m_gauge->format());
}

MacroEditor *MacroTab::openWizard()
{
    // An open view is returned instead of a second one, even if it is the editor.
    if (m_view)
        return m_view;
    adopt(MacroEditor::openWizard(m_context));
    return m_view;
}

MacroEditor *MacroTab::openEditor(int position)
{
    // For a position outside the list with no view open this returns null.
    if (m_view || position < 0 || position >= m_context.store->macro()->macroList().size())
        return m_view;
    adopt(MacroEditor::openEditor(m_context, position));
    return m_view;
}

void MacroTab::adopt(MacroEditor *view)
{
    m_view = view;
    // The QPointer clears itself only when the view is deleted; clearing it on closed makes room
    // for the next view even if the object lives a little longer.
    connect(view, &MacroEditor::closed, this, [this] { m_view = nullptr; });
}

void MacroTab::assign(int position)
{
    StateStore *store = m_context.store;
    const int slot = store->selKeyIndex();
    // A negative slot leaves nothing to assign to. The position is checked against the list as it
    // is at this moment, before at() reads from it.
    if (slot < 0 || position >= store->macro()->macroList().size())
        return;
    if (const QString refusal = ButtonSlots::reassignRefusal(slot); !refusal.isEmpty()) {
        // The refusal is a translation key, not a finished text, hence t().
        showMacroInfo(m_context.presenter, t(refusal.toLatin1()));
        return;
    }
    const Macro &m = store->macro()->macroList().at(position);
    // Not awaited here: the table write finishes on its own and only a refusal is shown.
    // Not awaited: the presenter shows a refusal when the change ends.
    m_context.presenter->presentWhenDone(
        this, store->changeButton(
                  slot, m.name,
                  ButtonAction{ButtonActionType::Macro, position, m.repeatCount(), m.type}));
}

void MacroTab::remove(int position)
{
    // Not awaited here: the list follows the store's change signal.
    m_context.presenter->presentWhenDone(this,
                                         m_context.store->deleteMacro(position)); // not awaited
}

} // namespace zt
