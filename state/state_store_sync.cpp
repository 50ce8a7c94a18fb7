// SPDX-License-Identifier: GPL-3.0-or-later
// How the state store keeps the mouse and the configuration in use in agreement: the edit of
// the stored configuration, the mark of a write not yet confirmed, the writes themselves, and
// the fields shown following the store.

#include "buttons/macro_encoder.h"
#include "protocol/mouse_device.h"
#include "state/profile_check.h"
#include "state/state_log.h"
#include "state/state_store.h"

#include <QPointer>
#include <QUuid>

namespace zt {

namespace {

/// A store that keeps being changed while the mouse is written gives up after this many
/// rounds; the mark then stays and the next opening writes what is stored.
constexpr int MaxWriteRounds = 3;

// A fresh random value for each write, so that settle can tell its own mark from one set by a
// later edit.
QString newMark()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Only the actions count: tables that differ in other members of their slots are equal here and
// cause no write. The sizes are compared first because the loop indexes both tables.
bool sameActions(const ButtonTable &a, const ButtonTable &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).action() != b.at(i).action())
            return false;
    return true;
}

/// Whether two records put the same values into the mouse (the stage count as read and the
/// members of other programs are never written).
bool sameValues(const DeviceSettings &a, const DeviceSettings &b)
{
    // Goes through the member table, so a member added there is compared without a change here.
    for (const auto &member : DeviceSettings::members()) {
        if (member.field == &DeviceSettings::dpi_flag)
            continue;
        if (a.*(member.field) != b.*(member.field))
            return false;
    }
    return true;
}

// For a write that could not even be started: the caller gets the same kind of result as for one
// that failed on the way.
OperationResult deviceGone(const QString &what)
{
    return OperationResult::notConfirmed(WriteResult{WriteResult::Status::DeviceGone, 0, 0}, what);
}

} // namespace

// True only while the configuration edited is also the one in use; another one can be edited
// without the mouse being touched.
bool StateStore::editsGoToMouse() const
{
    const QList<Profile> &list = m_profile.profiles();
    return m_connectedMouse && m_profileIndex >= 0 && m_profileIndex < list.size() &&
           list.at(m_profileIndex).active;
}

void StateStore::setProfileIndex(int index)
{
    const QList<Profile> &list = m_profile.profiles();
    if (index < 0 || index >= list.size())
        return;
    // The configuration in use is remembered as an empty id, so that editing follows later
    // switches. Any other is remembered by its id, which still fits when positions shift.
    m_editedId = list.at(index).active ? QString() : list.at(index).id;
    followStoredProfiles();
}

// Finds the position edited anew from the id and brings the index and the shown fields in line
// with the store. Needed after the list or the configuration in use has changed.
void StateStore::followStoredProfiles()
{
    const QList<Profile> &list = m_profile.profiles();
    int at = ProfileStore::find(list, m_editedId);
    if (at < 0) {
        // The configuration named for this run went away: its edits go to the one in use.
        if (!m_editedId.isEmpty())
            qCInfo(lcState) << "the configuration edited was deleted; editing the one in use";
        m_editedId.clear();
        at = ProfileStore::activePosition(list);
    }
    if (at < 0)
        return;
    if (m_profileIndex != at) {
        // Set before the signal, so that a receiver asking for the index gets the new one.
        m_profileIndex = at;
        emit profileIndexChanged(at);
    }
    const Profile &edited = list.at(at);
    // Before the opening answered, the fields show the product's values, not the store's.
    if (!m_mouseConfigInfo)
        return;
    // Compared first, so that unchanged settings do not start another DPI synchronisation.
    if (edited.defaultConfig != *m_mouseConfigInfo) {
        setMouseConfigInfo(edited.defaultConfig);
        setDpiSyncData(true);
    }
    // A table of any other size is not shown; the fields keep the keys they had.
    if (edited.mouseKeys.size() == ButtonSlots::Count)
        setMouseKeys(edited.mouseKeys);
}

