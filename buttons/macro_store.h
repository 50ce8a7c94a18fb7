#pragma once

#include "buttons/macro.h"

#include <QObject>
#include <functional>

namespace zt {

class Storage;

/// The user's macros of one product, kept in Storage under "macro_" + product name as the
/// JSON text of the list. Every device with the same product name shares one list.
class MacroStore : public QObject
{
    Q_OBJECT
public:
    explicit MacroStore(Storage *storage, QObject *parent = nullptr);

    /// The key prefix of the stored lists.
    static QString storageKeyPrefix() { return QStringLiteral("macro_"); }

    /// The current list of macros.
    const QList<Macro> &macroList() const { return m_list; }
    /// Replaces the list and stores it, the empty list too: a list put back after a failed
    /// save must replace what the save stored.
    void setMacroList(const QList<Macro> &list);
    /// Replaces the list by what `change` makes of the current one, and stores it.
    void setMacroList(const std::function<QList<Macro>(const QList<Macro> &)> &change);
    /// Remembers the product name and reads its stored list: when one is stored it becomes the
    /// current list and is yielded; otherwise yields an empty list and keeps the current one.
    /// An unreadable stored text counts as nothing stored and is kept under key + ".corrupt".
    QList<Macro> initMacro(const QString &productName);
    /// Puts `macro` at `position` (the end of the list appends; a position past it is ignored)
    /// and yields a copy of the new list. A macro without a loop mode gets mode 0.
    QList<Macro> changeMacro(int position, const Macro &macro);
    /// Whether some macro other than the one at `exceptPosition` has exactly this name (an
    /// editor passes the position of the macro it edits).
    bool checkName(const QString &name, int exceptPosition = -1) const;
    /// Removes the macro at `position`; later macros move up one. The list is stored even when
    /// it becomes empty, so that deleted macros do not come back.
    void deleteMacro(int position);

    /// The product name given to initMacro.
    QString productName() const { return m_productName; }
    /// The Storage key of the current product's list.
    QString storageKey() const { return storageKeyPrefix() + m_productName; }

signals:
    void macroListChanged();

private:
    void store(bool evenWhenEmpty);

    Storage *m_storage;
    QString m_productName;
    bool m_named = false;
    QList<Macro> m_list;
};

} // namespace zt
