// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/macro_store.h"

#include "storage/storage.h"
#include "storage/stored_json.h"

namespace zt {

namespace {

// Passed to StoredJson as the test of a stored value. The code below dereferences
// macroListFromJson without a check and relies on this test having accepted the value.
bool isMacroList(const QJsonValue &v)
{
    return macroListFromJson(v).has_value();
}

} // namespace

MacroStore::MacroStore(Storage *storage, QObject *parent) : QObject(parent), m_storage(storage)
{
    if (m_storage)
        connect(m_storage, &Storage::itemsChangedOnDisk, this, &MacroStore::followDisk);
}

StorageUpdate MacroStore::setMacroList(const QList<Macro> &list)
{
    return setMacroList([&list](const QList<Macro> &) { return list; });
}

StorageUpdate MacroStore::setMacroList(const ListChange &change)
{
    // Without a product name there is no key to store under yet.
    if (!m_named) {
        // The change works on the current list here, and the empty update returned says nothing
        // about whether that list changed.
        if (const auto next = change(m_list))
            assign(*next);
        return {};
    }
    // Holds the list to show afterwards: the changed one, or the one found on disk when the change
    // left it alone. That way edits by another program show up even when nothing is written.
    std::optional<QList<Macro>> result;
    const StorageUpdate stored = StoredJson::update(
        m_storage, storageKey(), isMacroList,
        [&](const std::optional<QJsonValue> &value) -> std::optional<QJsonValue> {
            const QList<Macro> onDisk = value ? *macroListFromJson(*value) : QList<Macro>();
            result = onDisk;
            const auto next = change(onDisk);
            // An equal list is not written again.
            if (!next || *next == onDisk)
                return std::nullopt;
            result = next;
            return macroListToJson(*next);
        });
    if (stored.kept() && result)
        assign(*result);
    return stored;
}

QList<Macro> MacroStore::initMacro(const QString &productName)
{
    m_productName = productName;
    // From here on setMacroList goes to storage and followDisk reacts to changes of this key.
    m_named = true;
    const auto value = StoredJson::read(m_storage, storageKey(), isMacroList);
    if (!value)
        return {};
    assign(*macroListFromJson(*value));
    return m_list;
}

QList<Macro> MacroStore::withMacrosAt(QList<Macro> onDisk, int position,
                                      const QList<Macro> &macros) const
{
    for (qsizetype i = 0; i < macros.size(); ++i) {
        Macro m = macros.at(i);
        if (m.type < 0)
            m.type = MacroLoopMode::Repeat;
        // Positions refer to the current list, so each is looked up on disk anew. With A, B both
        // shown and stored, putting X, Y in from position 1 replaces B with X and appends Y, as
        // position 2 was never shown.
        const int at = locate(onDisk, position + int(i));
        if (at >= 0)
            onDisk[at] = m;
        else
            onDisk.append(m);
    }
    return onDisk;
}

bool MacroStore::checkName(const QString &name, int exceptPosition) const
{
    // The comparison is case-sensitive, and the default position of -1 excludes no macro.
    for (qsizetype i = 0; i < m_list.size(); ++i)
        if (i != exceptPosition && m_list.at(i).name == name)
            return true;
    return false;
}

StorageUpdate MacroStore::deleteMacro(int position)
{
    if (position < 0 || position >= m_list.size())
        return {};
    return setMacroList([&](QList<Macro> onDisk) -> std::optional<QList<Macro>> {
        // Looked up in the list as read for this write, so a macro that moved on disk is still the
        // one removed.
        const int at = locate(onDisk, position);
        if (at < 0)
            return std::nullopt;
        onDisk.removeAt(at);
        return onDisk;
    });
}

int MacroStore::locate(const QList<Macro> &onDisk, int position) const
{
    if (position < 0 || position >= m_list.size())
        return -1;
    const Macro &seen = m_list.at(position);
    // The same position is tried first so that, of two equal macros, the one the user picked is
    // found. If the disk now holds C, A, B and the user saw A, B, position 1 leads to index 2.
    if (position < onDisk.size() && onDisk.at(position) == seen)
        return position;
    return int(onDisk.indexOf(seen));
}

void MacroStore::assign(const QList<Macro> &list)
{
    if (m_list == list)
        return;
    // The list is replaced before the signal goes out, so receivers that call macroList() see the
    // new one. An equal list sends no signal.
    m_list = list;
    emit macroListChanged();
}

void MacroStore::followDisk(const QStringList &keys)
{
    if (!m_named || !keys.contains(storageKey()))
        return;
    // When no readable list is stored any more, the current one stays.
    if (const auto value = StoredJson::read(m_storage, storageKey(), isMacroList))
        assign(*macroListFromJson(*value));
}

} // namespace zt
