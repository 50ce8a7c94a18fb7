// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/buttons/assignment_box.h"

#include "i18n/language_service.h"
#include "panels/macros/macro_tab.h"
#include "ui/page_document.h"

#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zt {

namespace {

// Builds a tab widget from three function lists and a macro tab, and forwards a click in any of
// the lists as one signal that also names the list. The tabs are added without titles; the closing
// retranslate() fills them in by position, and later calls renew them together with the texts of
// the lists.
constexpr int BOX_WIDTH = 360;

/// The message keys of the tab labels, in tab order.
const QStringList &tabKeys()
{
    // Key i titles tab i, so this order has to match the order in which the constructor adds the
    // tabs.
    static const QStringList keys{QStringLiteral("systemKey"), QStringLiteral("keyboardKey"),
                                  QStringLiteral("order"), QStringLiteral("recordMacro")};
    return keys;
}

} // namespace

AssignmentBox::AssignmentBox(const PanelContext &context, const KeyVocabulary &vocabulary,
                             QWidget *parent)
    : QFrame(parent), m_language(context.document->language())
{
    setObjectName(QStringLiteral("assignmentBox"));
    setFixedWidth(BOX_WIDTH);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("assignmentTabs"));
    m_tabs->tabBar()->setExpanding(true);
    m_tabs->tabBar()->setDrawBase(false);
    layout->addWidget(m_tabs);

    const AssetStore &assets = context.document->assets();
    const std::pair<KeyListTab::Kind, const QList<KeyGroup> *> lists[] = {
        {KeyListTab::Kind::System, &vocabulary.systemKey()},
        {KeyListTab::Kind::Keyboard, &vocabulary.keyboard()},
        {KeyListTab::Kind::Command, &vocabulary.other()},
    };
    for (const auto &[kind, groups] : lists) {
        auto *list = new KeyListTab(kind, *groups, m_language, assets, m_tabs);
        // The list's own signal does not say which list sent it, so the lambda adds the pointer;
        // the receiver needs it to build the slot's label and to highlight the entry.
        connect(list, &KeyListTab::entryClicked, this,
                [this, list](const KeyEntry &entry, int group, int position) {
                    emit entryClicked(list, entry, group, position);
                });
        m_lists.append(list);
        m_tabs->addTab(list, QString());
    }
    m_macroTab = new MacroTab(context, m_tabs);
    m_tabs->addTab(m_macroTab, QString());
    m_tabs->setCurrentIndex(0);
    retranslate();
}

void AssignmentBox::retranslate()
{
    // Stopping at the shorter of the two keeps both the key and the tab index in range.
    for (int i = 0; i < tabKeys().size() && i < m_tabs->count(); ++i) {
        const QString title = m_language->t(tabKeys().at(i));
        m_tabs->setTabText(i, title);
        // A list that scrolls is a stop of the Tab key: a screen reader names it by its tab.
        for (auto *scroll : m_tabs->widget(i)->findChildren<QAbstractScrollArea *>())
            scroll->setAccessibleName(title);
    }
    // The macro tab is not in m_lists, so it gets just its title and the names of its scroll areas
    // from here.
    for (KeyListTab *list : std::as_const(m_lists))
        list->retranslate();
}

} // namespace zt
