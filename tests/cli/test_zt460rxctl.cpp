// SPDX-License-Identifier: GPL-3.0-or-later
// Runs zt460rxctl as a process against the simulated mouse, with a fresh store per test, and
// checks its output, its exit status and the frames it sent (from its --trace file).

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// Outcome of one process run. A run that crashed, could not start or ran past the time limit keeps
// -1 as its status, which matches none of the exit statuses the tests expect (0, 1 and 2). After a
// failed wait both texts are empty as well, since raw() then returns a default Run.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// The value under this key and the next is JSON text kept as a string inside the store's own JSON.
// Reading one therefore takes two parses: storeFile() for the file, then stored() for the text.
const QString PROFILES_KEY = QStringLiteral("tvn_mouse_profiles_ZT460RX Gaming Mouse");
const QString MACROS_KEY = QStringLiteral("macro_ZT460RX Gaming Mouse");

} // namespace

// A test slot drives one or more separate processes, and what carries over from one to the next
// lies on disk in the test's folder: the store and the simulated mouse's memory. The usual path is
// sim(), which adds the common options and calls raw(); then json(), sent() and stored() inspect
// the output, the trace and the store. The trace belongs to the latest sim() run, so it must be
// read before the next one.
class TestZt460rxctl : public QObject
{
    Q_OBJECT

private:
    // Owned by the fixture: init() makes it and cleanup() deletes it. Qt Test calls the _data
    // functions before init(), so path() and whatever builds on it can be used in the test bodies
    // but not in the tables.
    QTemporaryDir *m_dir = nullptr;
    /// Locale variables of the runs (none by default).
    QHash<QString, QString> m_locale;

    // Only composes a path in the test's folder; the file need not exist.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString tracePath() const { return path(QStringLiteral("trace.txt")); }

    /// The per-user data folder of the runs: the tool's default stores live under it.
    QString dataHome() const { return path(QStringLiteral("data")); }

