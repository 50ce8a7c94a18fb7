/*
 * Carries the simulated mice's settings, button table and firmware version from run to run as one
 * JSON object with an entry per mouse, the byte arrays written as hex text. restore() pushes the
 * file's values into the backend's mice; save() reads them back and merges them into what the file
 * already holds. Both skip a mouse that is null and find its entry through the same key.
 */
#include "cli/sim_memory.h"

#include "sim/simulated_backend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace zt::cli {

namespace {

// The entry's name in the file; other text here would orphan the entries already saved.
QString keyOf(const SimulatedMouse *mouse)
{
    return mouse->kind() == SimulatedMouse::Kind::Cable ? QStringLiteral("cable")
                                                        : QStringLiteral("receiver");
}

} // namespace

SimMemory::SimMemory(QString filePath, SimulatedBackend *backend, bool versionGiven)
    : m_filePath(std::move(filePath)), m_backend(backend), m_versionGiven(versionGiven)
{
}

void SimMemory::restore()
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // At most 1 MiB is read. Text that does not parse gives an empty object, so settings and
    // buttons then stay as they are.
    const QJsonObject all = QJsonDocument::fromJson(file.read(1024 * 1024)).object();
    for (SimulatedMouse *mouse : {m_backend->cable(), m_backend->receiver()}) {
        if (!mouse)
            continue;
        const QJsonObject memory = all.value(keyOf(mouse)).toObject();
        const QByteArray settings =
            QByteArray::fromHex(memory.value(QStringLiteral("settings")).toString().toLatin1());
        const QByteArray buttons =
            QByteArray::fromHex(memory.value(QStringLiteral("buttons")).toString().toLatin1());
        // Empty stands for a missing key or a value that is not a string, neither of which may
        // overwrite the mouse's memory.
        if (!settings.isEmpty())
            mouse->setSettingsMemory(settings);
        if (!buttons.isEmpty())
            mouse->setButtonTable(buttons);
        const QString version = memory.value(QStringLiteral("version")).toString();
        if (!m_versionGiven && SimOptions::isValidVersion(version))
            mouse->setFirmwareVersion(version);
    }
}

bool SimMemory::save(QString *error) const
{
    // A run with only one of the two mice keeps what the file holds for the other.
    QJsonObject all;
    if (QFile old(m_filePath); old.open(QIODevice::ReadOnly))
        all = QJsonDocument::fromJson(old.read(1024 * 1024)).object();
    for (SimulatedMouse *mouse : {m_backend->cable(), m_backend->receiver()}) {
        if (!mouse)
            continue;
        // Starting from the old entry keeps its remembered version when the version is not written
        // below.
        QJsonObject memory = all.value(keyOf(mouse)).toObject();
        memory.insert(QStringLiteral("settings"),
                      QString::fromLatin1(mouse->settingsMemory().toHex()));
        memory.insert(QStringLiteral("buttons"), QString::fromLatin1(mouse->buttonTable().toHex()));
        // A version that an option set lasts for that run only.
        if (!m_versionGiven)
            memory.insert(QStringLiteral("version"), mouse->firmwareVersion());
        all.insert(keyOf(mouse), memory);
    }
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    // QSaveFile replaces the target only in commit(), so a failed write leaves the previous file
    // whole.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(all).toJson(QJsonDocument::Indented)) < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace zt::cli
