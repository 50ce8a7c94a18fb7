#include "buttons/macro_store.h"

#include "buttons/stored_json.h"

namespace zt {

MacroStore::MacroStore(Storage *storage, QObject *parent) : QObject(parent), m_storage(storage) {}

void MacroStore::setMacroList(const QList<Macro> &list)
{
    m_list = list;
    store(true);
    emit macroListChanged();
}

void MacroStore::setMacroList(const std::function<QList<Macro>(const QList<Macro> &)> &change)
{
    setMacroList(change(m_list));
}

QList<Macro> MacroStore::initMacro(const QString &productName)
{
    m_productName = productName;
    m_named = true;
    const auto value = StoredJson::read(m_storage, storageKey(), [](const QJsonValue &v) {
        return macroListFromJson(v).has_value();
    });
    if (!value)
        return {};
    m_list = *macroListFromJson(*value);
    emit macroListChanged();
    return m_list;
}

QList<Macro> MacroStore::changeMacro(int position, const Macro &macro)
{
    if (position < 0 || position > m_list.size())
        return m_list;
    Macro m = macro;
    if (m.type < 0)
        m.type = MacroLoopMode::Repeat;
    if (position == m_list.size())
        m_list.append(m);
    else
        m_list[position] = m;
    store(false);
    emit macroListChanged();
    return m_list;
}

bool MacroStore::checkName(const QString &name, int exceptPosition) const
{
    for (qsizetype i = 0; i < m_list.size(); ++i)
        if (i != exceptPosition && m_list.at(i).name == name)
            return true;
    return false;
}

void MacroStore::deleteMacro(int position)
{
    if (position < 0 || position >= m_list.size())
        return;
    m_list.removeAt(position);
    store(true);
    emit macroListChanged();
}

void MacroStore::store(bool evenWhenEmpty)
{
    // Without a product name there is no key to store under yet.
    if (!m_named || (m_list.isEmpty() && !evenWhenEmpty))
        return;
    StoredJson::write(m_storage, storageKey(), macroListToJson(m_list));
}

} // namespace zt
