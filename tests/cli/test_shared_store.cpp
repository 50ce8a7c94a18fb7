// SPDX-License-Identifier: GPL-3.0-or-later
// Several programs sharing one store, as processes: zt460rxctl runs started at once, a
// window-side writer beside them, a spoilt store, a store that cannot be written, commands
// that only read, and the one simulated mouse whose memory they share beside the store.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QString DEVICE = QStringLiteral("ZT460RX Gaming Mouse");
// Built from DEVICE when the program starts, so DEVICE has to stay declared above both keys:
// constants of one file are initialised in the order they are written.
const QString PROFILES_KEY = QStringLiteral("tvn_mouse_profiles_") + DEVICE;
const QString MACROS_KEY = QStringLiteral("macro_") + DEVICE;

// What is left of a process once it has ended.
struct Run
{
    // Stays -1 when the process timed out or crashed, so a comparison with 0 or 1 fails for those
    // too.
    int status = -1;
    QByteArray out;
    QString err;
};

} // namespace

// Tests that need overlap start all their processes first and only then collect them with
// finish(); tool() does both in one go for runs that must follow each other. The results are
// judged from the files on disk as well as from what the tool prints.
class TestSharedStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString storeDir() const { return path(QStringLiteral("store")); }
    QString storeFile() const { return path(QStringLiteral("store/storage.json")); }
    QString memoryFile() const { return path(QStringLiteral("store/simulated-mouse.json")); }
    // Runs that overlap are given different numbers, so that each has a trace file to itself.
    QString tracePath(int n) const { return path(QStringLiteral("trace%1.txt").arg(n)); }

    /// A process of `program` with the per-user folders inside this test's folder.
    std::unique_ptr<QProcess> start(const QString &program, const QStringList &args) const
    {
        // The caller owns the process and has to keep it until finish() returns, because
        // destroying a QProcess kills a program that is still running.
        auto process = std::make_unique<QProcess>();
        // Relative file names in a command, such as "m.json" for macro-add, are found in the
        // test's folder because of this.
        process->setWorkingDirectory(m_dir->path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        process->setProcessEnvironment(env);
        process->start(program, args);
        return process;
    }

    /// zt460rxctl against the simulated mouse with this test's store and trace file `n`.
    std::unique_ptr<QProcess> startTool(QStringList args, int n = 0) const
    {
        // The shared options go after the command's own words, so callers pass only the subcommand
        // and its arguments.
        args << QStringLiteral("--simulate") << QStringLiteral("--storage") << storeDir()
             << QStringLiteral("--trace") << tracePath(n);
        return start(QStringLiteral(ZT460RXCTL_PATH), args);
    }

    static Run finish(QProcess &process)
    {
        // The wait also returns false when the program could not be started; the result is then
        // the default Run with status -1 and no output.
        if (!process.waitForFinished(120000)) {
            process.kill();
            // Waits again after the kill, so that the process is gone before its object is
            // destroyed.
            process.waitForFinished();
            return {};
        }
        // The exit code means something only after a normal exit, so a crash is reported as -1.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
    }

    Run tool(const QStringList &args, int n = 0) const
    {
        auto process = startTool(args, n);
        return finish(*process);
    }

    QByteArray fileBytes(const QString &file) const
    {
        // A file that cannot be opened reads as empty, the same as an empty file. Tests that
        // compare two readings therefore check first that there was something to read.
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    /// One region of the cable's memory in the simulated mouse's file.
    QByteArray cableMemory(const QString &region) const
    {
        // Each region is kept as hex text under "cable". A missing file, object or region ends as
        // an empty array, which the size and value checks of the callers then reject.
        const QJsonObject all = QJsonDocument::fromJson(fileBytes(memoryFile())).object();
        return QByteArray::fromHex(
            all.value(QStringLiteral("cable")).toObject().value(region).toString().toLatin1());
    }

    QJsonArray storedList(const QString &key) const
    {
        // The store is an object whose values are strings that hold JSON themselves, so a list is
        // parsed twice: first the file, then the text under its key. A missing key gives an empty
        // list.
        const QJsonObject items = QJsonDocument::fromJson(fileBytes(storeFile())).object();
        return QJsonDocument::fromJson(items.value(key).toString().toUtf8()).array();
    }

    static QStringList names(const QJsonArray &list)
    {
        // Keeps the list's order and its duplicates; callers rely on both to check positions and
        // to find a name used twice.
        QStringList out;
        for (const auto &item : list)
            out << item.toObject().value(QStringLiteral("name")).toString();
        return out;
    }

    void writeMacroFile(const QString &name, const QString &macroName) const
    {
        // The file is closed when this function returns, so its content is on disk before the
        // caller starts a run that reads it.
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"name": "%1", "type": 0, "actions": [
            {"type": 1, "webCode": "KeyA", "action": "keydown"},
            {"type": 1, "webCode": "KeyA", "action": "keyup"}]})")
                       .arg(macroName)
                       .toUtf8());
    }

    /// The command codes of the reports the tool sent (frame byte 1 of each "out" line).
    QSet<int> commandsSent(int n) const
    {
        QSet<int> codes;
        for (const QString &line : QString::fromLatin1(fileBytes(tracePath(n))).split(u'\n')) {
            // The searched text is eight characters long, so the two hex digits after it are the
            // second byte of the frame: "ed" after " out f0 " gives 237. Lines without it are
            // skipped, and a code sent several times counts once.
            const qsizetype at = line.indexOf(QLatin1String(" out f0 "));
            if (at >= 0)
                codes.insert(line.mid(at + 8, 2).toInt(nullptr, 16));
        }
        return codes;
    }

