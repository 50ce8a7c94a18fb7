// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buttons/macro.h"
#include "storage/storage_items.h"

#include <QObject>
#include <functional>
#include <optional>

namespace zt {

class Storage;

/// The user's macros of one product, kept in Storage under "macro_" + product name as the
/// JSON text of the list. Every device with the same product name shares one list.
///
/// Every change is one read-change-write of the list as it is on disk (another program may
/// have changed it since it was shown), and the list written becomes the current one.
/// Positions name the macros of the current list, the one the user saw. The list follows
/// changes that another program makes to the stored list (macroListChanged).
class MacroStore : public QObject
{
    Q_OBJECT
public:
    /// What a change makes of the list on disk: the new list, or nothing to leave it.
    using ListChange = std::function<std::optional<QList<Macro>>(const QList<Macro> &onDisk)>;

    explicit MacroStore(Storage *storage, QObject *parent = nullptr);

    /// The key prefix of the stored lists.
    static QString storageKeyPrefix() { return QStringLiteral("macro_"); }

    /// The current list of macros.
    const QList<Macro> &macroList() const { return m_list; }
    /// Replaces the stored list by `list`, the empty list too (a list put back after a failed
    /// save must replace what the save stored); yields whether it was stored. Before initMacro
    /// only the current list changes.
    StorageUpdate setMacroList(const QList<Macro> &list);
    /// Stores what `change` makes of the list on disk; yields whether it was stored.
    StorageUpdate setMacroList(const ListChange &change);
    /// Remembers the product name and reads its stored list: when one is stored it becomes the
    /// current list and is yielded; otherwise yields an empty list and keeps the current one.
    /// An unreadable stored text counts as nothing stored and is kept under key + ".corrupt".
    QList<Macro> initMacro(const QString &productName);
    /// The list on disk with `macros` put in from `position` of the current list on: each
    /// replaces the macro shown there, or is appended past the end of what was shown (and when
    /// the one shown is no longer on disk); a macro without a loop mode gets mode 0. A change
    /// for setMacroList; stores nothing.
    QList<Macro> withMacrosAt(QList<Macro> onDisk, int position, const QList<Macro> &macros) const;
    /// Whether some macro other than the one at `exceptPosition` has exactly this name (an
    /// editor passes the position of the macro it edits).
    bool checkName(const QString &name, int exceptPosition = -1) const;
    /// Removes the macro at `position` from the stored list; later macros move up one. The
    /// list is stored even when it becomes empty, so that deleted macros do not come back. A
    /// macro that is no longer on disk is not looked for further; yields whether stored.
    StorageUpdate deleteMacro(int position);
    /// Where the macro at `position` of the current list is in `onDisk`: at the same position
    /// when it is there, else the first equal one; -1 when it is gone.
    int locate(const QList<Macro> &onDisk, int position) const;

    /// The product name given to initMacro.
    QString productName() const { return m_productName; }
    /// The Storage key of the current product's list.
    QString storageKey() const { return storageKeyPrefix() + m_productName; }

signals:
    void macroListChanged();

private:
    void assign(const QList<Macro> &list);
    void followDisk(const QStringList &keys);

    Storage *m_storage;
    QString m_productName;
    bool m_named = false;
    QList<Macro> m_list;
};

} // namespace zt
