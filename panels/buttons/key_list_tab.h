// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/asset_store.h"
#include "buttons/key_vocabulary.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

namespace zt {

class KeyEntryButton;
class LanguageService;

/// One of the assignment box's function lists, with its hint line and folding groups.
class KeyListTab : public QWidget
{
    Q_OBJECT
public:
    /// Which list: its labels are message keys (System, Command) or literal (Keyboard), and the
    /// command list shows rows with descriptions rather than tiles.
    enum class Kind
    {
        System,
        Keyboard,
        Command
    };

    KeyListTab(Kind kind, const QList<KeyGroup> &groups, LanguageService *language,
               const AssetStore &assets, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    /// The label a slot takes for `entry`: translated now for the system list, as written for
    /// the keyboard and command lists.
    QString slotLabel(const KeyEntry &entry) const;
    /// The entry at `position` of group `group`, or null.
    KeyEntryButton *entry(int group, int position) const;
    /// The first entry whose name is `name`, or null.
    KeyEntryButton *entryNamed(const QString &name) const;
    /// Whether the entries of group `group` are shown.
    bool isGroupUnfolded(int group) const;
    /// Highlights the entry at `position` of group `group` (the list's last clicked one).
    void setHighlighted(int group, int position);
    /// The highlighted entry, or null.
    KeyEntryButton *highlighted() const;
    /// Shows every text in the current language.
    void retranslate();

signals:
    /// An entry was clicked or Enter was pressed on it.
    void entryClicked(const zt::KeyEntry &entry, int group, int position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Group
    {
        KeyGroup data;
        QPushButton *header = nullptr;
        QLabel *title = nullptr;
        QLabel *arrow = nullptr;
        QWidget *body = nullptr;
        QList<KeyEntryButton *> entries;
    };

    void addGroup(QWidget *content, int index, const KeyGroup &group);
    KeyEntryButton *makeEntry(QWidget *body, const KeyEntry &entry, int group, int position);
    void toggle(int group);
    void step(QWidget *from, int direction);
    QList<QWidget *> focusChain() const;
    QString hintKey() const;

    Kind m_kind;
    LanguageService *m_language;
    AssetStore m_assets;
    QLabel *m_hint = nullptr;
    QScrollArea *m_scroll = nullptr;
    QList<Group> m_groups;
    KeyEntryButton *m_highlighted = nullptr;
};

} // namespace zt