// Applies an edit to the list on disk and returns what writeInUse needs. When toMouse is set, the
// mark is in flight, and the caller has to end it with writeInUse or dropEdit.
StateStore::StoredEdit StateStore::storeEdit(const ProfileEdit &edit, unsigned parts, EditOf which)
{
    StoredEdit out;
    out.parts = parts;
    const QString mark = newMark();
    const bool connected = m_connectedMouse != nullptr;
    out.result = m_profile.changeProfiles([&](QList<Profile> &onDisk) {
        // Falls back to the configuration in use when the edited one is not found, or when the
        // caller asked for the one in use.
        int at = which == EditOf::Edited ? ProfileStore::find(onDisk, m_editedId) : -1;
        if (at < 0)
            at = ProfileStore::activePosition(onDisk);
        if (at < 0)
            return OperationResult::refused({}, QStringLiteral("noSuchPosition"),
                                            QStringLiteral("there is no configuration to edit"));
        Profile &p = onDisk[at];
        OperationResult result = edit(p);
        if (!result.ok())
            return result;
        if (p.active) {
            // A mark this store did not set names a write that may never have reached the
            // mouse: the mouse then takes everything.
            if (!p.notInMouse.isEmpty() && !m_marksInFlight.contains(p.notInMouse))
                out.parts = AllParts;
            // Stored even without a mouse, so that the missing write is still known later.
            p.notInMouse = mark;
            out.toMouse = connected;
            out.mark = mark;
        }
        return OperationResult::done(at);
    });
    if (out.result.is(OperationResult::Kind::NotStored)) {
        out.result = OperationResult::notStored(
            QStringLiteral("nothing was changed: %1").arg(out.result.detail));
        out.toMouse = false;
    }
    // The lambda sets toMouse before the list is saved, so it has to be taken back when the change
    // fails.
    if (!out.result.ok())
        out.toMouse = false;
    if (out.toMouse)
        m_marksInFlight.insert(mark);
    return out;
}

// The new mark is deliberately not put in flight: the next storeEdit or switchProfile takes it for
// an unconfirmed write and sends all parts.
void StateStore::markNotInMouse()
{
    const QString mark = newMark();
    m_profile.changeProfiles([&mark](QList<Profile> &onDisk) {
        const int at = ProfileStore::activePosition(onDisk);
        if (at < 0)
            return OperationResult::done();
        onDisk[at].notInMouse = mark;
        return OperationResult::done(at);
    });
}

// Writes the configuration in use until the store and the mouse agree, at most MaxWriteRounds
// times. The edit is taken by value because the coroutine outlives the call that started it.
QCoro::Task<OperationResult> StateStore::writeInUse(StoredEdit edit, MacrosGo macros)
{
    const BusyGuard busy(this);
    if (!edit.toMouse)
        co_return edit.result;
    // The store may be destroyed during the co_await; the pointer is then null and no member may
    // be touched.
    QPointer<StateStore> self(this);
    const int position = edit.result.position;
    unsigned parts = edit.parts;
    for (int round = 0; round < MaxWriteRounds; ++round) {
        const QList<Profile> &list = m_profile.profiles();
        const int at = ProfileStore::activePosition(list);
        // Read anew in each round to pick up later edits, and copied because the list may change
        // during the write.
        const Profile target = list.at(at);
        // Without a value, writeParts leaves the macro memory alone and settle does not compare
        // it.
        const std::optional<QByteArray> area = MacroEncoder().buildArea(m_macro.macroList());
        auto writing = writeParts(target, area, parts, macros);
        const OperationResult written = co_await writing;
        if (!self)
            co_return written;
        if (!written.ok()) {
            m_marksInFlight.remove(edit.mark);
            // Replaces the mark of the failed write after that one has left the set, so the next
            // edit sends everything.
            markNotInMouse();
            co_return written;
        }
        // Confirmed: the mark goes when the store still holds what the mouse now holds;
        // otherwise another change came meanwhile and the mouse takes it too.
        const bool settled = settle(edit.mark);
        if (settled)
            break;
        // The forced parts have been written, so further rounds send only differences. If just a
        // key changed meanwhile, round two writes the button table and leaves the settings.
        parts = 0;
    }
    // Also reached when the rounds run out; the stored mark then remains and no longer counts as
    // in flight.
    m_marksInFlight.remove(edit.mark);
    co_return OperationResult::done(position);
}

bool StateStore::settle(const QString &mark)
{
    bool settled = false;
    const std::optional<QByteArray> area = MacroEncoder().buildArea(m_macro.macroList());
    m_profile.changeProfiles([&](QList<Profile> &onDisk) {
        const int now = ProfileStore::activePosition(onDisk);
        if (now < 0)
            return OperationResult::done();
        Profile &p = onDisk[now];
        // The held values are tested for presence before they are dereferenced; a part whose
        // content is unknown never counts as settled.
        settled = m_mouseHolds.keys && sameActions(p.mouseKeys, *m_mouseHolds.keys) &&
                  m_mouseHolds.settings && sameValues(p.defaultConfig, *m_mouseHolds.settings) &&
                  (!area || m_mouseHolds.macros == area);
        // A different mark belongs to a later edit, whose own write has to clear it.
        if (settled && p.notInMouse == mark)
            p.notInMouse.clear();
        return OperationResult::done(now);
    });
    return settled;
}