    /// Runs the tool with exactly these arguments, with the per-user folders inside this test's
    /// folder, so that no run reaches the stores of the person running the tests.
    Run raw(const QStringList &args, const QByteArray &input = {}) const
    {
        // The arguments go over as a list with no shell between, so "Ctrl + Z" or a name of three
        // spaces reaches the tool as one argument.
        QProcess process;
        // Relative names such as macro.json or game.json resolve in the same folder that
        // writeFile() and path() use, so tests can pass bare file names to the tool.
        process.setWorkingDirectory(m_dir->path());
        // Starts from the full environment of the test process, so search paths and the like still
        // work, and then overrides only the per-user folders and the locale.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        // The runs speak English unless a test gives them a locale of their own.
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        // Must come after the removal above: in the other order the locale a test asks for would
        // be removed again before the start.
        for (auto it = m_locale.cbegin(); it != m_locale.cend(); ++it)
            env.insert(it.key(), it.value());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ZT460RXCTL_PATH), args);
        process.write(input);
        // Ends the input once the pending bytes are written. A run that reads standard input to
        // its end, such as profile-import with "-", would otherwise wait until the time limit.
        process.closeWriteChannel();
        // Two minutes. The wait also fails when the program could not be started, and both cases
        // end in the default Run with status -1.
        if (!process.waitForFinished(120000)) {
            process.kill();
            // Waits for the killed process to be reaped, so that the QProcess is not destroyed
            // while its child is still running.
            process.waitForFinished();
            return {};
        }
        // exitCode() means something only after a normal exit, so a crash is mapped to -1 here.
        // Both streams are decoded as UTF-8, which the Turkish and Chinese messages need.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    /// Runs the tool against the simulated mouse (the options go after the subcommand, which
    /// the tool allows), with this test's store and a fresh trace file.
    Run sim(QStringList args, const QStringList &simulate = {QStringLiteral("--simulate")}) const
    {
        // Without this, a run that writes no trace would leave the previous run's frames for
        // sent() to find. With it, no file means no frames.
        QFile::remove(tracePath());
        // The list was taken by value, so the caller's arguments stay as they were. A test that
        // passes its own simulate list replaces the default, so that list has to name --simulate
        // itself, unless the arguments already do.
        args << simulate << QStringLiteral("--storage") << path(QStringLiteral("store"))
             << QStringLiteral("--trace") << tracePath();
        return raw(args);
    }

    // Takes the whole standard output as one document: any text before or after it is a parse
    // error. An error only prints a warning and yields an empty object, whose members then read as
    // 0, false or an empty text in the caller's comparison. An array at the top also gives an
    // empty object.
    static QJsonObject json(const Run &run)
    {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(run.out.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            qWarning() << "not one JSON document:" << run.out;
        return doc.object();
    }

    /// The trace lines of output reports with this command code (frame byte 1).
    QStringList sent(int command) const
    {
        QFile file(tracePath());
        // No trace file counts as no frames, so the isEmpty() checks also hold for a run that
        // ended before it opened the mouse.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The command becomes two lowercase hex digits: 15 gives " out f0 0f " and 237 gives " out
        // f0 ed ". The spaces at both ends keep the match on whole bytes, and "out" leaves the
        // mouse's answers aside.
        const QString prefix = QStringLiteral(" out f0 %1 ").arg(command, 2, 16, QLatin1Char('0'));
        QStringList lines;
        for (const QString &line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n')))
            if (line.contains(prefix))
                lines << line;
        return lines;
    }

    /// Byte `index` of a traced report (byte 0 is the report ID).
    static int byteAt(const QString &line, int index)
    {
        // A line such as "0.012 out f0 0f 00" splits into the time (part 0), the direction (part
        // 1) and then the bytes, so byte 1 is part 3, the command. An index past the end, or an
        // empty line, reads as 0.
        const QStringList parts = line.split(QLatin1Char(' '));
        return parts.value(2 + index).toInt(nullptr, 16);
    }

    /// What a store file holds (empty when there is none).
    static QJsonObject storeFile(const QString &filePath)
    {
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QString storedText(const QString &key) const
    {
        // This is the store that sim() names with --storage. A missing file or key gives an empty
        // text, which compares equal to QString(), and that is how tests check that nothing was
        // stored.
        return storeFile(path(QStringLiteral("store/storage.json"))).value(key).toString();
    }

    /// The stored value of a key of the store, parsed.
    QJsonValue stored(const QString &key) const
    {
        // Second parse, of the text held in the string. Text that is missing or is no JSON becomes
        // an empty object, and toArray() on that gives an empty array, so callers can read the
        // size without a check for the key.
        const QString text = storedText(key);
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    }

    QJsonObject storedProfile(int position) const
    {
        // Position in the stored list, where 0 is the on-board configuration. A position past the
        // end gives an empty object.
        return stored(PROFILES_KEY).toArray().at(position).toObject();
    }

    // Takes a full path, as path() returns it, whereas writeFile() takes a name inside the test's
    // folder.
    QByteArray fileBytes(const QString &file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        // Replaces the file's whole content. The QFile closes at the end of the scope, so the
        // bytes are on disk before the next process starts. It makes no folders: a name under
        // store/ works only after a run has created that folder.
        QFile file(path(name));
        // A failure here marks the test as failed but returns from this helper only, not from the
        // test that called it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    // Qt Test calls this before each row of a table as well as before each plain test, so rows
    // share no store, trace or simulated mouse.
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
    }
    void cleanup()
    {
        // Deleting the QTemporaryDir also removes the folder with all it holds. Qt Test runs
        // cleanup() after a failed test too, so a failure leaves no folder behind.
        delete m_dir;
        m_dir = nullptr;
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // Splits on spaces and drops empty parts, so l("") is an empty argument list and not a
        // list with one empty argument. An argument that itself holds a space cannot be written
        // this way.
        const auto l = [](const char *text) {
            return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        // The out and err columns are pieces the stream must contain. Any text contains "", so an
        // empty column leaves that stream unchecked.
        QTest::newRow("help") << l("--help") << 0 << "firmware-update"
                              << "";
        QTest::newRow("help of a subcommand") << l("help set") << 0 << "dpi1_value"
                                              << "";
        QTest::newRow("subcommand --help")
            << l("assign --help") << 0 << "Usage: zt460rxctl [OPTIONS] assign SLOT ACTION"
            << "";
        QTest::newRow("version") << l("--version") << 0 << "zt460rxctl 1.3.5"
                                 << "";
        QTest::newRow("no subcommand") << l("") << 2 << ""
                                       << "a subcommand is needed\nUsage: zt460rxctl [OPTIONS]";
        QTest::newRow("unknown subcommand") << l("frobnicate") << 2 << ""
                                            << "unknown subcommand";
        QTest::newRow("typing slip") << l("setings") << 2 << ""
                                     << "did you mean 'settings'";
        QTest::newRow("unknown option") << l("info --bogus") << 2 << ""
                                        << "unknown option";
        QTest::newRow("missing argument") << l("assign 3") << 2 << ""
                                          << "missing arguments";
        QTest::newRow("too many arguments") << l("info now") << 2 << ""
                                            << "too many arguments";
        QTest::newRow("bad mode") << l("--simulate=wired info") << 2 << ""
                                  << "cable, receiver";
        // The mode is taken only when joined by '='. This row and the next put it after a space,
        // on either side of the subcommand, and expect the message to show the joined form.
        QTest::newRow("mode after a space") << l("--simulate receiver info") << 2 << ""
                                            << "did you mean --simulate=receiver?";
        QTest::newRow("mode after a space, after the subcommand")
            << l("info --simulate both") << 2 << ""
            << "did you mean --simulate=both?";
        QTest::newRow("--sim without --simulate") << l("--sim mouse-off info") << 2 << ""
                                                  << "add --simulate";
        QTest::newRow("unknown sim option") << l("--simulate --sim nonsense info") << 2 << ""
                                            << "nonsense";
        QTest::newRow("bad --profile") << l("--profile x info") << 2 << ""
                                       << "--profile x";
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // Uses raw() so that the row is the whole command line. Through sim() the added options
        // would be there too, and "no subcommand" would no longer be an empty one.
        const Run run = raw(args);
        QCOMPARE(run.status, status);
        QVERIFY2(run.out.contains(out), qPrintable(run.out));
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
        // Only failing runs must open standard error with the tool's name; for a successful run
        // this table makes no demand on the prefix.
        if (status != 0)
            QVERIFY(run.err.startsWith(QLatin1String("zt460rxctl: ")));
    }

    void infoReadsTheSessionInOrder()
    {
        const Run run = sim({QStringLiteral("info")});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.contains(QLatin1String("Firmware version:  3.1.9")));
        QVERIFY(run.out.contains(QLatin1String("Connection mode:   Wired")));
        QVERIFY(run.out.contains(QLatin1String("Device text:       ZT460RX")));

        // Every frame is traced in the link's format, and the session reads in its order.
        QFile file(tracePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One line is a time with three decimals, a direction and at least two bytes in lowercase
        // hex, separated by single spaces. sent() and byteAt() depend on exactly this shape.
        static const QRegularExpression format(
            QStringLiteral("^\\d+\\.\\d{3} (out|in) [0-9a-f]{2}( [0-9a-f]{2})+$"));
        // Only output reports with ID f0 are collected; the answers are checked for their format
        // but left out of the order.
        QList<int> commands;
        for (const QString &line : lines) {
            QVERIFY2(format.match(line).hasMatch(), qPrintable(line));
            if (line.contains(QLatin1String(" out f0 ")))
                commands << byteAt(line, 1);
        }
        // In hex these are ed, 52, 04, 08 and 0e. Five frames for an opening is the count the
        // fault tests build on: with garble-after-frames=6 or unplug-after-frames=6 the opening
        // still gets through. A change to this sequence means changing those numbers too.
        QCOMPARE(commands, (QList<int>{237, 82, 4, 8, 14}));
    }

    void infoAsJsonAndOptionsBeforeTheSubcommand()
    {
        // Built with raw() because sim() puts its options after the subcommand, and the point here
        // is that they work in front of it.
        const Run run = raw({QStringLiteral("--json"), QStringLiteral("--simulate=receiver"),
                             QStringLiteral("--storage"), path(QStringLiteral("store")),
                             QStringLiteral("info")});
        QCOMPARE(run.status, 0);
        const QJsonObject info = json(run);
        QCOMPARE(info.value(QStringLiteral("deviceName")).toString(), QStringLiteral("USB DONGLE"));
        QCOMPARE(info.value(QStringLiteral("connectMode")).toString(), QStringLiteral("receiver"));
        QCOMPARE(info.value(QStringLiteral("deviceVersion")).toString(), QStringLiteral("3.1.9"));
        QCOMPARE(info.value(QStringLiteral("answering")).toBool(), true);
        // A missing member would be undefined, for which isNull() is false, so this requires the
        // member to be present with the value null.
        QVERIFY(info.value(QStringLiteral("battery")).isNull()); // nothing pushed yet
    }

    void simulatedMouseKeepsItsOwnStore()
    {
        // 'language' opens no mouse, so it reaches the real mouse's store without hardware.
        QCOMPARE(raw({QStringLiteral("language"), QStringLiteral("tr")}).status, 0);
        // No --storage here, so the tool picks its default stores under dataHome(). The two files
        // read below differ only by ".demo" in the folder name.
        QCOMPARE(raw({QStringLiteral("--simulate"), QStringLiteral("set"),
                      QStringLiteral("dpi1_value=850")})
                     .status,
                 0);
        const QJsonObject real = storeFile(
            dataHome() + QStringLiteral("/com.administrator.ZT460RXGamingMouseQZL/storage.json"));
        // The short name given on the command line is stored in its full form: tr becomes tr_TR.
        QCOMPARE(real.value(QStringLiteral("language")).toString(), QStringLiteral("tr_TR"));
        QVERIFY(!real.contains(PROFILES_KEY));
        const QJsonObject demo =
            storeFile(dataHome() +
                      QStringLiteral("/com.administrator.ZT460RXGamingMouseQZL.demo/storage.json"));
        // The real store's language did not reach it, and the tool chose none for it.
        QVERIFY(!demo.contains(QStringLiteral("language")));
        // The profile list is JSON text inside a string, so this looks for the digits in that text
        // without parsing it a second time.
        QVERIFY(demo.value(PROFILES_KEY).toString().contains(QLatin1String("850")));

        // The simulated mouse remembers the change beside its store.
        const Run again = raw(
            {QStringLiteral("--simulate"), QStringLiteral("settings"), QStringLiteral("--json")});
        // The value can only come from disk, because this is a new process. It shows that the
        // simulated mouse's memory outlives the run that changed it.
        QCOMPARE(json(again).value(QStringLiteral("dpi1_value")).toInt(), 850);
    }

    void listShowsCableBeforeReceiver()
    {
        const Run run = sim({QStringLiteral("list"), QStringLiteral("--json")},
                            {QStringLiteral("--simulate=both")});
        QCOMPARE(run.status, 0);
        // The positions checked below are the ones that --device accepts as numbers: 0 is the
        // cable and 1 the receiver, also in deviceChoice().
        const QJsonArray devices = json(run).value(QStringLiteral("devices")).toArray();
        QCOMPARE(devices.size(), 2);
        QCOMPARE(devices.at(0)[QStringLiteral("vendorId")].toInt(), 0xA8A4);
        QCOMPARE(devices.at(0)[QStringLiteral("productName")].toString(),
                 QStringLiteral("ZT460RX Gaming Mouse"));
        QCOMPARE(devices.at(1)[QStringLiteral("vendorId")].toInt(), 0xA8A5);
        QCOMPARE(devices.at(1)[QStringLiteral("productName")].toString(),
                 QStringLiteral("USB DONGLE"));
        // Both entries share the product number 0x2255 and differ in the vendor number. The
        // identifiers checked below join the kind of connection with both numbers in lowercase
        // hex, as in receiver-a8a5:2255.
        QCOMPARE(devices.at(1)[QStringLiteral("productId")].toInt(), 0x2255);
        // An identifier that stays from run to run, for scripts to name the mouse by.
        QCOMPARE(devices.at(0)[QStringLiteral("id")].toString(), QStringLiteral("cable-a8a4:2255"));
        QCOMPARE(devices.at(1)[QStringLiteral("id")].toString(),
                 QStringLiteral("receiver-a8a5:2255"));
        const Run again = sim({QStringLiteral("list"), QStringLiteral("--json")},
                              {QStringLiteral("--simulate=both")});
        // Compares the complete entries of two separate processes, so no member of an entry may
        // change from run to run, not just the identifier.
        QCOMPARE(json(again).value(QStringLiteral("devices")).toArray(), devices);
        // 237 is the first command of an opening, as infoReadsTheSessionInOrder() pins down, so
        // its absence shows that no session was begun. The trace read here is that of the second
        // listing.
        QVERIFY(sent(237).isEmpty()); // listing opens nothing

        // --device takes the identifier too.
        const Run chosen = sim({QStringLiteral("--device"), QStringLiteral("receiver-a8a5:2255"),
                                QStringLiteral("info"), QStringLiteral("--json")},
                               {QStringLiteral("--simulate=both")});
        QCOMPARE(chosen.status, 0);
        QVERIFY2(chosen.out.contains(QLatin1String("USB DONGLE")), qPrintable(chosen.out));
    }

    void helpPointsOnlyToItsOwnSections_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("tool") << QStringList{QStringLiteral("--help")};
        QTest::newRow("set") << QStringList{QStringLiteral("help"), QStringLiteral("set")};
        QTest::newRow("assign") << QStringList{QStringLiteral("assign"), QStringLiteral("--help")};
    }

    void helpPointsOnlyToItsOwnSections()
    {
        QFETCH(QStringList, args);
        const Run run = raw(args);
        QCOMPARE(run.status, 0);
        // "see 'X' below" needs a section "X:" further down the same text.
        static const QRegularExpression pointer(QStringLiteral("see '([^']+)' below"));
        // Walks through the pointers one by one. For "see 'X' below" it searches for a line
        // holding just "X:", starting at the end of the pointer, so a section above it does not
        // count. indexOf() gives -1 when there is none. A text without pointers passes.
        for (auto it = pointer.globalMatch(run.out); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString heading = QLatin1Char('\n') + match.captured(1) + QStringLiteral(":\n");
            QVERIFY2(run.out.indexOf(heading, match.capturedEnd()) > 0,
                     qPrintable(match.captured()));
        }
    }

    void countedMessagesTakeTheirOneForm()
    {
        // A fresh simulated mouse holds one configuration.
        const Run run =
            sim({QStringLiteral("--profile"), QStringLiteral("4"), QStringLiteral("info")});
        QCOMPARE(run.status, 2);
        // The count 1 takes the singular, and the list of valid positions after the comma is just
        // 0. The line break in the expected text makes sure that no further position follows.
        QVERIFY2(run.err.contains(QLatin1String("the mouse has 1 configuration, 0\n")),
                 qPrintable(run.err));
    }

    void languageFollowsTheLocaleWithoutAStoredChoice_data()
    {
        // An empty text means that no language is stored before the run. The locale column is a
        // flat list of names and values in turn.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("locale");
        QTest::addColumn<QString>("language");
        QTest::newRow("LANG") << QString() << QStringList{"LANG", "tr_TR.UTF-8"} << "tr_TR";
        QTest::newRow("LC_MESSAGES over LANG")
            << QString() << QStringList{"LANG", "tr_TR.UTF-8", "LC_MESSAGES", "zh_CN.UTF-8"}
            << "zh_CN";
        // LC_ALL outranks the Turkish LC_MESSAGES, and its value C selects no translation, so the
        // result is en_US and not tr_TR.
        QTest::newRow("LC_ALL over all")
            << QString() << QStringList{"LC_MESSAGES", "tr_TR", "LC_ALL", "C"} << "en_US";
        QTest::newRow("no table") << QString() << QStringList{"LANG", "de_DE.UTF-8"} << "en_US";
        QTest::newRow("stored wins") << "en" << QStringList{"LANG", "tr_TR.UTF-8"} << "en_US";
    }

    void languageFollowsTheLocaleWithoutAStoredChoice()
    {
        // This local variable hides the stored() helper inside this method, so the store file is
        // opened directly further down.
        QFETCH(QString, stored);
        QFETCH(QStringList, locale);
        QFETCH(QString, language);
        QDir(path(QStringLiteral("store"))).removeRecursively();
        if (!stored.isEmpty())
            QCOMPARE(sim({QStringLiteral("language"), stored}).status, 0);
        // Steps through the pairs: the list LANG, tr_TR.UTF-8, LC_MESSAGES, zh_CN.UTF-8 is read at
        // i = 0 and i = 2. The variables are set only after the language was stored, so that first
        // run has no locale.
        for (qsizetype i = 0; i + 1 < locale.size(); i += 2)
            m_locale.insert(locale[i], locale[i + 1]);
        const Run run = sim({QStringLiteral("language"), QStringLiteral("--json")});
        // Cleared right after the run and before any check, because a failed check returns from
        // the method at once. The test object lives on across rows and init() does not reset this
        // member, so a leftover locale would change the language of later tests.
        m_locale.clear();
        QCOMPARE(run.status, 0);
        QCOMPARE(json(run).value(QStringLiteral("language")).toString(), language);
        // The system's language is for this run: the window's choice stays unmade.
        if (stored.isEmpty()) {
            // Passes when there is no store file at all, and otherwise when the file holds no
            // language member.
            QFile store(path(QStringLiteral("store/storage.json")));
            QVERIFY(!store.open(QIODevice::ReadOnly) || !store.readAll().contains("\"language\""));
        }
    }

    void settingsAsRecordJson()
    {
        const Run run = sim({QStringLiteral("settings"), QStringLiteral("--json")});
        QCOMPARE(run.status, 0);
        // QJsonObject keeps its members sorted by name, so the order cannot be checked on the
        // parsed record. The comparison below uses the raw text, where "report_rate" must come
        // before "dpi1_value", the reverse of the sorted order.
        const QJsonObject record = json(run);
        QCOMPARE(record.value(QStringLiteral("dpi1_value")).toInt(), 800);
        QCOMPARE(record.value(QStringLiteral("report_rate")).toInt(), 3);
        QCOMPARE(record.size(), 19);
        // Members in the record's own order, not sorted.
        QVERIFY(run.out.indexOf(QLatin1String("\"report_rate\"")) <
                run.out.indexOf(QLatin1String("\"dpi1_value\"")));

        const Run plain = sim({QStringLiteral("settings")});
        QVERIFY(plain.out.contains(QLatin1String("report_rate      3      1000 Hz")));
    }

    void setWritesStoreConfigurationAndMouse()
    {
        const Run run = sim({QStringLiteral("set"), QStringLiteral("dpi1_value=850"),
                             QStringLiteral("report_rate=2")});
        QCOMPARE(run.status, 0);
        // Two members were given, but the settings travel as one record: a single frame with
        // command 15 has to carry both.
        const QStringList writes = sent(15);
        QCOMPARE(writes.size(), 1);
        QCOMPARE(byteAt(writes.first(), 10), 3); // report rate travels as value + 1
        // 850 is 0x0352, that is 3 * 256 + 82, so the low byte 0x52 comes first and the high byte
        // 0x03 follows.
        QCOMPARE(byteAt(writes.first(), 13), 0x52);
        QCOMPARE(byteAt(writes.first(), 14), 0x03); // 850 little-endian
        const QJsonObject config =
            storedProfile(0).value(QStringLiteral("defaultConfig")).toObject();
        QCOMPARE(config.value(QStringLiteral("dpi1_value")).toInt(), 850);
        QCOMPARE(config.value(QStringLiteral("report_rate")).toInt(), 2);

        // The next run reads the mouse again and finds the change there.
        const Run again = sim({QStringLiteral("settings"), QStringLiteral("--json")});
        QCOMPARE(json(again).value(QStringLiteral("dpi1_value")).toInt(), 850);
    }

    void setIntoAnotherConfiguration()
    {
        QCOMPARE(sim({QStringLiteral("profile-create"), QStringLiteral("Game")}).status, 0);
        const Run run = sim({QStringLiteral("set"), QStringLiteral("sleep_light=0"),
                             QStringLiteral("--profile"), QStringLiteral("1")});
        QCOMPARE(run.status, 0);
        // Configuration 1 is not in use: the store changes, the mouse does not.
        QVERIFY(sent(15).isEmpty());
        QVERIFY2(run.out.contains(QLatin1String("not in use")), qPrintable(run.out));
        // The changed configuration holds 0, while the one in use keeps 10, the value a fresh
        // simulated mouse starts with.
        QCOMPARE(storedProfile(1)["defaultConfig"][QStringLiteral("sleep_light")].toInt(), 0);
        QCOMPARE(storedProfile(0)["defaultConfig"][QStringLiteral("sleep_light")].toInt(), 10);
        // The next run reads the mouse into the configuration in use, which stays itself.
        QCOMPARE(sim({QStringLiteral("profiles")}).status, 0);
        // Checked a second time because opening the mouse copies its settings into the
        // configuration in use. If that copy went to the wrong position, configuration 1 would
        // lose its 0 here.
        QCOMPARE(storedProfile(0)["defaultConfig"][QStringLiteral("sleep_light")].toInt(), 10);
        QCOMPARE(storedProfile(1)["defaultConfig"][QStringLiteral("sleep_light")].toInt(), 0);
        // Two configurations exist, at 0 and 1, so position 2 names none of them and counts as a
        // usage error.
        QCOMPARE(
            sim({QStringLiteral("info"), QStringLiteral("--profile"), QStringLiteral("2")}).status,
            2);
    }

    void unconfirmedSwitchIsWrittenAtTheNextRun()
    {
        QCOMPARE(sim({QStringLiteral("profile-create"), QStringLiteral("Game")}).status, 0);
        QCOMPARE(sim({QStringLiteral("--profile"), QStringLiteral("1"), QStringLiteral("set"),
                      QStringLiteral("dpi1_value=400")})
                     .status,
                 0);
        // The button table reaches the mouse, the settings do not.
        const Run cut = sim({QStringLiteral("profile-switch"), QStringLiteral("1")},
                            {QStringLiteral("--simulate"), QStringLiteral("--sim"),
                             QStringLiteral("unplug-after-frames=6")});
        QCOMPARE(cut.status, 1);
        QVERIFY(!cut.out.contains(QLatin1String("written to the mouse")));
        const Run next = sim({QStringLiteral("--json"), QStringLiteral("settings")});
        QCOMPARE(next.status, 0);
        // The notice goes to standard error, so standard output remains one JSON document that
        // json() can read on the following line.
        QVERIFY2(next.err.contains(QLatin1String("was not yet in the mouse")),
                 qPrintable(next.err));
        // 400 has to come from the pending switch. If the run had simply read the mouse into the
        // store, the 800 the mouse still held would have replaced configuration 1's value.
        QCOMPARE(json(next).value(QStringLiteral("dpi1_value")).toInt(), 400);
        QCOMPARE(storedProfile(1)["defaultConfig"][QStringLiteral("dpi1_value")].toInt(), 400);
        QCOMPARE(storedProfile(0)["defaultConfig"][QStringLiteral("dpi1_value")].toInt(), 800);
    }

    void refusedValuesLeaveTheFactoryReset()
    {
        // The mouse holds report rate index 5 (as value + 1), which no panel sets.
        QCOMPARE(sim({QStringLiteral("set"), QStringLiteral("lod_value=1")}).status, 0);
        const QString memoryPath = path(QStringLiteral("store/simulated-mouse.json"));
        QJsonObject memory = QJsonDocument::fromJson(fileBytes(memoryPath)).object();
        QJsonObject cable = memory.value(QStringLiteral("cable")).toObject();
        QByteArray settings =
            QByteArray::fromHex(cable.value(QStringLiteral("settings")).toString().toLatin1());
        // The edit below touches index 2, so at least three bytes must have been decoded. A
        // missing or unreadable hex text would give an empty array and stop the test here.
        QVERIFY(settings.size() > 2);
        // The memory holds the report rate in its form on the wire, the index plus one: index 5 is
        // stored as 6. The tool accepts 0 to 3.
        settings[2] = char(5 + 1);
        // The JSON objects above are copies, so the changed text has to be put back into the
        // cable's object and that object into the whole memory before the file is written.
        cable.insert(QStringLiteral("settings"), QString::fromLatin1(settings.toHex()));
        memory.insert(QStringLiteral("cable"), cable);
        writeFile(QStringLiteral("store/simulated-mouse.json"), QJsonDocument(memory).toJson());
        const Run refused = sim({QStringLiteral("settings")});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains(QLatin1String("report_rate")), qPrintable(refused.err));
        QVERIFY2(refused.err.contains(QLatin1String("factory-reset")), qPrintable(refused.err));
        // The reset has to succeed on a mouse whose settings were just refused, since the message
        // names it as the way out. Afterwards the report rate reads 3, the value of a fresh mouse.
        QCOMPARE(sim({QStringLiteral("factory-reset")}).status, 0);
        const Run after = sim({QStringLiteral("--json"), QStringLiteral("settings")});
        QCOMPARE(after.status, 0);
        QCOMPARE(json(after).value(QStringLiteral("report_rate")).toInt(), 3);
    }

    void editsGoToTheConfigurationInUse()
    {
        QCOMPARE(sim({QStringLiteral("profile-create"), QStringLiteral("Game")}).status, 0);
        QCOMPARE(sim({QStringLiteral("profile-switch"), QStringLiteral("1")}).status, 0);
        QCOMPARE(sim({QStringLiteral("set"), QStringLiteral("dpi1_value=1250")}).status, 0);
        QCOMPARE(sim({QStringLiteral("assign"), QStringLiteral("3"), QStringLiteral("F5")}).status,
                 0);

        // The mouse runs configuration 1, and what it holds is what configuration 1 stores.
        const Run settings = sim({QStringLiteral("settings"), QStringLiteral("--json")});
        QCOMPARE(json(settings).value(QStringLiteral("dpi1_value")).toInt(), 1250);
        // Compares the whole record and not only the member that was set, so all members read from
        // the mouse must agree with what configuration 1 stores.
        QCOMPARE(storedProfile(1).value(QStringLiteral("defaultConfig")).toObject(),
                 json(settings));
        const Run buttons = sim({QStringLiteral("buttons"), QStringLiteral("--json")});
        // 62 is 0x3e, the code of F5, the same number that assign_data() expects in code2.
        QCOMPARE(json(buttons)[QStringLiteral("buttons")][3][QStringLiteral("code2")].toInt(), 62);
        QCOMPARE(storedProfile(1)["mouseKeys"][3][QStringLiteral("code2")].toInt(), 62);
        // The on-board configuration kept its own values through every opening.
        QCOMPARE(storedProfile(0)["defaultConfig"][QStringLiteral("dpi1_value")].toInt(), 800);
        // Type 32 is what slot 3 holds before any assignment; resetButtons() returns to the same
        // number.
        QCOMPARE(storedProfile(0)["mouseKeys"][3][QStringLiteral("type")].toInt(), 32);
        // The star marks the configuration in use and the arrow the one that edits go to. Here
        // they are the same one; profileExportImportSwitchDelete() shows them apart by giving
        // --profile.
        QVERIFY(sim({QStringLiteral("profiles")}).out.contains(QLatin1String("*>  1  Game")));
    }

    void noArgumentsShowsAShortUsage()
    {
        const Run run = raw({});
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QString());
        // The short usage may take at most five lines, while the full help must run to more than
        // sixty. The two limits keep one from turning into the other.
        QVERIFY2(run.err.count(QLatin1Char('\n')) <= 5, qPrintable(run.err));
        QVERIFY(run.err.contains(QLatin1String("Run 'zt460rxctl --help'")));
        QVERIFY(raw({QStringLiteral("--help")}).out.count(QLatin1Char('\n')) > 60);
    }

    void setRefused_data()
    {
        QTest::addColumn<QString>("assignment");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // A text that is no record is a usage error; a record that breaks a rule of the mouse's
        // (its DPI limits, a member's range) is the operation's refusal.
        QTest::newRow("unknown member") << "dpi7_value=800" << 2 << "unknown member";
        QTest::newRow("not MEMBER=VALUE") << "dpi1_value" << 2 << "MEMBER=VALUE";
        QTest::newRow("not a number") << "scroll_flag=up" << 2 << "whole number";
        // 1234 lies inside the range but between the steps 1200 and 1250, so only the step rule
        // can refuse it. The next two rows are multiples of 50 and break only the range.
        QTest::newRow("DPI off the step")
            << "dpi1_value=1234" << 1 << "200 to 10000 in steps of 50";
        QTest::newRow("DPI below the limit") << "dpi2_value=150" << 1 << "200 to 10000";
        QTest::newRow("DPI above the limit") << "dpi6_value=12000" << 1 << "200 to 10000";
        QTest::newRow("report rate") << "report_rate=4" << 1 << "0 to 3";
        QTest::newRow("sleep") << "sleep_light=101" << 1 << "0 to 100";
        QTest::newRow("stage beyond the count") << "dpi_index=6" << 1 << "0 to 5";
        QTest::newRow("stage count") << "dpi_count=0" << 1 << "1 to 6";
        QTest::newRow("dpi_flag is not written") << "dpi_flag=3" << 2 << "set dpi_count";
    }
    void setRefused()
    {
        // Both kinds of refusal, status 2 for the text and status 1 for the mouse's rules, have to
        // leave the mouse and the store untouched.
        QFETCH(QString, assignment);
        QFETCH(int, status);
        QFETCH(QString, message);
        // A good member before the bad one is not written either.
        const Run run = sim({QStringLiteral("set"), QStringLiteral("sleep_light=5"), assignment});
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(sent(15).isEmpty());
        QCOMPARE(storedText(PROFILES_KEY), QString()); // nothing changed: nothing stored
    }

    void noDevice_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("simulate");
        QTest::addColumn<QString>("message");
        // The receiver is plugged in and can be listed, but the mouse behind it is silent. That is
        // a different failure from finding no device, hence the different message.
        const QStringList mouseOff = {QStringLiteral("--simulate=receiver"),
                                      QStringLiteral("--sim"), QStringLiteral("mouse-off")};
        QTest::newRow("no mouse of that name")
            << QStringList{QStringLiteral("info")}
            << QStringList{QStringLiteral("--simulate=both"), QStringLiteral("--device"),
                           QStringLiteral("Nope")}
            << "no mouse named 'Nope'";
        QTest::newRow("mouse off: set")
            << QStringList{QStringLiteral("set"), QStringLiteral("dpi1_value=800")} << mouseOff
            << "does not answer";
        QTest::newRow("mouse off: assign")
            << QStringList{QStringLiteral("assign"), QStringLiteral("3"), QStringLiteral("F5")}
            << mouseOff << "does not answer";
        // The commands that need no further argument share one loop; addRow() builds a row name
        // from each, such as "mouse off: info".
        for (const char *command : {"info", "settings", "buttons", "reset-buttons", "factory-reset",
                                    "firmware", "firmware-update"})
            QTest::addRow("mouse off: %s", command)
                << QStringList{QLatin1String(command)} << mouseOff << "does not answer";
    }
    void noDevice()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, simulate);
        QFETCH(QString, message);
        const Run run = sim(args, simulate);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // Command 15 carries settings and command 9 buttons. Neither may go out once the mouse has
        // failed to answer.
        QVERIFY(sent(15).isEmpty());
        QVERIFY(sent(9).isEmpty());
    }

    void unconfirmedWrite_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("fault");
        // Holds the text that names the fault, not an exit status: each row of this table ends
        // with status 1.
        QTest::addColumn<QString>("status");
        // The opening's reads are frames 1 to 5: frame 6 is the change's first write.
        const QStringList set = {QStringLiteral("set"), QStringLiteral("dpi1_value=1600")};
        const QStringList macro = {QStringLiteral("macro-add"), QStringLiteral("macro.json")};
        // A fault is one comma-separated text that sim() receives as the single argument after
        // --sim: the frame it starts at and, for garbled answers, the way they are garbled.
        QTest::newRow("set: wrong echo") << set << "garble-after-frames=6,garble=echo"
                                         << "an answer to another command";
        QTest::newRow("set: short answer") << set << "garble-after-frames=6,garble=short"
                                           << "a short answer";
        QTest::newRow("set: mouse unplugged") << set << "unplug-after-frames=6"
                                              << "the device went away";
        QTest::newRow("macro-add: wrong echo") << macro << "garble-after-frames=6,garble=echo"
                                               << "an answer to another command";
        QTest::newRow("assign: wrong echo")
            << QStringList{QStringLiteral("assign"), QStringLiteral("3"), QStringLiteral("F5")}
            << "garble-after-frames=6,garble=echo"
            << "an answer to another command";
        QTest::newRow("factory-reset: wrong echo")
            << QStringList{QStringLiteral("factory-reset")} << "garble-after-frames=6,garble=echo"
            << "an answer to another command";
    }
    void unconfirmedWrite()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, fault);
        QFETCH(QString, status);
        // Written for each row, though only the macro-add row reads it. An empty list of actions
        // is enough for a macro that can be stored.
        writeFile(QStringLiteral("macro.json"), R"({"name":"m","type":0,"actions":[]})");
        const QStringList simulate = {QStringLiteral("--simulate"), QStringLiteral("--sim"), fault};
        const Run run = sim(args, simulate);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QLatin1String("the mouse did not confirm the change")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(status), qPrintable(run.err));
        QVERIFY(!run.out.contains(QLatin1String("Wrote")));
        // The macro remains in the store although the mouse did not confirm it, because the next
        // run needs it there to write it.
        if (args.first() == QLatin1String("macro-add"))
            QCOMPARE(stored(MACROS_KEY).toArray().size(), 1); // kept for the mouse

        // The next run writes what the mouse did not confirm, and says so.
        const Run next = sim({QStringLiteral("settings"), QStringLiteral("--json")});
        // This run has no fault option, so the pending change goes through. The notice is expected
        // on standard error, beside the JSON on standard output.
        QCOMPARE(next.status, 0);
        QVERIFY2(next.err.contains(QLatin1String("was not yet in the mouse")),
                 qPrintable(next.err));
        if (args.first() == QLatin1String("set"))
            QCOMPARE(json(next).value(QStringLiteral("dpi1_value")).toInt(), 1600);

        // Repeats the faulty change to see how it is reported as JSON. It comes after the run that
        // settled the pending write, so the store and the mouse agree again when it starts. A
        // repeated set is then of the value already held, and it is still expected to be written.
        const Run asJson = sim(args + QStringList{QStringLiteral("--json")}, simulate);
        QCOMPARE(asJson.status, 1);
        const QJsonObject error = json(asJson);
        QCOMPARE(error.value(QStringLiteral("kind")).toString(), QStringLiteral("not-confirmed"));
        QCOMPARE(error.value(QStringLiteral("status")).toInt(), 1);
        QVERIFY(error.value(QStringLiteral("error"))
                    .toString()
                    .contains(QLatin1String("the mouse did not confirm")));
    }

    void refusalKindInJson()
    {
        const Run run =
            sim({QStringLiteral("profile-delete"), QStringLiteral("0"), QStringLiteral("--json")});
        QCOMPARE(run.status, 1);
        const QJsonObject error = json(run);
        // "refused" stands for a rule that was broken before anything was done, in contrast to the
        // "not-confirmed" of unconfirmedWrite(). The rule member names the rule for scripts, so
        // they need not read the translated text.
        QCOMPARE(error.value(QStringLiteral("kind")).toString(), QStringLiteral("refused"));
        QCOMPARE(error.value(QStringLiteral("rule")).toString(), QStringLiteral("onBoard"));
        QVERIFY(
            error.value(QStringLiteral("error")).toString().contains(QLatin1String("on-board")));
    }

    void assign_data()
    {
        QTest::addColumn<QString>("action");
        // The four bytes of a button in the order type, code1, code2, code3. F5, for example, is
        // 16, 0, 62, 0.
        QTest::addColumn<QList<int>>("bytes");
        QTest::addColumn<QString>("label");
        QTest::newRow("system entry by key") << "copy" << QList<int>{16, 1, 6, 0} << "Copy";
        // This row and the next two reach the same four bytes by three spellings, and the answer
        // is labelled "Ctrl + Z" for each, whatever was typed.
        QTest::newRow("command by name") << "Ctrl + Z" << QList<int>{16, 1, 29, 0} << "Ctrl + Z";
        QTest::newRow("command, loosely") << "ctrl+z" << QList<int>{16, 1, 29, 0} << "Ctrl + Z";
        QTest::newRow("command by what it does")
            << "undo" << QList<int>{16, 1, 29, 0} << "Ctrl + Z";
        QTest::newRow("keyboard key") << "F5" << QList<int>{16, 0, 62, 0} << "F5";
        QTest::newRow("DPI step") << "DPI +" << QList<int>{240, 1, 1, 0} << "DPI +";
        QTest::newRow("system entry by label")
            << "Volume +" << QList<int>{48, 233, 0, 0} << "Volume +";
        // Raw bytes may mix hex and decimal: 0x10 is 16 and 0x3e is 62. The label is found from
        // the bytes, so the answer says F5.
        QTest::newRow("raw bytes") << "0x10:0:0x3e:0" << QList<int>{16, 0, 62, 0} << "F5";
    }
    void assign()
    {
        QFETCH(QString, action);
        QFETCH(QList<int>, bytes);
        QFETCH(QString, label);
        const Run run =
            sim({QStringLiteral("assign"), QStringLiteral("4"), action, QStringLiteral("--json")});
        QCOMPARE(run.status, 0);
        QCOMPARE(json(run).value(QStringLiteral("label")).toString(), label);
        // The whole table goes out once; slot 4 sits at frame bytes 24 to 27.
        const QStringList writes = sent(9);
        QCOMPARE(writes.size(), 1);
        // A slot takes four bytes and slot 0 starts at byte 8, so slot n starts at 8 + 4 * n: slot
        // 4 at 24, and slot 3, used by the macro test, at 20.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(byteAt(writes.first(), 24 + i), bytes.at(i));
        QCOMPARE(byteAt(writes.first(), 8), 32); // slot 0 untouched
        const QJsonObject slot4 = storedProfile(0)["mouseKeys"].toArray().at(4).toObject();
        // The stored entry must match the frame: type is the first byte and code2 the third.
        QCOMPARE(slot4.value(QStringLiteral("type")).toInt(), bytes.at(0));
        QCOMPARE(slot4.value(QStringLiteral("code2")).toInt(), bytes.at(2));
    }

    void assignRefused_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Slot 0 exists but may not be changed, which is a refusal with status 1. The other rows
        // name something that does not exist or cannot be read, which is a usage error with status
        // 2.
        QTest::newRow("left button") << "0"
                                     << "copy" << 1 << "Left button modification not allowed";
        QTest::newRow("no such slot") << "10"
                                      << "copy" << 2 << "0 to 9";
        QTest::newRow("no such action") << "3"
                                        << "teleport" << 2 << "zt460rxctl actions";
        QTest::newRow("byte out of range") << "3"
                                           << "300:0:0:0" << 2 << "0 to 255";
        QTest::newRow("no macro stored") << "3"
                                         << "macro:0" << 2 << "no macro is stored";
    }
    void assignRefused()
    {
        QFETCH(QString, slot);
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(QString, message);
        const Run run = sim({QStringLiteral("assign"), slot, action});
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(sent(9).isEmpty());
    }

    void resetButtons()
    {
        // Slot 3 is changed first, so that the reset has something to undo; on a fresh mouse it
        // would already hold its default.
        QCOMPARE(sim({QStringLiteral("assign"), QStringLiteral("3"), QStringLiteral("F5")}).status,
                 0);
        Run run =
            sim({QStringLiteral("reset-buttons"), QStringLiteral("3"), QStringLiteral("--json")});
        QCOMPARE(run.status, 0);
        const QJsonObject slot3 = json(run)["buttons"].toArray().at(3).toObject();
        QCOMPARE(slot3.value(QStringLiteral("type")).toInt(), 32);
        QCOMPARE(slot3.value(QStringLiteral("code1")).toInt(), 8);
        // Byte 2 of a command 9 frame tells two operations apart: 0 sends a table, as here for a
        // single slot, and 1 asks the mouse to reset all its buttons itself.
        QCOMPARE(byteAt(sent(9).value(0), 2), 0); // a table write

        run = sim({QStringLiteral("reset-buttons")});
        QCOMPARE(run.status, 0);
        QCOMPARE(sent(9).size(), 1);
        QCOMPARE(byteAt(sent(9).first(), 2), 1); // the mouse's own reset
    }

    void macroAddAssignDelete()
    {
        // The actions press a key, wait 50 and release it. Type 2 at the top level is the loop
        // mode, which is looked for again in the button's bytes below.
        writeFile(QStringLiteral("macro.json"),
                  R"({"name": "Copy-paste", "type": 2, "actions": [
                       {"type": 1, "webCode": "KeyA", "action": "keydown"},
                       {"type": 2, "delay": 50},
                       {"type": 1, "webCode": "KeyA", "action": "keyup"}]})");
        Run run = sim({QStringLiteral("macro-add"), QStringLiteral("macro.json")});
        QCOMPARE(run.status, 0);
        // Storing a macro takes frames of command 13, as many as needed, and exactly one of
        // command 16. Both are read before the next sim() call replaces the trace.
        QVERIFY(!sent(13).isEmpty());
        QCOMPARE(sent(16).size(), 1);
        QCOMPARE(stored(MACROS_KEY).toArray().size(), 1);

        run = sim({QStringLiteral("assign"), QStringLiteral("3"), QStringLiteral("macro:0")});
        QCOMPARE(run.status, 0);
        // Slot 3 starts at byte 8 + 4 * 3 = 20. Its type becomes 112 for a macro, and its last
        // byte, at 23, takes the 2 from the file.
        QCOMPARE(byteAt(sent(9).first(), 20), 112);
        QCOMPARE(byteAt(sent(9).first(), 23), 2); // the loop mode rides in code3

        run = sim({QStringLiteral("macros"), QStringLiteral("--json")});
        QCOMPARE(json(run)["macros"].toArray().at(0)[QStringLiteral("name")].toString(),
                 QStringLiteral("Copy-paste"));

        // Deleting it puts the button back and rewrites the macro memory.
        run = sim({QStringLiteral("macro-delete"), QStringLiteral("0")});
        QCOMPARE(run.status, 0);
        // The button that ran the macro goes back to type 32. Without this it would still point at
        // a macro that is gone.
        QCOMPARE(byteAt(sent(9).first(), 20), 32);
        QCOMPARE(sent(16).size(), 1);
        QCOMPARE(stored(MACROS_KEY).toArray().size(), 0);
        // The list is empty by now, so position 0 names nothing and the same command becomes a
        // usage error.
        QCOMPARE(sim({QStringLiteral("macro-delete"), QStringLiteral("0")}).status, 2);
    }

    void macroAddRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("simulate");
        QTest::addColumn<QString>("message");
        const QStringList cable = {QStringLiteral("--simulate")};
        QByteArray many = "[";
        // Builds an array of 33 small valid records, one more than the limit, with a comma before
        // each but the first. The number is then the only reason to refuse it.
        for (int i = 0; i < 33; ++i)
            many += QByteArray(i ? "," : "") + R"({"name":"m","type":0,"actions":[]})";
        many += "]";
        QTest::newRow("not JSON") << QByteArray("{\"name\": ") << cable << "not valid JSON";
        QTest::newRow("no macro record") << QByteArray(R"({"name": "m", "actions": [{"type": 9}]})")
                                         << cable << "no macro record";
        QTest::newRow("unknown loop mode")
            << QByteArray(R"({"name":"m","type":7,"actions":[]})") << cable << "loop mode 7";
        // The record is the same shape as an accepted one. Only the simulated version 1.9.9, just
        // below the 2.0.0 that mode 4 needs, makes it fail.
        QTest::newRow("mode 4 on old firmware")
            << QByteArray(R"({"name":"m","type":4,"actions":[]})")
            << QStringList{QStringLiteral("--simulate"), QStringLiteral("--sim"),
                           QStringLiteral("version=1.9.9")}
            << "firmware 2.0.0";
        QTest::newRow("more than 32") << many << cable << "32";
    }
    void macroAddRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, simulate);
        QFETCH(QString, message);
        writeFile(QStringLiteral("macro.json"), file);
        const Run run = sim({QStringLiteral("macro-add"), QStringLiteral("macro.json")}, simulate);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // Refused files must be caught before the first macro frame goes out, and the stored list
        // must remain empty, also for the file with 33 records.
        QVERIFY(sent(13).isEmpty());
        QVERIFY(stored(MACROS_KEY).toArray().isEmpty());
    }

    void profileExportImportSwitchDelete()
    {
        QCOMPARE(sim({QStringLiteral("profile-create"), QStringLiteral("Game")}).status, 0);
        QCOMPARE(sim({QStringLiteral("profile-export"), QStringLiteral("1"),
                      QStringLiteral("game.json")})
                     .status,
                 0);
        // The tool wrote to a relative name, which lands in the test's folder because raw() makes
        // that the working directory.
        QFile exported(path(QStringLiteral("game.json")));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QJsonObject file = QJsonDocument::fromJson(exported.readAll()).object();
        QCOMPARE(file[QStringLiteral("deviceModel")].toString(),
                 QStringLiteral("ZT460RX Gaming Mouse"));
        QCOMPARE(file[QStringLiteral("profileData")][QStringLiteral("name")].toString(),
                 QStringLiteral("Game"));

        // Game and Game(1) are taken, so the second import becomes Game(2).
        for (const char *expected : {"Game(1)", "Game(2)"}) {
            const Run run = sim({QStringLiteral("profile-import"), QStringLiteral("game.json"),
                                 QStringLiteral("--json")});
            QCOMPARE(run.status, 0);
            QCOMPARE(json(run)[QStringLiteral("name")].toString(), QLatin1String(expected));
        }
        QVERIFY(sent(9).isEmpty()); // importing writes nothing to the mouse

        Run run = sim({QStringLiteral("profile-switch"), QStringLiteral("2")});
        QCOMPARE(run.status, 0);
        // A switch writes the whole configuration: one button table and one settings frame.
        QCOMPARE(sent(9).size(), 1);
        QCOMPARE(sent(15).size(), 1);
        QVERIFY(storedProfile(2)[QStringLiteral("active")].toBool());
        QVERIFY(!storedProfile(0)[QStringLiteral("active")].toBool());

        run = sim({QStringLiteral("profile-delete"), QStringLiteral("2")});
        // Configuration 2 is in use and 0 is the on-board one, so both deletions are refused with
        // status 1. Position 3 can go, which leaves 0 to 2, and a second deletion of 3 then names
        // nothing and ends with status 2.
        QCOMPARE(run.status, 1);
        QVERIFY(run.err.contains(QLatin1String("Can't delete in-use configuration schemes")));
        QCOMPARE(sim({QStringLiteral("profile-delete"), QStringLiteral("0")}).status, 1);
        QCOMPARE(sim({QStringLiteral("profile-delete"), QStringLiteral("3")}).status, 0);
        QCOMPARE(stored(PROFILES_KEY).toArray().size(), 3);
        QCOMPARE(sim({QStringLiteral("profile-delete"), QStringLiteral("3")}).status, 2);

        // Edits go to the configuration in use.
        run = sim({QStringLiteral("profiles")});
        QVERIFY2(run.out.contains(QLatin1String("    0  Onboard configuration")),
                 qPrintable(run.out));
        // Configuration 2 carries both marks, while position 0 above has four spaces in their
        // place. With --profile 0 the arrow moves to 0 for that run, which gets no star because it
        // is not in use.
        QVERIFY(run.out.contains(QLatin1String("*>  2  Game(1)")));
        run = sim({QStringLiteral("profiles"), QStringLiteral("--profile"), QStringLiteral("0")});
        QVERIFY(run.out.contains(QLatin1String(" >  0  Onboard configuration")));
    }

    void profileImportRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << QByteArray("{\"deviceModel\": ")
                                  << "Import fail: Fail type error";
        QTest::newRow("no profileData") << QByteArray(R"({"deviceModel": "x"})") << "Error type";
        QTest::newRow("empty profileData")
            << QByteArray(R"({"deviceModel": "x", "profileData": ""})") << "Error type";
        QTest::newRow("no buttons or settings")
            << QByteArray(R"({"deviceModel": "x", "profileData": {"name": "a"}})")
            << "Fail type error";
        QTest::newRow("empty file") << QByteArray() << "empty";
        // The text is well-formed JSON and exceeds the limit by just the characters around the
        // filler, so the refusal must be about its size and not its syntax.
        QTest::newRow("over 1 MiB")
            << QByteArray(R"({"deviceModel": ")") + QByteArray(1024 * 1024, 'x') + "\"}"
            << "larger than 1 MiB";
    }
    void profileImportRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        writeFile(QStringLiteral("import.json"), file);
        const Run run = sim({QStringLiteral("profile-import"), QStringLiteral("import.json")});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(storedText(PROFILES_KEY), QString()); // nothing changed: nothing stored
    }

    void profileImportFullList()
    {
        // Five configurations are created, P1 to P5, which together with the on-board one makes
        // the full list of six. Import and create must both be refused from there on.
        for (int i = 1; i < 6; ++i)
            QCOMPARE(sim({QStringLiteral("profile-create"), QStringLiteral("P%1").arg(i)}).status,
                     0);
        QCOMPARE(
            sim({QStringLiteral("profile-export"), QStringLiteral("1"), QStringLiteral("p.json")})
                .status,
            0);
        Run run = sim({QStringLiteral("profile-import"), QStringLiteral("p.json")});
        QCOMPARE(run.status, 1);
        QVERIFY(run.err.contains(QLatin1String("Import fail: Max limit")));
        run = sim({QStringLiteral("profile-create"), QStringLiteral("P6")});
        QCOMPARE(run.status, 1);
        QCOMPARE(stored(PROFILES_KEY).toArray().size(), 6);
    }

    void profileNames_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("create: special character") << "create"
                                                   << "a/b" << 1 << "cannot contain";
        QTest::newRow("create: blank") << "create"
                                       << "   " << 1 << "cannot be left blank";
        QTest::newRow("create: 21 characters")
            << "create" << QString(21, QLatin1Char('n')) << 1 << "1-20 characters";
        QTest::newRow("create: taken") << "create"
                                       << "Game" << 1 << "already exists";
        QTest::newRow("create: 20 characters")
            << "create" << QString(20, QLatin1Char('n')) << 0 << "";
        // Renaming is more lenient than creating: a slash and a blank name are refused by
        // profile-create but accepted here. Only a name that is already taken is refused by both.
        QTest::newRow("rename: special character allowed") << "rename"
                                                           << "a/b" << 0 << "";
        QTest::newRow("rename: blank allowed") << "rename"
                                               << "   " << 0 << "";
        QTest::newRow("rename: taken") << "rename"
                                       << "onboardConfig" << 1 << "IsHave";
    }
    void profileNames()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        QFETCH(int, status);
        QFETCH(QString, message);
        // Gives the rename rows a configuration at position 1 and the "taken" row a name to
        // collide with.
        QCOMPARE(sim({QStringLiteral("profile-create"), QStringLiteral("Game")}).status, 0);
        const Run run = command == QLatin1String("create")
                            ? sim({QStringLiteral("profile-create"), name})
                            : sim({QStringLiteral("profile-rename"), QStringLiteral("1"), name});
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        const QJsonArray list = stored(PROFILES_KEY).toArray();
        // A creation that worked gives three entries: on-board, Game and the new one. A rename
        // that worked shows the new name at position 1. Comparing this with the status checks both
        // directions: a refusal may change nothing, and a success must change the list.
        const bool changed = command == QLatin1String("create")
                                 ? list.size() == 3
                                 : list.at(1)[QStringLiteral("name")].toString() == name;
        QCOMPARE(changed, status == 0);
    }

    void factoryReset()
    {
        QCOMPARE(sim({QStringLiteral("set"), QStringLiteral("dpi1_value=850")}).status, 0);
        const Run run = sim({QStringLiteral("factory-reset")});
        QCOMPARE(run.status, 0);
        QCOMPARE(sent(15).size(), 1);
        // 800 is 0x0320, that is 3 * 256 + 32, so the frame has 0x20 and then 0x03. The earlier
        // 850 would show 0x52 in the first of them.
        QCOMPARE(byteAt(sent(15).first(), 13), 0x20); // 800 little-endian
        QCOMPARE(byteAt(sent(15).first(), 14), 0x03);
        // The buttons are restored by the mouse's own reset, marked by 1 in byte 2, while the
        // settings go out as a full record.
        QCOMPARE(byteAt(sent(9).value(0), 2), 1);
        QCOMPARE(storedProfile(0)["defaultConfig"][QStringLiteral("dpi1_value")].toInt(), 800);
    }

    void firmwareOffer_data()
    {
        QTest::addColumn<QStringList>("simulate");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cable, older") << QStringList{QStringLiteral("--simulate")} << true << "";
        QTest::newRow("receiver") << QStringList{QStringLiteral("--simulate=receiver")} << false
                                  << "USB not connected";
        QTest::newRow("up to date")
            << QStringList{QStringLiteral("--simulate"), QStringLiteral("--sim"),
                           QStringLiteral("version=3.2.2")}
            << false << "already up to date";
    }
    void firmwareOffer()
    {
        QFETCH(QStringList, simulate);
        QFETCH(bool, offered);
        QFETCH(QString, reason);
        const Run run = sim({QStringLiteral("firmware"), QStringLiteral("--json")}, simulate);
        QCOMPARE(run.status, 0);
        const QJsonObject info = json(run);
        QCOMPARE(info[QStringLiteral("updateOffered")].toBool(), offered);
        QCOMPARE(info[QStringLiteral("latestVersion")].toString(), QStringLiteral("3.2.2"));
        // An offered update has an empty expected reason, so the text is compared only for the
        // refused rows.
        QVERIFY(info[QStringLiteral("reason")].toString().contains(reason));

        // The update is tried for each row, but only the refused ones are checked here;
        // firmwareUpdate() follows a complete update. A refusal has to come before any progress is
        // shown.
        const Run update = sim({QStringLiteral("firmware-update")}, simulate);
        if (!offered) {
            QCOMPARE(update.status, 1);
            QVERIFY2(update.err.contains(QLatin1String("firmware update refused")),
                     qPrintable(update.err));
            QVERIFY2(!update.out.contains(QLatin1String("%")), qPrintable(update.out));
            QVERIFY2(!update.err.contains(QLatin1String("Updating firmware")),
                     qPrintable(update.err));
        }
    }

    void firmwareUpdate()
    {
        const Run run = sim({QStringLiteral("firmware-update")});
        QCOMPARE(run.status, 0);
        // Not a terminal: plain progress lines on standard error, ending at 100 %; the output
        // holds only the result.
        QVERIFY2(run.err.contains(QLatin1String("Updating firmware 3.1.9 -> 3.2.2: 100%\n")),
                 qPrintable(run.err));
        QVERIFY2(!run.out.contains(QLatin1Char('%')), qPrintable(run.out));
        // Standard error is a pipe in these runs, so progress must come as whole lines and not as
        // one line redrawn with carriage returns.
        QVERIFY(!run.err.contains(QLatin1Char('\r')));
        // Success is said only once the mouse is back with the new version.
        const qsizetype done = run.out.indexOf(QLatin1String("Firmware upgrade successful!"));
        QVERIFY2(done >= 0, qPrintable(run.out));
        QVERIFY(run.out.indexOf(QLatin1String("The mouse restarted with firmware 3.2.2.")) > done);
        QFile trace(tracePath());
        QVERIFY(trace.open(QIODevice::ReadOnly));
        const QByteArray text = trace.readAll();
        // The update uses reports with the ID ab instead of f0, so sent() does not find them and
        // the trace is searched directly.
        QVERIFY(text.contains(" out ab ")); // the update channel's reports are traced too
        QVERIFY(text.contains(" in ab "));

        // Another process asks again, which shows that the simulated mouse kept the new version
        // and that the message did not merely repeat the target.
        const Run after = sim({QStringLiteral("firmware"), QStringLiteral("--json")});
        QCOMPARE(json(after)[QStringLiteral("deviceVersion")].toString(), QStringLiteral("3.2.2"));
    }

    void firmwareUpdateNotConfirmed_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("reason");
        // In this row the mouse reports the end while 18 % of the image is sent; in the next one
        // the transfer completes but the old version returns. Neither may be called a success.
        QTest::newRow("done too early") << "ota-status-at-block=4:255"
                                        << "done with only 18 % of the image sent";
        QTest::newRow("back with the old version")
            << "ota-keep-version"
            << "the mouse did not come back with firmware 3.2.2: it restarted with 3.1.9";
    }
    void firmwareUpdateNotConfirmed()
    {
        QFETCH(QString, option);
        QFETCH(QString, reason);
        const QStringList simulate{QStringLiteral("--simulate"), QStringLiteral("--sim"), option};
        const Run run = sim({QStringLiteral("firmware-update")}, simulate);
        QCOMPARE(run.status, 1);
        QVERIFY2(!run.out.contains(QLatin1String("successful")), qPrintable(run.out));
        QVERIFY2(run.err.contains(QLatin1String("Firmware upgrade failed")), qPrintable(run.err));
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));

        // A second complete attempt with the same fault. It starts from the old version again,
        // since the first one did not install anything.
        const Run asJson =
            sim({QStringLiteral("firmware-update"), QStringLiteral("--json")}, simulate);
        QCOMPARE(asJson.status, 1);
        const QJsonObject document = json(asJson);
        // Compared as a JSON value so that the member has to be there: a missing one is undefined
        // and does not equal false, whereas toBool() would give false for both.
        QCOMPARE(document[QStringLiteral("updated")], QJsonValue(false));
        QCOMPARE(document[QStringLiteral("kind")].toString(), QStringLiteral("not-confirmed"));
        QVERIFY(document[QStringLiteral("error")].toString().contains(reason));

        const Run after = sim({QStringLiteral("firmware"), QStringLiteral("--json")}, simulate);
        QCOMPARE(json(after)[QStringLiteral("deviceVersion")].toString(), QStringLiteral("3.1.9"));
    }

    void firmwareUpdateRefusedByTheMouse()
    {
        const Run run = sim(
            {QStringLiteral("firmware-update")},
            {QStringLiteral("--simulate"), QStringLiteral("--sim"), QStringLiteral("ota-refuse")});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QLatin1String("Firmware upgrade failed")), qPrintable(run.err));
        // The mouse itself turns the update down here, so the failure needs its own reason, unlike
        // firmwareOffer(), where the tool refuses before it starts.
        QVERIFY(run.err.contains(QLatin1String("does not allow")));
    }

    void jsonFailure_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("command line")
            << QStringList{QStringLiteral("frobnicate")} << 2 << "unknown subcommand";
        // This row and the next bring their own --simulate, because jsonFailure() passes an empty
        // list in place of sim()'s default. The first row fails at its subcommand and needs no
        // mouse.
        QTest::newRow("refused") << QStringList{QStringLiteral("assign"), QStringLiteral("0"),
                                                QStringLiteral("copy"),
                                                QStringLiteral("--simulate")}
                                 << 1 << "Left button modification not allowed";
        QTest::newRow("mouse off")
            << QStringList{QStringLiteral("firmware"), QStringLiteral("--simulate=receiver"),
                           QStringLiteral("--sim"), QStringLiteral("mouse-off")}
            << 1 << "does not answer";
    }
    void jsonFailure()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        // args is the fetched local copy, so appending to it does not alter the table.
        const Run run = sim(args << QStringLiteral("--json"), {});
        QCOMPARE(run.status, status);
        // One document on standard output, the same text on standard error.
        const QJsonObject doc = json(run);
        QCOMPARE(doc.value(QStringLiteral("status")).toInt(), status);
        QVERIFY2(doc.value(QStringLiteral("error")).toString().contains(message),
                 qPrintable(run.out));
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void messagesFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QStringList special = {QStringLiteral("profile-create"), QStringLiteral("a/b")};
        QTest::newRow("English, a rule the list hands as its own text")
            << "en" << special << "The configuration name cannot contain";
        QTest::newRow("Turkish, the same rule") << "tr" << special << "Yapılandırma adı";
        QTest::newRow("Chinese, a message key of the library")
            << "zh"
            << QStringList{QStringLiteral("assign"), QStringLiteral("0"), QStringLiteral("copy")}
            << "不允许修改左键";
        QTest::newRow("Turkish, the tool's own refusal")
            << "tr"
            << QStringList{QStringLiteral("assign"), QStringLiteral("12"), QStringLiteral("copy")}
            << "bir tuş yuvası değil";
        QTest::newRow("Turkish, a wrong command line")
            << "tr" << QStringList{QStringLiteral("frobnicate")} << "bilinmeyen alt komut";
        // Carries the simulate options along with the fault. messagesFollowTheLanguage()
        // recognises such rows by their --sim.
        const QStringList unconfirmed = {QStringLiteral("set"), QStringLiteral("dpi1_value=1600"),
                                         QStringLiteral("--simulate"), QStringLiteral("--sim"),
                                         QStringLiteral("garble-after-frames=6,garble=echo")};
        QTest::newRow("Turkish, a change the mouse did not confirm")
            << "tr" << unconfirmed << "fare değişikliği onaylamadı";
        QTest::newRow("Chinese, the same") << "zh" << unconfirmed << "鼠标未确认此更改";
        QTest::newRow("Chinese, a silent mouse")
            << "zh"
            << QStringList{QStringLiteral("settings"), QStringLiteral("--simulate=receiver"),
                           QStringLiteral("--sim"), QStringLiteral("mouse-off")}
            << "鼠标没有响应";
    }
    void messagesFollowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // The language is stored by a run of its own, so the second run has to find it in the
        // store; raw() has removed the locale variables that could suggest one.
        QCOMPARE(sim({QStringLiteral("language"), language}).status, 0);
        // Rows with --sim already name their mode, so nothing is added to them. The others get the
        // plain --simulate, which sim() would have used if the argument had been left out.
        const QStringList simulate = args.contains(QStringLiteral("--sim"))
                                         ? QStringList{}
                                         : QStringList{QStringLiteral("--simulate")};
        const Run run = sim(args, simulate);
        QVERIFY(run.status != 0);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        if (language == QLatin1String("en")) {
            // Chinese characters and the full-width punctuation that goes with them lie at 0x3000
            // and above, while Latin letters lie far below. This catches Chinese text in a message
            // that should be English.
            const bool chinese = std::any_of(run.err.cbegin(), run.err.cend(),
                                             [](QChar c) { return c.unicode() >= 0x3000; });
            QVERIFY2(!chinese, qPrintable(run.err));
        }
    }

    void profileImportFromStandardInput()
    {
        // The file name "-" sends the export to standard output, so the output must be the bare
        // document that the import below can read.
        const Run exported =
            sim({QStringLiteral("profile-export"), QStringLiteral("0"), QStringLiteral("-")});
        QCOMPARE(exported.status, 0);
        // sim() has no way to hand over input, so the arguments are put together here with the
        // same store and passed to raw().
        QStringList args = {QStringLiteral("profile-import"), QStringLiteral("-"),
                            QStringLiteral("--json"),         QStringLiteral("--simulate"),
                            QStringLiteral("--storage"),      path(QStringLiteral("store"))};
        Run run = raw(args, exported.out.toUtf8());
        QCOMPARE(run.status, 0);
        // Only the on-board configuration exists before this, so the import becomes position 1 and
        // the list has two entries. The oversized input below must leave it at two.
        QCOMPARE(json(run)[QStringLiteral("position")].toInt(), 1);
        QCOMPARE(stored(PROFILES_KEY).toArray().size(), 2);

        run = raw(args, "{\"deviceModel\": \"" + QByteArray(1024 * 1024, 'x') + "\"}");
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QLatin1String("standard input is larger than 1 MiB")),
                 qPrintable(run.err));
        QCOMPARE(stored(PROFILES_KEY).toArray().size(), 2);
    }

    void deviceChoice_data()
    {
        // An empty opened column means that the choice must be refused. "path:1" is a form of this
        // test alone: deviceChoice() puts the real path of device 1 in its place.
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("opened");
        QTest::newRow("position of the receiver") << "1"
                                                  << "USB DONGLE";
        QTest::newRow("position of the cable") << "0"
                                               << "ZT460RX Gaming Mouse";
        QTest::newRow("path of the receiver") << "path:1"
                                              << "USB DONGLE";
        QTest::newRow("name in another case") << "usb dongle"
                                              << "USB DONGLE";
        QTest::newRow("no such position") << "2"
                                          << "";
        QTest::newRow("no such name") << "Nope"
                                      << "";
    }
    void deviceChoice()
    {
        QFETCH(QString, device);
        QFETCH(QString, opened);
        const QStringList both = {QStringLiteral("--simulate=both")};
        if (device.startsWith(QLatin1String("path:"))) {
            const Run list = sim({QStringLiteral("list"), QStringLiteral("--json")}, both);
            // The path is known only once the devices are listed. For "path:1", mid(5) drops the
            // prefix and leaves "1", the position in the list.
            device =
                json(list)[QStringLiteral("devices")][device.mid(5).toInt()][QStringLiteral("path")]
                    .toString();
            // An empty path would make the run below test something other than the choice by path,
            // so the test stops here.
            QVERIFY(!device.isEmpty());
        }
        const Run run = sim({QStringLiteral("info"), QStringLiteral("--json")},
                            both + QStringList{QStringLiteral("--device"), device});
        if (opened.isEmpty()) {
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains(QLatin1String("no mouse named")), qPrintable(run.err));
            return;
        }
        QCOMPARE(run.status, 0);
        QCOMPARE(json(run)[QStringLiteral("deviceName")].toString(), opened);
    }

    void languageFollowsTheStore()
    {
        // With no stored language and no locale variables the tool falls back to English. The
        // whole output is compared, so nothing else may be printed.
        QCOMPARE(sim({QStringLiteral("language")}).out, QStringLiteral("en_US (English)\n"));
        QCOMPARE(sim({QStringLiteral("language"), QStringLiteral("tr")}).status, 0);
        QCOMPARE(storedText(QStringLiteral("language")), QStringLiteral("tr_TR"));
        const Run buttons = sim({QStringLiteral("buttons")});
        QVERIFY2(buttons.out.contains(QStringLiteral("Sol Tuş")), qPrintable(buttons.out));
        QVERIFY(buttons.out.startsWith(QLatin1String("SLOT BUTTON"))); // the tool stays English
        // The action is given by its Turkish label, so the lookup of actions has to follow the
        // stored language as well as the messages do.
        const Run assign =
            sim({QStringLiteral("assign"), QStringLiteral("3"), QStringLiteral("Kopyala")});
        QCOMPARE(assign.status, 0);
        QVERIFY2(assign.out.contains(QStringLiteral("3. tuş artık şunu yapıyor: Kopyala")),
                 qPrintable(assign.out));
        const Run bad = sim({QStringLiteral("language"), QStringLiteral("xx")});
        // A language the tool does not know is a usage error, with the same status as an unknown
        // subcommand.
        QCOMPARE(bad.status, 2);
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The class is
// declared in this source file, so the generated moc code has to be included below it.
QTEST_GUILESS_MAIN(TestZt460rxctl)
#include "test_zt460rxctl.moc"
