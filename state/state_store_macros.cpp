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
    const QList<Macro> shown = m_macro.macroList();
    if (position < 0 || position > shown.size())
        co_return refused("noSuchPosition", -1,
                          QStringLiteral("position %1 is outside the macro list (0 to %2)")
                              .arg(position)
                              .arg(shown.size()));
    if (OperationResult check = checkMacros(macros); !check.ok())
        co_return check;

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
    if (!stored.kept())
        co_return OperationResult::notStored(
            QStringLiteral("the macros were not stored: %1").arg(stored.error));
    if (!tooLarge.isEmpty())
        co_return refused("macroTooLarge", -1, tooLarge);

    QPointer<MouseDevice> device = m_connectedMouse.get();
    if (!device)
        co_return OperationResult::done();
    QPointer<StateStore> self(this);
    auto writing = device->setMacro(area, 0);
    const MacroWriteResult macroWrite = co_await writing;
    if (!self)
        co_return OperationResult::notConfirmed(macroWrite, QStringLiteral("the macro memory"));
    if (!macroWrite.ok()) {
        // Put back only what this save stored: a list changed since by another program stays.
        m_macro.setMacroList([&](const QList<Macro> &onDisk) -> std::optional<QList<Macro>> {
            if (onDisk != list)
                return std::nullopt;
            return before;
        });
        OperationResult unconfirmed =
            OperationResult::notConfirmed(macroWrite, QStringLiteral("the macro memory"));
        qCWarning(lcState).noquote() << "macro save rolled back:" << unconfirmed.detail;
        co_return unconfirmed;
    }
    auto tableWrite = applyMouseKeys(withMacroButtonsRefreshed(list, before.size()));
    co_return co_await tableWrite;
}

QCoro::Task<OperationResult> StateStore::deleteMacro(int position)
{
    if (position < 0 || position >= m_macro.macroList().size())
        co_return refused("noSuchPosition", position,
                          QStringLiteral("there is no macro %1").arg(position));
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
    QList<Macro> before;
    const StorageUpdate deleted =
        m_macro.setMacroList([&](const QList<Macro> &onDisk) -> std::optional<QList<Macro>> {
            const int at = m_macro.locate(onDisk, position);
            if (at < 0)
                return std::nullopt;
            before = onDisk;
            QList<Macro> list = onDisk;
            list.removeAt(at);
            return list;
        });
    if (!deleted.kept())
        co_return OperationResult::notStored(
            QStringLiteral("nothing was changed: %1").arg(deleted.error));
    const QList<Macro> after = m_macro.macroList();
    QPointer<MouseDevice> device = m_connectedMouse.get();
    auto tableWrite = applyMouseKeys(table);
    const OperationResult written = co_await tableWrite;
    if (!self)
        co_return written;
    if (written.is(OperationResult::Kind::NotStored)) {
        // The stored buttons still name the macros by their old places: the list goes back,
        // unless another program changed it meanwhile.
        m_macro.setMacroList([&](const QList<Macro> &onDisk) -> std::optional<QList<Macro>> {
            if (before.isEmpty() || onDisk != after)
                return std::nullopt;
            return before;
        });
        co_return written;
    }
    if (!written.ok() || !device)
        co_return written;
    const QByteArray area = MacroEncoder().buildArea(after).value_or(QByteArray());
    auto writing = device->setMacro(area, 0);
    const MacroWriteResult macroWrite = co_await writing;
    if (!macroWrite.ok()) {
        OperationResult unconfirmed =
            OperationResult::notConfirmed(macroWrite, QStringLiteral("the macro memory"));
        qCWarning(lcState).noquote()
            << "macro memory not rewritten after deleting macro" << position << unconfirmed.detail;
        co_return unconfirmed;
    }
    co_return OperationResult::done();
}

} // namespace zt