private slots:
    void init()
    {
        // Runs before each test and each data row. Replacing the pointer also deletes the folder
        // of the test before, so no store or mouse memory is carried over.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void parallelSetsKeepEveryChangeInStoreAndMouse()
    {
        // Each run changes a different member, so no edit may rightly overwrite another. A run
        // that wrote back a whole configuration read too early would undo a neighbour's value.
        const QStringList edits{"dpi2_value=500",  "dpi3_value=700", "dpi4_value=900",
                                "dpi5_value=1100", "scroll_flag=1",  "lod_value=2"};
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < edits.size(); ++i)
            runs.push_back(startTool({QStringLiteral("set"), edits.at(i)}, i));
        // Collected only after all were started; waiting inside the loop above would run them one
        // after another.
        for (auto &run : runs) {
            const Run done = finish(*run);
            QVERIFY2(done.status == 0, qPrintable(done.err));
        }
        // The edits are expected in the first configuration of the list.
        const QJsonObject stored = storedList(PROFILES_KEY)
                                       .at(0)
                                       .toObject()
                                       .value(QStringLiteral("defaultConfig"))
                                       .toObject();
        // The next run reads the mouse: what it holds is every change too.
        const Run read = tool({QStringLiteral("settings"), QStringLiteral("--json")}, 9);
        QCOMPARE(read.status, 0);
        const QJsonObject held = QJsonDocument::fromJson(read.out).object();
        for (const QString &edit : edits) {
            // "dpi2_value=500" is split into the member dpi2_value and the number 500, and both
            // the store and the mouse must show that number.
            const QString member = edit.section(u'=', 0, 0);
            const int value = edit.section(u'=', 1).toInt();
            QCOMPARE(stored.value(member).toInt(), value);
            QCOMPARE(held.value(member).toInt(), value);
        }
    }

    void parallelCreatesKeepEveryConfiguration()
    {
        constexpr int count = 5;
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < count; ++i)
            runs.push_back(startTool(
                {QStringLiteral("profile-create"), QStringLiteral("P%1").arg(i), "--json"}, i));
        // A set, so two runs that report the same position leave it with fewer than five entries.
        QSet<int> positions;
        for (int i = 0; i < count; ++i) {
            const Run run = finish(*runs[i]);
            QVERIFY2(run.status == 0, qPrintable(run.err));
            const QJsonObject reply = QJsonDocument::fromJson(run.out).object();
            positions.insert(reply.value(QStringLiteral("position")).toInt());
            // Read while later runs may still be writing, so the file has to be whole at any
            // moment and an entry may not move once its position was reported.
            const QJsonArray list = storedList(PROFILES_KEY);
            // The number each run reports is the one its configuration has.
            QCOMPARE(list.at(reply.value(QStringLiteral("position")).toInt())
                         .toObject()
                         .value(QStringLiteral("name"))
                         .toString(),
                     QStringLiteral("P%1").arg(i));
        }
        // Position 0 belongs to the configuration that is there from the start, so the five new
        // ones take 1 to 5 in whatever order the runs got there.
        QCOMPARE(positions, (QSet<int>{1, 2, 3, 4, 5}));
        QCOMPARE(storedList(PROFILES_KEY).size(), count + 1);
    }

    void parallelImportsKeepEveryConfiguration()
    {
        const QString file = path(QStringLiteral("game.json"));
        // This run has to end before the imports begin, since its output file is what all of them
        // read.
        QCOMPARE(tool({QStringLiteral("profile-export"), QStringLiteral("0"), file}).status, 0);
        constexpr int count = 4;
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < count; ++i)
            runs.push_back(startTool({QStringLiteral("profile-import"), file}, i));
        for (auto &process : runs) {
            const Run run = finish(*process);
            QVERIFY2(run.status == 0, qPrintable(run.err));
        }
        // Each import is numbered against the list on disk: no name twice, none lost.
        const QStringList stored = names(storedList(PROFILES_KEY));
        QCOMPARE(stored.size(), count + 1);
        // All four imports bring the same configuration, so a name chosen from an outdated list
        // would appear twice and make the set smaller than the list.
        QCOMPARE(QSet<QString>(stored.cbegin(), stored.cend()).size(), count + 1);
    }

    void parallelMacroWritersKeepEveryMacro()
    {
        constexpr int count = 5;
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < count; ++i) {
            writeMacroFile(QStringLiteral("m%1.json").arg(i), QStringLiteral("M%1").arg(i));
            runs.push_back(startTool(
                {QStringLiteral("macro-add"), path(QStringLiteral("m%1.json").arg(i))}, i));
        }
        for (auto &process : runs) {
            const Run run = finish(*process);
            QVERIFY2(run.status == 0, qPrintable(run.err));
        }
        QStringList stored = names(storedList(MACROS_KEY));
        // The order in the store depends on which run wrote first, so only the names are compared.
        stored.sort();
        QCOMPARE(stored, (QStringList{"M0", "M1", "M2", "M3", "M4"}));
    }

    void windowWriterBesideTheToolLosesNothing()
    {
        constexpr int changes = 20;
        // The writer is handed the path of a file in this folder and starts before the first run
        // of the tool, so the folder is made here.
        QDir().mkpath(storeDir());
        auto window = start(QStringLiteral(ZT_PROFILE_WRITER),
                            {storeFile(), DEVICE, QString::number(changes)});
        // The tool's runs follow each other while the writer goes on beside them, so the contest
        // is between the two programs and not between runs of the tool.
        for (int i = 0; i < 3; ++i) {
            const Run run = tool({QStringLiteral("profile-create"), QStringLiteral("C%1").arg(i)});
            QVERIFY2(run.status == 0, qPrintable(run.err));
            writeMacroFile(QStringLiteral("c%1.json").arg(i), QStringLiteral("cli %1").arg(i));
            const Run macro =
                tool({QStringLiteral("macro-add"), path(QStringLiteral("c%1.json").arg(i))});
            QVERIFY2(macro.status == 0, qPrintable(macro.err));
        }
        QCOMPARE(finish(*window).status, 0);

        QJsonArray profiles = storedList(PROFILES_KEY);
        const qsizetype at = names(profiles).indexOf(QStringLiteral("Window"));
        // Rejects -1, the name not found, and also 0, the place of onboardConfig.
        QVERIFY(at > 0);
        // The writer's last change must be the one that stands: sleep_light ends at 20, the number
        // of changes asked for.
        QCOMPARE(
            profiles.at(at)[QStringLiteral("defaultConfig")][QStringLiteral("sleep_light")].toInt(),
            changes);
        // Where "Window" lands among C0 to C2 depends on timing. With it removed, the order of the
        // others is fixed, because the tool created them one by one.
        profiles.removeAt(at);
        QCOMPARE(names(profiles), (QStringList{"onboardConfig", "C0", "C1", "C2"}));
        const QStringList macros = names(storedList(MACROS_KEY));
        // 20 macros of the writer and 3 of the tool make 23; the loops below then check them by
        // name.
        QCOMPARE(macros.size(), changes + 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(macros.contains(QStringLiteral("cli %1").arg(i)));
        for (int n = 1; n <= changes; ++n)
            QVERIFY(macros.contains(QStringLiteral("window %1").arg(n)));
    }

    // The name in keptAs also selects the check: a file beside the store for damage to the whole
    // file, or a key inside the store for damage to one list.
    void spoiltStoreIsNamedAndKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("keptAs");
        QTest::newRow("store file")
            << QByteArray("{\"language\": \"en_") << QStringLiteral("storage.json.corrupt");
        // The byte ff cannot occur in UTF-8, although the text around it is complete JSON.
        QTest::newRow("not UTF-8")
            << QByteArray("{\"language\": \"tr_\xff\"}") << QStringLiteral("storage.json.corrupt");
        // Valid JSON, but the store has to be an object.
        QTest::newRow("array") << QByteArray("[]") << QStringLiteral("storage.json.corrupt");
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("storage.json.corrupt");
        // One byte more than 16 MiB.
        QTest::newRow("over the size cap")
            << QByteArray(16 * 1024 * 1024 + 1, ' ') << QStringLiteral("storage.json.corrupt");
        // The file itself is sound here and only the text under one key breaks off, so that text
        // alone is kept aside, under the key with ".corrupt" added.
        QTest::newRow("stored list")
            << QJsonDocument(QJsonObject{{PROFILES_KEY, QStringLiteral("[{\"name\":")}}).toJson()
            << PROFILES_KEY + QStringLiteral(".corrupt");
    }
    void spoiltStoreIsNamedAndKeptAside()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, keptAs);
        QDir().mkpath(storeDir());
        QFile file(storeFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closed before the tool starts, so that it meets the full content.
        file.close();

        const Run run = tool({QStringLiteral("profiles")});
        QCOMPARE(run.status, 0);
        // Exactly one mention, so a warning repeated within the same run fails as well.
        QCOMPARE(run.err.count(keptAs), 1);
        // The copy must hold the damaged bytes unchanged, so that whatever can be rescued is still
        // there.
        if (keptAs.endsWith(QLatin1String("storage.json.corrupt")))
            QCOMPARE(fileBytes(storeFile() + QStringLiteral(".corrupt")), content);
        else
            QCOMPARE(QJsonDocument::fromJson(fileBytes(storeFile())).object()[keptAs].toString(),
                     QStringLiteral("[{\"name\":"));
        // Reported once: the next run finds nothing unreadable.
        QVERIFY(!tool({QStringLiteral("profiles")}).err.contains(keptAs));
    }

    void spoiltStoreIsNamedWhenTheRunFailsEarly()
    {
        QDir().mkpath(storeDir());
        QFile file(storeFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{");
        file.close();
        // The trace file lies in a folder that does not exist, which makes the run fail. The
        // arguments are spelt out because startTool() would add a trace path that works.
        const QStringList args{"profiles",  "--simulate",
                               "--storage", storeDir(),
                               "--trace",   path(QStringLiteral("no folder/trace.txt"))};
        // The temporary process lives until the end of this statement, long enough for finish() to
        // wait for it.
        const Run run = finish(*start(QStringLiteral(ZT460RXCTL_PATH), args));
        QVERIFY(run.status != 0);
        // The failure must not hide the warning: the store was already moved aside, and a later
        // run would find nothing left to report.
        QVERIFY2(run.err.contains(QStringLiteral("storage.json.corrupt")), qPrintable(run.err));
    }

    void readingCommandsLeaveTheStoreAsItIs_data()
    {
        QTest::addColumn<QStringList>("command");
        for (const char *c : {"profiles", "settings", "buttons", "macros", "info", "firmware"})
            QTest::newRow(c) << QStringList{QString::fromLatin1(c)};
        QTest::newRow("profiles --json") << QStringList{"profiles", "--json"};
    }
    void readingCommandsLeaveTheStoreAsItIs()
    {
        QFETCH(QStringList, command);
        // Two changing commands come first, so that both the store and the mouse's memory exist
        // with content a reading command could disturb.
        QCOMPARE(tool({QStringLiteral("set"), QStringLiteral("sleep_light=5")}).status, 0);
        QCOMPARE(tool({QStringLiteral("profile-create"), QStringLiteral("Game")}).status, 0);
        const QByteArray before = fileBytes(storeFile());
        const QDateTime modified = QFileInfo(storeFile()).lastModified();
        const QByteArray memory = fileBytes(memoryFile());
        const QDateTime memoryModified = QFileInfo(memoryFile()).lastModified();
        // Two missing files would compare as equal below, so an empty reading is ruled out here.
        QVERIFY(!before.isEmpty());
        QVERIFY(!memory.isEmpty());
        const Run run = tool(command);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(fileBytes(storeFile()), before);
        // The bytes alone would not show a rewrite with the same content; the time of change does.
        QCOMPARE(QFileInfo(storeFile()).lastModified(), modified);
        // Nor does the mouse's memory change: a read writes nothing back.
        QCOMPARE(fileBytes(memoryFile()), memory);
        QCOMPARE(QFileInfo(memoryFile()).lastModified(), memoryModified);
    }

    void runsActOnOneSimulatedMouse()
    {
        QCOMPARE(tool({QStringLiteral("set"), QStringLiteral("dpi1_value=1600")}).status, 0);
        // The value is stored low byte first at offset 5: 1600 is hex 0640, so the bytes are 40
        // 06.
        QCOMPARE(cableMemory(QStringLiteral("settings")).mid(5, 2).toHex(), "4006");
        Run run = tool({QStringLiteral("settings"), QStringLiteral("--json")});
        QCOMPARE(QJsonDocument::fromJson(run.out).object().value("dpi1_value").toInt(), 1600);

        // Another program over the same mouse (the demo) changes it: the next run reads that.
        QByteArray settings = cableMemory(QStringLiteral("settings"));
        settings.replace(5, 2, QByteArray::fromHex("d007")); // 2000
        // The whole file is read and only this one region replaced, so the rest of the mouse's
        // memory stays as the tool left it.
        QJsonObject all = QJsonDocument::fromJson(fileBytes(memoryFile())).object();
        QJsonObject cable = all.value(QStringLiteral("cable")).toObject();
        cable.insert(QStringLiteral("settings"), QString::fromLatin1(settings.toHex()));
        all.insert(QStringLiteral("cable"), cable);
        QFile file(memoryFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(all).toJson());
        // The next run reads the file, so the change has to be written out before it starts.
        file.close();
        run = tool({QStringLiteral("settings"), QStringLiteral("--json")});
        QCOMPARE(QJsonDocument::fromJson(run.out).object().value("dpi1_value").toInt(), 2000);
    }

    void unreadableMemoryIsNamedAndKeptAside()
    {
        QVERIFY(QDir().mkpath(storeDir()));
        QFile file(memoryFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Breaks off after the key, as a write cut short would leave it.
        file.write("{\"cable\": ");
        file.close();
        const Run run = tool({QStringLiteral("settings"), QStringLiteral("--json")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.err.contains(QLatin1String("kept aside as")) &&
                     run.err.contains(memoryFile() + QStringLiteral(".corrupt")),
                 qPrintable(run.err));
        QCOMPARE(fileBytes(memoryFile() + QStringLiteral(".corrupt")), QByteArray("{\"cable\": "));
        // With its memory set aside, the simulated mouse starts afresh, and 800 is the value it
        // then reports.
        QCOMPARE(QJsonDocument::fromJson(run.out).object().value("dpi1_value").toInt(), 800);
    }

    void parallelRunsLeaveAMemoryThatReadsBack()
    {
        std::vector<std::unique_ptr<QProcess>> runs;
        const char *actions[] = {"cut", "copy", "paste"};
        // Slots 3, 4 and 5 get cut, copy and paste while dpi1 to dpi3 get 1000, 1100 and 1200. The
        // assign runs trace to 0, 2 and 4, the set runs to 1, 3 and 5.
        for (int i = 0; i < 3; ++i) {
            runs.push_back(startTool(
                {QStringLiteral("assign"), QString::number(3 + i), QLatin1String(actions[i])},
                2 * i));
            runs.push_back(
                startTool({QStringLiteral("set"),
                           QStringLiteral("dpi%1_value=%2").arg(i + 1).arg(1000 + i * 100)},
                          2 * i + 1));
        }
        for (auto &process : runs) {
            const Run run = finish(*process);
            QVERIFY2(run.status == 0, qPrintable(run.err));
        }

        // A run that had met a half-written memory would have kept it aside under this name.
        QVERIFY(!QFile::exists(memoryFile() + QStringLiteral(".corrupt")));
        const QByteArray table = cableMemory(QStringLiteral("buttons"));
        // Ten buttons of four bytes each. The checks below ask only that file and tool agree, not
        // which of the overlapping runs had the last word.
        QCOMPARE(table.size(), 40);
        QCOMPARE(cableMemory(QStringLiteral("settings")).size(), 47);
        // The next run's mouse holds what the file holds.
        const Run run = tool({QStringLiteral("buttons"), QStringLiteral("--json")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QJsonArray buttons =
            QJsonDocument::fromJson(run.out).object().value(QStringLiteral("buttons")).toArray();
        QCOMPARE(buttons.size(), 10);
        for (int slot = 0; slot < 10; ++slot) {
            const QJsonObject button = buttons.at(slot).toObject();
            // Slot 3, for example, begins at byte 12, with its codes at 13 and 14. The cast is
            // needed because a byte from 80 up could otherwise come out negative and differ from
            // the number in the JSON.
            QCOMPARE(button.value(QStringLiteral("type")).toInt(), quint8(table.at(4 * slot)));
            QCOMPARE(button.value(QStringLiteral("code1")).toInt(), quint8(table.at(4 * slot + 1)));
            QCOMPARE(button.value(QStringLiteral("code2")).toInt(), quint8(table.at(4 * slot + 2)));
        }
        QCOMPARE(tool({QStringLiteral("settings")}).status, 0);
    }

    // Each of these commands changes something, so each has to find out that the store cannot be
    // written before it touches the mouse.
    void unwritableStoreFailsBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("set") << QStringList{"set", "dpi1_value=1600"};
        QTest::newRow("assign") << QStringList{"assign", "3", "middleButton"};
        QTest::newRow("reset-buttons") << QStringList{"reset-buttons"};
        QTest::newRow("factory-reset") << QStringList{"factory-reset"};
        QTest::newRow("macro-add") << QStringList{"macro-add", "m.json"};
        QTest::newRow("profile-create") << QStringList{"profile-create", "Game"};
    }
    void unwritableStoreFailsBeforeAnythingIsSent()
    {
        QFETCH(QStringList, command);
        // Written for every row, though only macro-add names it; without the file that command
        // would fail for another reason.
        writeMacroFile(QStringLiteral("m.json"), QStringLiteral("M"));
        // A folder where the file belongs: no write can replace it, even for root.
        QVERIFY(QDir().mkpath(storeFile()));
        const Run run = tool(command);
        // Exactly 1, so a crash or a timeout, which finish() reports as -1, does not pass as the
        // expected refusal.
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("storage.json")), qPrintable(run.err));
        // The first letter is left out so that both "Success" and "success" are caught.
        QVERIFY2(!run.out.contains("ucce"), run.out.constData()); // no line of success
        // Only the session's reads went out: status, text, version, buttons, settings.
        const QSet<int> reads{237, 82, 4, 8, 14};
        // Taking the permitted codes away leaves whatever else was sent; on failure the whole
        // trace is shown.
        QVERIFY2(commandsSent(0).subtract(reads).isEmpty(),
                 qPrintable(QString::fromLatin1(fileBytes(tracePath(0)))));
        // The folder must still be there: the tool may not clear it away to make room for its
        // file.
        QVERIFY(QFileInfo(storeFile()).isDir());
    }
};

// Gives the test a core application without a window system, which is enough for QProcess.
QTEST_GUILESS_MAIN(TestSharedStore)
#include "test_shared_store.moc"
