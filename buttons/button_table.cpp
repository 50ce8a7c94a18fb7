// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/button_table.h"

#include "buttons/macro.h"

namespace zt::ButtonSlots {

namespace {

// Builds the factory table and derives changed tables from it, by merging in what the mouse
// reports or by replacing one button. Each function returns a new table and leaves its arguments
// as they were. Labels come from here and action bytes from BuiltInSlotTable, joined by slot
// number.
struct FactoryLabel
{
    const char *keyName;
    const char *lang;
};

// Row order is slot order and must match BuiltInSlotTable, since factoryRecords pairs both by
// position.
constexpr std::array<FactoryLabel, Count> FactoryLabels{{
    {"leftButton", "102"},
    {"rightButton", "104"},
    {"middleButton", "105"},
    {"backward", "107"},
    {"forward", "106"},
    {"dpi", "110_dpi"},
    {"scrollUp", "108"},
    {"scrollDown", "109"},
    {"DPI +", "111_dpiadd"},
    {"DPI -", "111_dpisubtract"},
}};

} // namespace

ButtonTable factoryRecords()
{
    ButtonTable table;
    for (int i = 0; i < Count; ++i) {
        ButtonActionRecord r;
        r.index = i;
        r.keyValue = i;
        r.keyName = QString::fromUtf8(FactoryLabels[i].keyName);
        r.lang = QString::fromUtf8(FactoryLabels[i].lang);
        r.setAction(BuiltInSlotTable[i]);
        table.append(r);
    }
    return table;
}

bool isFactoryAction(int slot, const ButtonAction &action)
{
    if (slot < 0 || slot >= Count)
        return false;
    const ButtonAction &f = BuiltInSlotTable[slot];
    if (action.type != f.type || action.code1 != f.code1)
        return false;
    // Slots 6 and 7 share type 33 and code1 56 and differ only in code2, 1 against 255; slots 8
    // and 9 differ there too. code3 is not compared for any slot.
    return slot < 6 || action.code2 == f.code2;
}

QString reassignRefusal(int slot)
{
    return slot == 0 ? QStringLiteral("leftBtnNoChange") : QString();
}

ButtonTable mergeTable(const ButtonTable &factory, const ButtonTable &mouse,
                       const ActionLabelFn &label, const QList<Macro> &macros)
{
    ButtonTable merged = factory;
    // Stops at the shorter table, so slots the mouse did not report keep their factory record.
    for (int i = 0; i < merged.size() && i < mouse.size(); ++i) {
        const ButtonAction a = mouse.at(i).action();
        if (a.type == ButtonActionType::None || a.type == ButtonActionType::Empty)
            continue;
        ButtonActionRecord &r = merged[i];
        r.setAction(a);
        // code1 is the macro's position counted from 0: with two macros, 1 names the second, while
        // 2 goes to `label`.
        if (a.type == ButtonActionType::Macro && a.code1 < macros.size())
            r.keyName = macros.at(a.code1).name;
        else
            r.keyName = label ? label(a) : QString();
    }
    return merged;
}

ButtonTable withChangedButton(const ButtonTable &table, int index, const QString &keyName,
                              const ButtonAction &action)
{
    ButtonTable copy = table;
    // Matches the `index` member, not the position in the list; without a match the copy equals
    // the original.
    for (auto &r : copy) {
        if (r.index == index) {
            r.keyName = keyName;
            r.setAction(action);
        }
    }
    return copy;
}

ButtonTable withFactoryButton(const ButtonTable &table, const ButtonTable &factory, int index)
{
    // Here `index` is a position in `factory`; outside it, the table comes back unchanged.
    if (index < 0 || index >= factory.size())
        return table;
    const ButtonActionRecord &f = factory.at(index);
    return withChangedButton(table, index, f.keyName, f.action());
}

} // namespace zt::ButtonSlots
