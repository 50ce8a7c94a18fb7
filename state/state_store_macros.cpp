// SPDX-License-Identifier: GPL-3.0-or-later
// The macro operations of the state store: saving and deleting, with the button table and the
// mouse's macro memory following the list.

#include "buttons/macro_encoder.h"
#include "protocol/mouse_device.h"
#include "state/state_log.h"
#include "state/state_store.h"

#include <QPointer>
#include <algorithm>

namespace zt {

namespace {

/// The window shows every refusal of a macro save as "saveFail"; the rule tells them apart.
OperationResult refused(const char *rule, int macro, const QString &detail)
{
    return OperationResult::refused(QStringLiteral("saveFail"), QLatin1String(rule), detail, macro);
}

bool loopModeExists(int mode)
{
    return std::any_of(MacroLoopMode::All.cbegin(), MacroLoopMode::All.cend(),
                       [mode](const MacroLoopMode::Info &info) { return info.mode == mode; });
}

} // namespace

OperationResult StateStore::checkMacros(const QList<Macro> &macros) const
{
    for (qsizetype i = 0; i < macros.size(); ++i) {
        const Macro &m = macros.at(i);
        if (m.name.trimmed().isEmpty() || m.name.size() > Macro::MaxNameLength)
            return refused(
                "macroName", int(i),
                QStringLiteral("a macro's name has 1 to %1 characters").arg(Macro::MaxNameLength));
        const int mode = m.type == MacroLoopMode::Unset ? MacroLoopMode::Repeat : m.type;
        if (!loopModeExists(mode))
            return refused("macroLoopMode", int(i),
                           QStringLiteral("loop mode %1 does not exist; the modes are 0, 2, 3 "
                                          "and 4")
                               .arg(mode));
        if (mode == MacroLoopMode::UntilSameKey && !m_hasMacroType4)
            return refused("macroLoopMode4", int(i),
                           QStringLiteral("loop mode 4 needs firmware 2.0.0 or later (the mouse "
                                          "has %1)")
                               .arg(m_deviceVersion));
    }
    return OperationResult::done();
}

ButtonTable StateStore::withMacroButtonsRefreshed(const QList<Macro> &list, qsizetype earlier) const
{
    // Only the macros that were there before can have buttons; a new one has none yet.
    ButtonTable table = m_mouseKeys;
    for (auto &r : table) {
        if (r.type != ButtonActionType::Macro || r.code1 < 0 || r.code1 >= earlier ||
            r.code1 >= list.size())
            continue;
        const Macro &m = list.at(r.code1);
        r.keyName = m.name;
        r.code2 = m.repeatCount();
        r.code3 = m.type;
    }
    return table;
}

QCoro::Task<OperationResult> StateStore::saveMacros(int position, QList<Macro> macros)
{
    const BusyGuard busy(this);
    const QList<Macro> shown = m_macro.macroList();
    if (position < 0 || position > shown.size())
        co_return refused("noSuchPosition", -1,
                          QStringLiteral("position %1 is outside the macro list (0 to %2)")
                              .arg(position)
                              .arg(shown.size()));
    if (OperationResult check = checkMacros(macros); !check.ok())
        co_return check;

    // Marked first: the mouse holds the macro memory of the configuration in use.
    const StoredEdit marked = storeEdit([](Profile &) { return OperationResult::done(); },
                                        MacrosPart | KeysPart, EditOf::InUse);
    if (!marked.result.ok())
        co_return marked.result;
    // Put into the list as it is on disk; refused there, before anything is stored or sent,
    // when the list no longer fits the mouse.
    // The area is encoded here once and is what goes to the mouse.
    QString tooLarge;
    QList<Macro> before;
    QList<Macro> list;
    QByteArray area;
    const StorageUpdate stored =
        m_macro.setMacroList([&](const QList<Macro> &onDisk) -> std::optional<QList<Macro>> {
            before = onDisk;
            list = m_macro.withMacrosAt(onDisk, position, macros);
            const std::optional<QByteArray> encoded = MacroEncoder().buildArea(list, &tooLarge);
            if (!encoded)
                return std::nullopt;
            tooLarge.clear();
            area = *encoded;
            return list;
        });
    if (!stored.kept() || !tooLarge.isEmpty()) {
        dropEdit(marked);
        co_return tooLarge.isEmpty()
            ? OperationResult::notStored(
                  QStringLiteral("the macros were not stored: %1").arg(stored.error))
            : refused("macroTooLarge", -1, tooLarge);
    }

    // The buttons that play the macros follow them; the table and the macro memory then go
    // to the mouse together.
    const ButtonTable refreshed = withMacroButtonsRefreshed(list, before.size());
    if (refreshed != m_mouseKeys) {
        StoredEdit keys = storeKeys(refreshed);
        if (!keys.result.ok()) {
            dropEdit(marked);
            co_return keys.result;
        }
        if (keys.toMouse) {
            keys.parts |= marked.parts;
            dropEdit(marked);
            auto writing = writeInUse(keys);
            co_return co_await writing;
        }
    }
    auto writing = writeInUse(marked);
    co_return co_await writing;
}

QCoro::Task<OperationResult> StateStore::deleteMacro(int position)
{
    const BusyGuard busy(this);
    if (position < 0 || position >= m_macro.macroList().size())
        co_return refused("noSuchPosition", position,
                          QStringLiteral("there is no macro %1").arg(position));
    const StoredEdit marked =
        storeEdit([](Profile &) { return OperationResult::done(); }, MacrosPart, EditOf::InUse);
    if (!marked.result.ok())
        co_return marked.result;
    QList<Macro> before;
    int deletedAt = -1;
    const StorageUpdate deleted =
        m_macro.setMacroList([&](const QList<Macro> &onDisk) -> std::optional<QList<Macro>> {
            deletedAt = m_macro.locate(onDisk, position);
            if (deletedAt < 0)
                return std::nullopt;
            before = onDisk;
            QList<Macro> list = onDisk;
            list.removeAt(deletedAt);
            return list;
        });
    if (!deleted.kept() || deletedAt < 0) {
        dropEdit(marked);
        co_return deleted.kept()
            ? refused("noSuchPosition", position,
                      QStringLiteral("macro %1 was deleted meanwhile").arg(position))
            : OperationResult::notStored(
                  QStringLiteral("nothing was changed: %1").arg(deleted.error));
    }
    // The buttons that played it return to their factory actions; those of later macros follow
    // them down one place. The table goes first, so that no button plays a macro that moved
    // into its place.
    const ButtonTable factory = factoryKeys();
    StoredEdit edit = storeEdit(
        [&](Profile &p) {
            for (auto &r : p.mouseKeys) {
                if (r.type != ButtonActionType::Macro)
                    continue;
                if (r.code1 == deletedAt && r.index >= 0 && r.index < factory.size()) {
                    r.keyName = factory.at(r.index).keyName;
                    r.setAction(factory.at(r.index).action());
                } else if (r.code1 > deletedAt) {
                    r.code1 -= 1;
                }
            }
            return OperationResult::done();
        },
        KeysPart);
    if (edit.result.is(OperationResult::Kind::NotStored)) {
        // The stored buttons still name the macros by their old places: the list goes back,
        // unless another program changed it meanwhile.
        const QList<Macro> after = m_macro.macroList();
        m_macro.setMacroList([&](const QList<Macro> &onDisk) -> std::optional<QList<Macro>> {
            if (before.isEmpty() || onDisk != after)
                return std::nullopt;
            return before;
        });
        dropEdit(marked);
        co_return edit.result;
    }
    edit.parts |= marked.parts;
    if (!edit.toMouse && marked.toMouse) {
        // Another configuration's buttons changed; the mouse takes the macro memory.
        auto writing = writeInUse(marked, MacrosGo::Last);
        co_return co_await writing;
    }
    dropEdit(marked);
    auto writing = writeInUse(edit, MacrosGo::Last);
    co_return co_await writing;
}

} // namespace zt
