// SPDX-License-Identifier: GPL-3.0-or-later
// The store's file: the input is the whole file. Property: a file that loads saves (after a
// change) a file that loads with the same texts, and the change undone gives them back; a
// file that does not load is moved aside with its bytes unchanged and the store starts empty
// (members that hold no text are kept aside as texts and count as loaded).
#include "fuzz/fuzz_support.h"
#include "storage/storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

using namespace zt;

namespace {

const QString PROBE = QStringLiteral("fuzz_probe");

QMap<QString, QString> texts(const Storage &storage)
{
    QMap<QString, QString> out;
    for (const QString &key : storage.keys())
        out.insert(key, storage.getItem(key).value_or(QString()));
    return out;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the file was moved aside as unreadable; it then holds the input unchanged and the
// store starts empty.
bool movedAside(const Storage &storage, const QByteArray &input)
{
    for (const auto &recovery : storage.recoveries()) {
        if (recovery.kind != StorageRecovery::Kind::File)
            continue;
        fuzz::check(storage.keys().isEmpty(), "a store whose file did not load is not empty");
        fuzz::check(contents(recovery.keptAs) == input,
                    "the unreadable file was not kept as it was");
        return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QString folder = QFileInfo(fuzz::scratchFile(QStringLiteral("store/x"))).path();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/storage.json");
    const QByteArray input = fuzz::bytes(data, size);
    {
        QFile file(path);
        fuzz::check(file.open(QIODevice::WriteOnly) && file.write(input) == input.size(),
                    "cannot write the store's file");
    }
    {
        Storage storage(path);
        const QMap<QString, QString> before = texts(storage);
        if (!movedAside(storage, input) && !before.contains(PROBE)) {
            const StorageUpdate probe = storage.setItem(PROBE, QStringLiteral("x"));
            if (probe.kept()) {
                QMap<QString, QString> expected = before;
                expected.insert(PROBE, QStringLiteral("x"));
                Storage reopened(path);
                fuzz::check(texts(reopened) == expected, "a saved file loads different");
                fuzz::check(reopened.removeItem(PROBE).kept() && texts(reopened) == before,
                            "the change cannot be undone");
            }
        }
    }
    fuzz::settleEventLoop();
    return 0;
}
