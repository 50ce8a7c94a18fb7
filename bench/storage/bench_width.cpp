// SPDX-License-Identifier: GPL-3.0-or-later
// Wide records: a configuration file whose configuration carries 50,000 members (729 KB, under
// the 1 MiB import limit), and a store that holds such a configuration (as an older version
// stored it) or the widest one that is still read. Times the import, the opening of the
// configuration list, and every command of zt460rxctl over each store (on the simulated mouse),
// and prints the figures in milliseconds.
//
// bench_width [members]
#include "state/profile_store.h"
#include "storage/storage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace zt;

namespace {

const QString Device = QStringLiteral("ZT460RX Gaming Mouse");

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

/// The exported file of a fresh store's configuration 0, with `members` members of another
/// program added to the configuration and as many to its settings record.
QByteArray wideFile(int members, bool inSettings)
{
    QTemporaryDir dir;
    Storage storage(dir.filePath(QStringLiteral("storage.json")));
    ProfileStore profiles(&storage);
    profiles.initProfiles(Device);
    QByteArray text = profiles.exportProfile(0, Device);
    QByteArray added;
    for (int i = 0; i < members; ++i)
        added += "\"m" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ',';
    const QByteArray anchor = inSettings ? "\"light_mode\"" : "\"name\"";
    text.replace(text.indexOf(anchor), anchor.size(), added + anchor);
    return text;
}

/// The configuration record of an exported file.
QByteArray recordOf(const QByteArray &file)
{
    const qsizetype open = file.indexOf('{', file.indexOf("\"profileData\""));
    return file.mid(open, file.lastIndexOf('}') - open).trimmed();
}

/// A store whose configuration list holds a fresh configuration 0 and the configuration of
/// `file` as configuration 1.
void storeWith(const QString &folder, const QByteArray &file)
{
    QByteArray wide = recordOf(file);
    wide.replace("\"active\": true", "\"active\": false");
    const QByteArray list = "[" + recordOf(wideFile(0, false)) + "," + wide + "]";
    Storage storage(folder + QStringLiteral("/storage.json"));
    storage.setItem(QStringLiteral("tvn_mouse_profiles_") + Device, QString::fromUtf8(list));
}

void timeImport(const char *what, const QByteArray &file)
{
    QTemporaryDir dir;
    Storage storage(dir.filePath(QStringLiteral("storage.json")));
    ProfileStore profiles(&storage);
    profiles.initProfiles(Device);
    QElapsedTimer timer;
    timer.start();
    QString reason;
    const auto result = profiles.importProfile(file, nullptr, &reason);
    std::printf("%-44s %9.1f ms  %s %s\n", what, msSince(timer),
                result == ProfileStore::ImportResult::Imported ? "imported" : "refused:",
                qPrintable(reason));
}

void timeOpen(const char *what, const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    Storage storage(folder + QStringLiteral("/storage.json"));
    ProfileStore profiles(&storage);
    profiles.initProfiles(Device);
    std::printf("%-44s %9.1f ms  %lld configurations\n", what, msSince(timer),
                qlonglong(profiles.profiles().size()));
}

void timeCommands(const QString &folder, const QString &importFile)
{
    const QList<QStringList> commands{
        {QStringLiteral("profiles")},
        {QStringLiteral("settings")},
        {QStringLiteral("buttons")},
        {QStringLiteral("macros")},
        {QStringLiteral("info")},
        {QStringLiteral("--profile"), QStringLiteral("1"), QStringLiteral("set"),
         QStringLiteral("lod_value=2")},
        {QStringLiteral("profile-export"), QStringLiteral("1"), QStringLiteral("-")},
        {QStringLiteral("profile-switch"), QStringLiteral("1")},
        {QStringLiteral("profile-rename"), QStringLiteral("1"), QStringLiteral("Wide")},
        {QStringLiteral("profile-create"), QStringLiteral("Copy")},
        {QStringLiteral("profile-import"), importFile},
        {QStringLiteral("language"), QStringLiteral("tr")},
    };
    // The first one reads the store as it was left: it keeps a list it cannot read aside.
    for (const QStringList &command : commands) {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(QStringLiteral(ZT_CTL), QStringList{QStringLiteral("--simulate"),
                                                          QStringLiteral("--storage"), folder} +
                                                  command);
        process.waitForFinished(-1);
        std::printf("  zt460rxctl %-32s %9.1f ms  exit %d\n", qPrintable(command.join(u' ')),
                    msSince(timer), process.exitCode());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int members = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QByteArray wide = wideFile(members, false);
    const QByteArray widest = wideFile(1000, true);
    const QByteArray kept = wideFile(Profile::MaxKeptMembers, false);
    std::printf("configuration file of %d members: %lld bytes\n", members, qlonglong(wide.size()));

    timeImport("import, 50,000 members", wide);
    timeImport("import, 1,000 members in the settings", widest);
    timeImport("import, as many members as are kept", kept);

    QTemporaryDir dir;
    QFile importFile(dir.filePath(QStringLiteral("wide.json")));
    if (!importFile.open(QIODevice::WriteOnly) || importFile.write(wide) != wide.size() ||
        !importFile.flush())
        return 1;
    for (const auto &[name, file] : {std::pair{"a store holding the wide configuration", wide},
                                     std::pair{"a store holding the widest one read", widest}}) {
        QTemporaryDir store;
        storeWith(store.path(), file);
        QTemporaryDir copy;
        QFile::copy(store.filePath(QStringLiteral("storage.json")),
                    copy.filePath(QStringLiteral("storage.json")));
        timeOpen(name, copy.path());
        std::printf("commands over %s:\n", name);
        timeCommands(store.path(), importFile.fileName());
    }
    return 0;
}
