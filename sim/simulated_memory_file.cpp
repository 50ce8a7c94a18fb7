// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulated_memory_file.h"

#include "sim/sim_log.h"
#include "sim/sim_options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QSaveFile>

namespace zt {

namespace {

// Keeps the memory of both mice in one JSON object, with an entry each for "cable" and "receiver"
// that holds byte regions as hex and the version as text. readFile parses and checks the file
// without changing anything; readLocked adds what to do when that goes wrong and needs the lock
// held. read tries without the lock and falls back to readLocked, while update holds the lock from
// reading to the final rename. Failures end in fail, which logs them and keeps the text for
// lastFailure.
const QString SETTINGS = QStringLiteral("settings");
const QString BUTTONS = QStringLiteral("buttons");
const QString MACROS = QStringLiteral("macros");
const QString VERSION = QStringLiteral("version");

constexpr int MACRO_MEMORY_SIZE = SimulatedMouse::MACRO_BANKS * SimulatedMouse::MACRO_BANK_SIZE;

QString keyOf(SimulatedMouse::Kind kind)
{
    return kind == SimulatedMouse::Kind::Cable ? QStringLiteral("cable")
                                               : QStringLiteral("receiver");
}

// The regions held as lower-case hex, with the size each must have.
struct HexRegion
{
    const QString &member;
    QByteArray SimulatedMemory::*bytes;
    int size;
};
// Checking, reading and writing all loop over this table, so a region added here is covered by all
// three. The version is text and is handled beside it.
const HexRegion HEX_REGIONS[] = {
    {SETTINGS, &SimulatedMemory::settings, SimulatedMouse::SETTINGS_SIZE},
    {BUTTONS, &SimulatedMemory::buttons, SimulatedMouse::BUTTON_TABLE_SIZE},
    {MACROS, &SimulatedMemory::macros, MACRO_MEMORY_SIZE},
};

// Upper-case digits are accepted, as the text is lowered first. For size 2, "0AFF" becomes "0aff"
// and passes; "0a ff" gives the same two bytes, but they turn back into "0aff", which differs from
// the text, so it is refused.
std::optional<QByteArray> hexBytes(const QJsonValue &value, int size)
{
    if (!value.isString())
        return std::nullopt;
    const QByteArray text = value.toString().toLatin1().toLower();
    const QByteArray bytes = QByteArray::fromHex(text);
    // fromHex skips what is not hex: only a text that is all hex of the right length counts.
    if (bytes.size() != size || bytes.toHex() != text)
        return std::nullopt;
    return bytes;
}

/// Why the entry of one mouse cannot be read, or empty when it can.
QString entryFault(const QString &key, const QJsonValue &value)
{
    if (!value.isObject())
        return QStringLiteral("%1 is not an object").arg(key);
    const QJsonObject entry = value.toObject();
    // A missing region is no fault, but one bad region makes the whole file unreadable, the other
    // mouse's entry included.
    for (const HexRegion &region : HEX_REGIONS)
        if (entry.contains(region.member) && !hexBytes(entry.value(region.member), region.size))
            return QStringLiteral("%1 %2 is not %3 bytes in hex")
                .arg(key, region.member)
                .arg(region.size);
    if (entry.contains(VERSION) && !SimOptions::isValidVersion(entry.value(VERSION).toString()))
        return QStringLiteral("%1 version is not of the form X.Y.Z").arg(key);
    return {};
}

SimulatedMemory memoryOf(const QJsonObject &all, SimulatedMouse::Kind kind)
{
    const QJsonObject entry = all.value(keyOf(kind)).toObject();
    SimulatedMemory memory;
    // entryFault has already refused malformed regions, so an empty result here means the region
    // is absent.
    for (const HexRegion &region : HEX_REGIONS)
        memory.*region.bytes =
            hexBytes(entry.value(region.member), region.size).value_or(QByteArray());
    memory.version = entry.value(VERSION).toString();
    return memory;
}

QJsonObject withMemory(QJsonObject entry, const SimulatedMemory &memory)
{
    for (const HexRegion &region : HEX_REGIONS) {
        const QByteArray &bytes = memory.*region.bytes;
        // An empty region is removed, not stored as "": hexBytes would refuse a text of the wrong
        // length, and the next read would call the file unreadable. Starting from the existing
        // entry keeps members this code does not know.
        if (bytes.isEmpty())
            entry.remove(region.member);
        else
            entry.insert(region.member, QString::fromLatin1(bytes.toHex()));
    }
    if (memory.version.isEmpty())
        entry.remove(VERSION);
    else
        entry.insert(VERSION, memory.version);
    return entry;
}

} // namespace

SimulatedMemoryFile::SimulatedMemoryFile(QString filePath, std::chrono::milliseconds lockWait)
    : m_filePath(std::move(filePath)), m_lockWait(lockWait)
{
}

QString SimulatedMemoryFile::besideStore(const QString &storeFilePath)
{
    return QFileInfo(storeFilePath).dir().filePath(QLatin1String(FILE_NAME));
}

// Sets `all` on Ok and leaves it alone otherwise. Unreadable means the content is wrong and the
// file may be moved aside; Failed means it could not be opened just now and must stay where it is.
SimulatedMemoryFile::ReadResult SimulatedMemoryFile::readFile(QJsonObject *all, QString *why) const
{
    QFile file(m_filePath);
    if (!file.exists())
        return ReadResult::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        // Gone between the two calls, or being replaced (Windows): the caller reads again.
        *why = file.errorString();
        return file.exists() ? ReadResult::Failed : ReadResult::Missing;
    }
    // Checked before readAll, so an oversized file is not loaded; one of exactly MAX_FILE_SIZE
    // bytes still is.
    if (file.size() > MAX_FILE_SIZE) {
        *why = QStringLiteral("larger than %1 bytes").arg(MAX_FILE_SIZE);
        return ReadResult::Unreadable;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        *why = error.error != QJsonParseError::NoError ? error.errorString()
                                                       : QStringLiteral("not a JSON object");
        return ReadResult::Unreadable;
    }
    const QJsonObject object = document.object();
    // Both entries are checked whichever mouse is asked for, because the file is accepted or moved
    // aside as a whole.
    for (const auto kind : {SimulatedMouse::Kind::Cable, SimulatedMouse::Kind::Receiver}) {
        const QString key = keyOf(kind);
        if (!object.contains(key))
            continue;
        if (QString fault = entryFault(key, object.value(key)); !fault.isEmpty()) {
            *why = std::move(fault);
            return ReadResult::Unreadable;
        }
    }
    *all = object;
    return ReadResult::Ok;
}

