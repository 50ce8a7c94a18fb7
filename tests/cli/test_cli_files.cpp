// SPDX-License-Identifier: GPL-3.0-or-later
// zt460rxctl and the files it reads and writes: wide and unusual configuration and macro files,
// and writes that fail (standard output on /dev/full, a full disk, a read-only store folder).
// The disk cases mount a small file system of their own, which needs root; without it they are
// skipped with the reason.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What one run of the tool left behind. The status stays -1 when the run timed out or did not exit
// normally, so it matches none of the statuses the tests expect.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// The key of the configuration list in storage.json. It contains the device name, so it has to
// match the simulated mouse. Its value is a string that holds JSON text of its own, which is why
// storedNames() parses twice.
const QString PROFILES_KEY = QStringLiteral("tvn_mouse_profiles_ZT460RX Gaming Mouse");

/// A file system of `kib` KiB mounted on a folder of its own for one test, unmounted after.
class SmallDisk
{
public:
    // Mounting can fail, for example without root, and then m_mounted stays false. Callers must
    // check mounted() before anything else: without the mount, path() is a plain folder on the
    // real disk and fill() would go on filling that.
    explicit SmallDisk(int kib)
    {
        if (!m_dir.isValid() ||
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=%1k,mode=0700").arg(kib),
                               QStringLiteral("tmpfs"), m_dir.path()}) != 0)
            return;
        m_mounted = true;
    }
    // This body runs before m_dir is destroyed, so the disk is unmounted before its folder is
    // removed. Nothing is unmounted when the mount had failed.
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    bool mounted() const { return m_mounted; }
    QString path(const QString &name = {}) const
    {
        return name.isEmpty() ? m_dir.path() : m_dir.filePath(name);
    }
    /// Fills what is left of the disk.
    void fill() const
    {
        QFile file(path(QStringLiteral("filler")));
        if (!file.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        // QFile buffers what it is given, so write() alone could report success on a full disk.
        // flush() hands each block to the system, and the loop ends at the first block that does
        // not fit.
        while (file.write(block) == block.size() && file.flush()) {
        }
    }
    // Remounts in place, so the files already on the disk stay readable. Returns false when the
    // mount command fails.
    bool remountReadOnly() const
    {
        return QProcess::execute(
                   QStringLiteral("mount"),
                   {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_dir.path()}) == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// Builds the text by hand, with a comma before each member but the first: 2 gives
// "profileData":{"m0":0,"m1":1}.
QByteArray wideProfileData(int members)
{
    QByteArray text = R"({"deviceModel":"ZT460RX Gaming Mouse","profileData":{)";
    for (int i = 0; i < members; ++i)
        text += (i ? ",\"m" : "\"m") + QByteArray::number(i) + "\":" + QByteArray::number(i);
    return text + "}}";
}

} // namespace

// Each test and data row works in a new folder from init(), which holds the input files, the
// tool's store and its home. sim() runs the real tool as a child process, and the tests judge it
// by exit status, by its two outputs and by the names storedNames() reads straight from the store
// file. exported() supplies a valid file for the import tests to alter, so that a refusal comes
// from the one change made.
class TestCliFiles : public QObject
{
    Q_OBJECT

private:
    // A pointer, because Qt Test uses one object for the whole run: init() and cleanup() replace
    // the folder around each test. It is valid only between the two.
    QTemporaryDir *m_dir = nullptr;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    /// Runs the tool over the simulated mouse with `store` (this test's own by default);
    /// standard output goes to `outputFile` when one is named.
    Run sim(QStringList args, const QString &store = {}, const QString &outputFile = {}) const
    {
        args << QStringLiteral("--simulate") << QStringLiteral("--storage")
             << (store.isEmpty() ? path(QStringLiteral("store")) : store);
        QProcess process;
        process.setWorkingDirectory(m_dir->path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the tool's home and data folders into the test's folder, so that the files of the
        // user running the tests are neither read nor changed.
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        process.setProcessEnvironment(env);
        // Has to be set before start(). The output then goes to the file, and Run::out stays
        // empty.
        if (!outputFile.isEmpty())
            process.setStandardOutputFile(outputFile);
        process.start(QStringLiteral(ZT460RXCTL_PATH), args);
        // Gives the tool end of input at once, so that a command reading standard input cannot
        // wait for more.
        process.closeWriteChannel();
        // After two minutes the tool is killed and waited for, so that no process outlives its
        // QProcess. The default Run returned then has status -1.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        // A crash has no meaningful exit code, so it is reported as -1.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // A failed check in here marks the test as failed but returns from this helper alone; the test
    // function itself goes on.
    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    /// The exported file of configuration 0 of a fresh store, parsed.
    QJsonObject exported() const
    {
        // Uses a second store, "source", so that the export leaves nothing in the store under
        // test. The "-" sends the file to standard output, where it is picked up from.
        const Run run =
            sim({QStringLiteral("profile-export"), QStringLiteral("0"), QStringLiteral("-")},
                path(QStringLiteral("source")));
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }

    /// The names of the stored configurations.
    QStringList storedNames() const
    {
        // Without a store file the list is empty, which is a valid answer for a tool that refused
        // before storing anything.
        QFile file(path(QStringLiteral("store/storage.json")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString list =
            QJsonDocument::fromJson(file.readAll()).object().value(PROFILES_KEY).toString();
        QStringList names;
        for (const QJsonValue &p : QJsonDocument::fromJson(list.toUtf8()).array())
            names << p[QStringLiteral("name")].toString();
        return names;
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
    }
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void wideFilesAreRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("50,000 members") << "wide"
                                        << "more than 1024 members";
        QTest::newRow("65 members of other programs")
            << "kept"
            << "profileData: brings 65 members this program does not use";
        QTest::newRow("65 of them in the settings record")
            << "keptInSettings"
            << "profileData.defaultConfig: brings 65 members";
        QTest::newRow("stage count 0") << "dpi_count"
                                       << "dpi_count: 0 is outside 1 to 6";
    }
    void wideFilesAreRefused()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QByteArray text;
        if (change == QLatin1String("wide")) {
            // Written as plain text and not built on an export: 50,000 members are far above the
            // 1024 the message names.
            text = wideProfileData(50000);
        } else {
            QJsonObject file = exported();
            QJsonObject data = file[QStringLiteral("profileData")].toObject();
            QJsonObject config = data[QStringLiteral("defaultConfig")].toObject();
            if (change == QLatin1String("dpi_count"))
                config[QStringLiteral("dpi_count")] = 0;
            // Runs for each kind of change, but adds members only for the two "kept" rows; for
            // dpi_count it does nothing.
            for (int i = 0; i < 65; ++i) {
                if (change == QLatin1String("kept"))
                    data[QStringLiteral("other%1").arg(i)] = i;
                else if (change == QLatin1String("keptInSettings"))
                    config[QStringLiteral("other%1").arg(i)] = i;
            }
            // QJsonObject hands out copies, so the changed records are put back from the inside
            // out. Without these two lines the file would be written as it was exported.
            data[QStringLiteral("defaultConfig")] = config;
            file[QStringLiteral("profileData")] = data;
            text = QJsonDocument(file).toJson();
        }
        writeFile(QStringLiteral("in.json"), text);
        const Run run = sim({QStringLiteral("profile-import"), QStringLiteral("in.json")});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // The store may not exist yet or may hold its first configuration; a second name would
        // mean the file had been imported after all.
        QVERIFY(storedNames().size() <= 1);
    }

    void unusualFilesAreImported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byteOrderMark");
        QTest::addColumn<QString>("stored"); // the second configuration's name
        QTest::newRow("byte order mark") << "Game" << true << "Game";
        // Twenty UTF-16 units ending in an emoji, taken: the cut leaves out the whole emoji.
        const QString emoji = QString(18, u'a') + QStringLiteral("\U0001F3AE");
        // The emoji takes two UTF-16 units, so the name has 18 + 2 = 20. Adding the 3 units of
        // "(1)" within 20 leaves room for 17, hence seventeen a's and "(1)".
        QTest::newRow("taken name ending in an emoji")
            << emoji << false << QString(17, u'a') + QStringLiteral("(1)");
    }
    void unusualFilesAreImported()
    {
        QFETCH(QString, name);
        QFETCH(bool, byteOrderMark);
        QFETCH(QString, stored);
        QJsonObject file = exported();
        QJsonObject data = file[QStringLiteral("profileData")].toObject();
        data[QStringLiteral("name")] = name;
        file[QStringLiteral("profileData")] = data;
        const QByteArray text = (byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) +
                                QJsonDocument(file).toJson();
        writeFile(QStringLiteral("in.json"), text);
        // The emoji row imports the same file twice: the first import takes the name, so the
        // second has to find another. The byte order mark row imports once and keeps its name.
        if (!byteOrderMark) // the name is taken first
            QCOMPARE(sim({QStringLiteral("profile-import"), QStringLiteral("in.json")}).status, 0);
        const Run run = sim({QStringLiteral("profile-import"), QStringLiteral("in.json")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QStringList names = storedNames();
        // An import is added at the end, so the last name belongs to the run just made.
        QCOMPARE(names.last(), stored);
        // A cut through the middle of the emoji would leave half a surrogate pair, which is not
        // valid UTF-16.
        QVERIFY(names.last().isValidUtf16());
        const Run list = sim({QStringLiteral("profiles")});
        // Such a half would be printed as the replacement character, so the listing is searched
        // for it too.
        QVERIFY2(!list.out.contains(QChar(QChar::ReplacementCharacter)), qPrintable(list.out));
    }

    void macroFilesAreNamedRightly_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("null") << QByteArray("null") << "holds null, not a macro record";
        QTest::newRow("a number") << QByteArray(" 7 ") << "holds 7, not a macro record";
        QTest::newRow("loop mode -1")
            << QByteArray(R"({"name":"m","type":-1,"actions":[]})") << "type: -1 is no loop mode";
        // The object breaks off after "name", so it is invalid even with the mark skipped. The
        // message has to speak of the JSON.
        QTest::newRow("not JSON after a byte order mark")
            << QByteArray("\xEF\xBB\xBF{\"name\": ") << "not valid JSON";
    }
    void macroFilesAreNamedRightly()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        writeFile(QStringLiteral("macro.json"), file);
        const Run run = sim({QStringLiteral("macro-add"), QStringLiteral("macro.json")});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void macroFileWithAByteOrderMarkIsRead()
    {
        // The mark stands in a literal of its own because a raw string would keep \xEF as four
        // plain characters.
        writeFile(QStringLiteral("macro.json"), "\xEF\xBB\xBF"
                                                R"({"name":"m","type":0,"actions":[]})");
        const Run run = sim({QStringLiteral("macro-add"), QStringLiteral("macro.json")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
    }

    void outputThatCannotBeWrittenFails_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("list") << QStringList{QStringLiteral("list")};
        QTest::newRow("list --json")
            << QStringList{QStringLiteral("list"), QStringLiteral("--json")};
        QTest::newRow("export to -") << QStringList{QStringLiteral("profile-export"),
                                                    QStringLiteral("0"), QStringLiteral("-")};
    }
    void outputThatCannotBeWrittenFails()
    {
        // Linux's /dev/full opens normally and fails each write as if the disk were full, so this
        // case needs no mount and no root.
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full on this system");
        QFETCH(QStringList, args);
        const Run run = sim(args, {}, QStringLiteral("/dev/full"));
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QLatin1String("the output cannot be written")),
                 qPrintable(run.err));
    }

    void fullDiskFailsTheWrite()
    {
        SmallDisk disk(256);
        if (!disk.mounted())
            QSKIP("needs root, to mount a small file system");
        const QString store = disk.path(QStringLiteral("store"));
        // The store is created while there is still room; the commands below need one they can
        // read.
        QCOMPARE(sim({QStringLiteral("profile-create"), QStringLiteral("Game")}, store).status, 0);
        disk.fill();

        Run run = sim({QStringLiteral("profile-export"), QStringLiteral("0"),
                       disk.path(QStringLiteral("out.json"))},
                      store);
        QCOMPARE(run.status, 1);
        QVERIFY2(!run.out.contains(QLatin1String("Exported")), qPrintable(run.out));
        QVERIFY2(run.err.contains(QLatin1String("No space left on device")), qPrintable(run.err));
        // A failed export must not leave an empty or partial file behind that could be taken for a
        // good one.
        QVERIFY(!QFile::exists(disk.path(QStringLiteral("out.json"))));

        // Setting the language writes to the store itself, where the export above wrote a file
        // beside it.
        run = sim({QStringLiteral("language"), QStringLiteral("tr")}, store);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString()); // no success line before the failure
        QVERIFY2(run.err.contains(QLatin1String("disk is full")), qPrintable(run.err));
        // The cause has to be named as a full disk, without the general wording.
        QVERIFY(!run.err.contains(QLatin1String("cannot be written")));
    }

    void readOnlyStoreStillReads()
    {
        SmallDisk disk(1024);
        if (!disk.mounted())
            QSKIP("needs root, to mount a small file system");
        const QString store = disk.path(QStringLiteral("store"));
        QCOMPARE(sim({QStringLiteral("profile-create"), QStringLiteral("Game")}, store).status, 0);
        QVERIFY(disk.remountReadOnly());
        // These commands only show something, so they have to succeed although nothing in the
        // store folder can be written.
        for (const char *command : {"profiles", "settings", "buttons", "macros"}) {
            const Run run = sim({QString::fromLatin1(command)}, store);
            QVERIFY2(run.status == 0, qPrintable(QString::fromLatin1(command) + ": " + run.err));
        }
        // Finding Game shows that the list was read from the store and is not an empty one put in
        // its place.
        QVERIFY(sim({QStringLiteral("profiles")}, store).out.contains(QLatin1String("Game")));
        const Run edit =
            sim({QStringLiteral("profile-rename"), QStringLiteral("1"), QStringLiteral("Other")},
                store);
        QCOMPARE(edit.status, 1);
        QVERIFY2(edit.err.contains(QLatin1String("read-only")), qPrintable(edit.err));
    }
};

QTEST_GUILESS_MAIN(TestCliFiles)
#include "test_cli_files.moc"
