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

MacroSaveResult refused(MacroSaveResult::Error error, int macro, const QString &message)
{
    return {error, macro, QStringLiteral("saveFail"), message};
}

bool loopModeExists(int mode)
{
    return std::any_of(MacroLoopMode::All.cbegin(), MacroLoopMode::All.cend(),
                       [mode](const MacroLoopMode::Info &info) { return info.mode == mode; });
}

/// The list on disk with `macros` put in from `position` of the list the user saw (`seen`) on:
/// each replaces the macro shown there, or is appended past the end of what was shown (and
/// when the one shown is no longer on disk); a macro saved before its mode was chosen gets
/// mode 0.
QList<Macro> withMacrosAt(const MacroStore &store, QList<Macro> onDisk, int position,
                          const QList<Macro> &macros)
{
    for (qsizetype i = 0; i < macros.size(); ++i) {
        Macro m = macros.at(i);
        if (m.type == MacroLoopMode::Unset)
            m.type = MacroLoopMode::Repeat;
        const int at = store.locate(onDisk, position + int(i));
        if (at >= 0)
            onDisk[at] = m;
        else
            onDisk.append(m);
    }
    return onDisk;
}

} // namespace

MacroSaveResult StateStore::checkMacros(const QList<Macro> &macros) const
{
    using Error = MacroSaveResult::Error;
    for (qsizetype i = 0; i < macros.size(); ++i) {
        const Macro &m = macros.at(i);
        if (m.name.trimmed().isEmpty() || m.name.size() > Macro::MaxNameLength)
            return refused(
                Error::Name, int(i),
                QStringLiteral("a macro's name has 1 to %1 characters").arg(Macro::MaxNameLength));
        const int mode = m.type == MacroLoopMode::Unset ? MacroLoopMode::Repeat : m.type;
        if (!loopModeExists(mode))
            return refused(Error::LoopMode, int(i),
                           QStringLiteral("loop mode %1 does not exist; the modes are 0, 2, 3 "
                                          "and 4")
                               .arg(mode));
        if (mode == MacroLoopMode::UntilSameKey && !m_hasMacroType4)
            return refused(Error::LoopMode4, int(i),
                           QStringLiteral("loop mode 4 needs firmware 2.0.0 or later (the mouse "
                                          "has %1)")
                               .arg(m_deviceVersion));
    }
    return {};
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

QCoro::Task<MacroSaveResult> StateStore::saveMacros(int position, QList<Macro> macros)
{
    using Error = MacroSaveResult::Error;
    const QList<Macro> shown = m_macro.macroList();
    if (position < 0 || position > shown.size())
        co_return refused(Error::Position, -1,
                          QStringLiteral("position %1 is outside the macro list (0 to %2)")
                              .arg(position)
                              .arg(shown.size()));
    if (MacroSaveResult check = checkMacros(macros); !check.ok())
        co_return check;

    // Put into the list as it is on disk; refused there, before anything is stored or sent,
    // when the list no longer fits the mouse.
    QString tooLarge;
    QList<Macro> before;
    const StorageUpdate stored =
        m_macro.setMacroList([&](const QList<Macro> &onDisk) -> std::optional<QList<Macro>> {
            before = onDisk;
            QList<Macro> list = withMacrosAt(m_macro, onDisk, position, macros);
            if (!MacroEncoder().buildArea(list, &tooLarge))
                return std::nullopt;
            tooLarge.clear();
            return list;
        });
    if (!stored.kept())
        co_return refused(Error::NotStored, -1,
                          QStringLiteral("the macros were not stored: %1").arg(stored.error));
    if (!tooLarge.isEmpty())
        co_return refused(Error::TooLarge, -1, tooLarge);

    const QList<Macro> list = m_macro.macroList();
    QPointer<MouseDevice> device = m_connectedMouse.get();
    if (!device)
        co_return MacroSaveResult{};
    QPointer<StateStore> self(this);
    const auto area = MacroEncoder().buildArea(list);
    auto writing = device->setMacro(area.value_or(QByteArray()));
    const MacroWriteResult macroWrite = co_await writing;
    const bool written = area && macroWrite.ok();
    const MacroSaveResult notWritten =
        refused(Error::NotWritten, -1, QStringLiteral("the mouse's macro memory was not written"));
    if (!self)
        co_return notWritten;
    if (!written) {
        // Put back only what this save stored: a list changed since by another program stays.
        m_macro.setMacroList([&](const QList<Macro> &onDisk) -> std::optional<QList<Macro>> {
            if (onDisk != list)
                return std::nullopt;
            return before;
        });
        qCWarning(lcState) << "macro save rolled back:" << notWritten.message;
        co_return notWritten;
    }
    auto tableWrite = applyMouseKeys(withMacroButtonsRefreshed(list, before.size()));
    const EditResult table = co_await tableWrite;
    if (!table.ok())
        co_return refused(Error::NotStored, -1, table.message);
    co_return MacroSaveResult{};
}

QCoro::Task<EditResult> StateStore::deleteMacro(int position)
{
    if (position < 0 || position >= m_macro.macroList().size())
        co_return EditResult{EditResult::Error::Refused,
                             QStringLiteral("there is no macro %1").arg(position)};
    QPointer<StateStore> self(this);
    const ButtonTable factory = factoryKeys();
    ButtonTable table = m_mouseKeys;
    for (auto &r : table) {
        if (r.type != ButtonActionType::Macro)
            continue;
        if (r.code1 == position && r.index >= 0 && r.index < factory.size()) {
            r.keyName = factory.at(r.index).keyName;
            r.setAction(factory.at(r.index).action());
        } else if (r.code1 > position) {
            // The macros after it move up one place in the list and on the mouse.
            r.code1 -= 1;
        }
    }
    const QList<Macro> before = m_macro.macroList();
    const StorageUpdate deleted = m_macro.deleteMacro(position);
    if (!deleted.kept())
        co_return EditResult{EditResult::Error::NotStored,
                             QStringLiteral("nothing was changed: %1").arg(deleted.error)};
    QPointer<MouseDevice> device = m_connectedMouse.get();
    auto tableWrite = applyMouseKeys(table);
    const EditResult written = co_await tableWrite;
    if (!self)
        co_return written;
    if (!written.ok()) {
        // The stored buttons still name the macros by their old places: the list goes back.
        if (written.error == EditResult::Error::NotStored)
            m_macro.setMacroList(before);
        co_return written;
    }
    if (device) {
        const auto area = MacroEncoder().buildArea(m_macro.macroList());
        auto writing = device->setMacro(area.value_or(QByteArray()));
        const MacroWriteResult macroWrite = co_await writing;
        const bool macrosWritten = area && macroWrite.ok();
        if (!macrosWritten)
            qCWarning(lcState) << "macro memory not rewritten after deleting macro" << position;
    }
    co_return EditResult{};
}

} // namespace zt