// Ends an edit without writing it. The mark is cleared only if the mouse already holds the stored
// values, otherwise it stays.
void StateStore::dropEdit(const StoredEdit &edit)
{
    if (!edit.toMouse)
        return;
    m_marksInFlight.remove(edit.mark);
    settle(edit.mark);
}

QCoro::Task<OperationResult> StateStore::writeParts(Profile target, std::optional<QByteArray> area,
                                                    unsigned parts, MacrosGo macros)
{
    QPointer<StateStore> self(this);
    QPointer<MouseDevice> device = m_connectedMouse.get();
    // A part is written when it is asked for, when the mouse's content is unknown, or when it
    // differs. With parts = 0 and only a new report rate, just the settings go out.
    const bool keys = (parts & KeysPart) || !m_mouseHolds.keys ||
                      !sameActions(*m_mouseHolds.keys, target.mouseKeys);
    const bool settings = (parts & SettingsPart) || !m_mouseHolds.settings ||
                          !sameValues(*m_mouseHolds.settings, target.defaultConfig);
    // Comparing the optionals covers unknown content too, since an empty one differs from any
    // area.
    const bool memory = area && ((parts & MacrosPart) || m_mouseHolds.macros != area);

    if (memory && macros == MacrosGo::First) {
        auto writing = writeMacroArea(*area);
        if (OperationResult written = co_await writing; !written.ok())
            co_return written;
    }
    if (keys) {
        if (!self || !device)
            co_return deviceGone(QStringLiteral("the button table"));
        // Forgotten before the write and set again only once it is confirmed, so that after a
        // failure the table counts as unknown and is written again. The settings and the macro
        // memory follow the same pattern.
        m_mouseHolds.keys.reset();
        auto writing = device->setMouseKeys(target.mouseKeys);
        const WriteResult written = co_await writing;
        if (!self || !written)
            co_return OperationResult::notConfirmed(written, QStringLiteral("the button table"));
        m_mouseHolds.keys = target.mouseKeys;
    }
    if (settings) {
        if (!self || !device)
            co_return deviceGone(QStringLiteral("the settings"));
        m_mouseHolds.settings.reset();
        auto writing = device->setMouseConfigData(target.defaultConfig);
        const WriteResult written = co_await writing;
        if (!self || !written)
            co_return OperationResult::notConfirmed(written, QStringLiteral("the settings"));
        m_mouseHolds.settings = target.defaultConfig;
    }
    if (memory && macros == MacrosGo::Last) {
        // writeMacroArea is a member call, so the store must still exist after the writes above.
        if (!self)
            co_return deviceGone(QStringLiteral("the macro memory"));
        auto writing = writeMacroArea(*area);
        if (OperationResult written = co_await writing; !written.ok())
            co_return written;
    }
    co_return OperationResult::done();
}

// The area is taken by value so that its bytes stay alive in the frame during the write.
QCoro::Task<OperationResult> StateStore::writeMacroArea(QByteArray area)
{
    QPointer<StateStore> self(this);
    QPointer<MouseDevice> device = m_connectedMouse.get();
    if (!device)
        co_return deviceGone(QStringLiteral("the macro memory"));
    m_mouseHolds.macros.reset();
    auto writing = device->setMacro(area, 0);
    const MacroWriteResult written = co_await writing;
    if (!self || !written.ok())
        co_return OperationResult::notConfirmed(written, QStringLiteral("the macro memory"));
    m_mouseHolds.macros = area;
    co_return OperationResult::done();
}

// Reports the first fault only: the button table is checked once the settings have passed. The
// position is -1 because the record does not tell its place in the list.
OperationResult StateStore::checkStoredProfile(const Profile &profile) const
{
    QString fault =
        settingsRecordError(profile.defaultConfig, DpiLimits::fromInfo(m_mouseDPIInfo), nullptr);
    if (fault.isEmpty())
        fault = buttonTableError(profile.mouseKeys, m_language);
    if (fault.isEmpty())
        return OperationResult::done();
    return OperationResult::refused(QStringLiteral("storedValuesRefused"),
                                    QStringLiteral("storedValues"), fault, -1,
                                    {{QStringLiteral("reason"), fault}});
}

} // namespace zt