bool SimulatedMemoryFile::readLocked(QJsonObject *all)
{
    QString why;
    switch (readFile(all, &why)) {
    case ReadResult::Ok:
        return true;
    // No file yet is a success with an empty object, from which memoryOf gives empty regions.
    case ReadResult::Missing:
        *all = {};
        return true;
    case ReadResult::Unreadable:
        *all = {};
        return moveAside(why);
    case ReadResult::Failed:
        break;
    }
    return fail(
        QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(m_filePath), why));
}

// Call with the lock held: without it, this could move away a good file that another process has
// just put in place.
bool SimulatedMemoryFile::moveAside(const QString &why)
{
    QString target = m_filePath + QStringLiteral(".corrupt");
    // Earlier copies are kept: the names tried are .corrupt, then .corrupt-1, .corrupt-2 and so on
    // until one is free.
    for (int n = 1; QFile::exists(target); ++n)
        target = m_filePath + QStringLiteral(".corrupt-%1").arg(n);
    if (!QFile::rename(m_filePath, target))
        return fail(QStringLiteral("%1 cannot be read (%2) and cannot be moved aside")
                        .arg(QDir::toNativeSeparators(m_filePath), why));
    qCWarning(lcSim).noquote() << QStringLiteral("simulated mouse memory %1 cannot be read (%2); "
                                                 "moved aside to %3, the mouse starts from its "
                                                 "factory memory")
                                      .arg(m_filePath, why, target);
    m_keptAside << target;
    return true;
}

bool SimulatedMemoryFile::fail(const QString &why)
{
    qCWarning(lcSim).noquote() << why;
    // A later success does not clear this. The result is always false, so that callers can return
    // it directly.
    m_lastFailure = why;
    return false;
}

std::optional<SimulatedMemory> SimulatedMemoryFile::read(SimulatedMouse::Kind kind)
{
    // The file is only ever replaced whole, so a read without the lock sees one whole file.
    QJsonObject all;
    QString why;
    switch (readFile(&all, &why)) {
    case ReadResult::Ok:
        return memoryOf(all, kind);
    case ReadResult::Missing:
        return SimulatedMemory{};
    case ReadResult::Unreadable:
    case ReadResult::Failed:
        break;
    }
    // Moving it aside, or reading it once more, happens under the lock: a writer may be
    // replacing it just now.
    QLockFile lock(m_filePath + QStringLiteral(".lock"));
    lock.setStaleLockTime(int(LOCK_STALE_TIME.count()));
    if (!lock.tryLock(int(m_lockWait.count()))) {
        fail(QStringLiteral("%1 stays locked by another program")
                 .arg(QDir::toNativeSeparators(m_filePath)));
        return std::nullopt;
    }
    // Reads the file afresh, since a writer may have replaced it with a good one while this waited
    // for the lock.
    if (!readLocked(&all))
        return std::nullopt;
    return memoryOf(all, kind);
}

std::optional<SimulatedMemory> SimulatedMemoryFile::update(SimulatedMouse::Kind kind,
                                                           const Change &change)
{
    const QString shown = QDir::toNativeSeparators(m_filePath);
    // The lock file lies in the same folder, so on a first run the folder must exist before
    // tryLock.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QLockFile lock(m_filePath + QStringLiteral(".lock"));
    lock.setStaleLockTime(int(LOCK_STALE_TIME.count()));
    if (!lock.tryLock(int(m_lockWait.count()))) {
        // LockFailedError means that someone else holds the lock; other errors mean the lock file
        // itself could not be made.
        fail(lock.error() == QLockFile::LockFailedError
                 ? QStringLiteral("%1 stays locked by another program").arg(shown)
                 : QStringLiteral("cannot lock %1: the folder cannot be written").arg(shown));
        return std::nullopt;
    }
    QJsonObject all;
    if (!readLocked(&all))
        return std::nullopt;
    const SimulatedMemory before = memoryOf(all, kind);
    SimulatedMemory memory = before;
    // Runs with the lock held, so other writers wait until it returns.
    change(memory);
    // A change that alters nothing writes nothing, and does not create a file that was missing.
    if (memory == before)
        return memory;

    // Replaces this mouse's entry alone; the other one goes back as it was read.
    all.insert(keyOf(kind), withMemory(all.value(keyOf(kind)).toObject(), memory));
    QSaveFile file(m_filePath);
    // The text goes to a temporary file, and commit renames it over the old one. If a step fails,
    // the later ones are skipped and the old file stays. The lock is released on return, after the
    // rename.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(all).toJson(QJsonDocument::Indented)) < 0 || !file.commit()) {
        fail(QStringLiteral("%1 cannot be written: %2").arg(shown, file.errorString()));
        return std::nullopt;
    }
    return memory;
}

} // namespace zt
