// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sim/simulated_mouse.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

namespace zt {

/// One mouse's memory as the file holds it; a region the file does not hold is empty (the
/// mouse then holds what it was made with).
struct SimulatedMemory
{
    QByteArray settings; ///< SimulatedMouse::SETTINGS_SIZE bytes
    QByteArray buttons;  ///< SimulatedMouse::BUTTON_TABLE_SIZE bytes
    QByteArray macros;   ///< the whole macro memory
    QString version;     ///< X.Y.Z
    friend bool operator==(const SimulatedMemory &, const SimulatedMemory &) = default;
};

/// The simulated mouse's memory in one file, shared by every process that simulates the mouse
/// over it, so that they all act on one mouse: per connection (cable, receiver) its settings
/// bytes, button table, whole macro memory and firmware version.
///
/// Every change is one read-change-write under a lock file beside it (with a bounded wait),
/// applied to what the file holds at that moment and written at once (a new file renamed over
/// it), so that changes of different regions made by two processes are both kept. Reads take
/// no lock: the file is only ever replaced whole. A file that cannot be read is moved aside,
/// never deleted, and reads as the factory memory.
class SimulatedMemoryFile
{
public:
    /// The name of the file in the store's folder.
    static constexpr const char *FILE_NAME = "simulated-mouse.json";
    /// The largest file that is read; a larger one is unreadable.
    static constexpr qint64 MAX_FILE_SIZE = 1024 * 1024;
    static constexpr std::chrono::milliseconds DEFAULT_LOCK_WAIT{2000};
    /// A lock left by a holder killed before it wrote its name into it is taken over at this
    /// age; a live holder keeps it (the lock file's file system lock).
    static constexpr std::chrono::milliseconds LOCK_STALE_TIME{250};

    /// A change of one mouse's memory, made to what the file holds at that moment.
    using Change = std::function<void(SimulatedMemory &)>;

    explicit SimulatedMemoryFile(QString filePath,
                                 std::chrono::milliseconds lockWait = DEFAULT_LOCK_WAIT);

    /// The file beside the store file `storeFilePath`, in its folder.
    static QString besideStore(const QString &storeFilePath);

    QString filePath() const { return m_filePath; }

    /// What the file holds now for the mouse on `kind`; nothing when it cannot be read now
    /// (lastFailure says why).
    std::optional<SimulatedMemory> read(SimulatedMouse::Kind kind);
    /// Applies `change` to what the file holds now for `kind` and writes the file at once;
    /// yields the memory as written, or nothing when the file was left as it was (lastFailure
    /// says why).
    std::optional<SimulatedMemory> update(SimulatedMouse::Kind kind, const Change &change);

    /// Why the last read or change that failed failed; empty when none has.
    QString lastFailure() const { return m_lastFailure; }
    /// Where the unreadable files met so far were moved, in order.
    QStringList keptAside() const { return m_keptAside; }

private:
    enum class ReadResult
    {
        Ok,
        Missing,
        Unreadable,
        Failed
    };

    ReadResult readFile(QJsonObject *all, QString *why) const;
    /// Reads under the lock, moving an unreadable file aside; false when it cannot.
    bool readLocked(QJsonObject *all);
    bool moveAside(const QString &why);
    bool fail(const QString &why);

    QString m_filePath;
    std::chrono::milliseconds m_lockWait;
    QString m_lastFailure;
    QStringList m_keptAside;
};

} // namespace zt
