// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/storage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using zt::Storage;

namespace {

// Reads the disk without going through Storage, so a test can compare what was really written with
// what a store reports. The result is an empty object both for "{}" and for a failed read, so
// callers must look at ok to tell the two apart.
QJsonObject readObject(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = false;
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    // Text such as "[]" parses without an error but is no object, so ok needs both conditions;
    // doc.object() then yields an empty object.
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    *ok = error.error == QJsonParseError::NoError && doc.isObject();
    return doc.object();
}

// A missing or unreadable file gives the same empty array as a file of zero bytes.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes in place behind the back of any open store, as a foreign program would. The folder must
// exist already, since QFile makes none. A failed QVERIFY records the failure but leaves only this
// helper, so the calling test runs on.
void writeRaw(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// The number a writer put into a value "n:aaaa...", or -1 when the value is not one whole write.
qint64 writeNumber(const QString &value, int size)
{
    // With "27:bbbb" and size 4 the colon is at 2, the number is 27 and the length 7 equals 2 + 1
    // + 4. Without a colon the index is -1 and left() returns the whole text, so an empty value
    // fails the number conversion and ends as -1.
    const qsizetype colon = value.indexOf(u':');
    bool ok = false;
    const qint64 n = value.left(colon).toLongLong(&ok);
    if (!ok || value.size() != colon + 1 + size)
        return -1;
    // The filler letter follows from the number, 27 % 26 = 1 giving 'b', so a number joined to the
    // text of a neighbouring write is noticed.
    const QString expected(size, QChar(char16_t(u'a' + n % 26)));
    return value.mid(colon + 1) == expected ? n : -1;
}

} // namespace

// Several Storage objects on one path play the part of separate programs; real processes are used
// where a kill or true concurrency matters. Tests prepare files raw or through a store, then check
// the store's answers against the bytes on disk. Qt Test runs the private slots as tests, with the
// _data slots supplying rows to the test of the same name.
class TestStorage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void defaultFileIsInTheUserDataFolder();
    void itemsPersistAcrossInstances();
    void markInsideAFileReadsBackAfterASave();
    void itemChangedOnlyOnChange();
    void twoStoresNeverUndoEachOther();
    void membersThatHoldNoTextAreKeptAside();
    void unparsableFileIsMovedAside_data();
    void unparsableFileIsMovedAside();
    void readingRepairsNothing();
    void unreadableFileIsNeverOverwritten();
    void updateChangesWhatIsOnDisk();
    void changesByAnotherProgramAreAnnounced();
    void survivesWriterKilledMidWrite();
    void concurrentProcessesKeepEveryWrite();
    void onlyOwnLeftoversAreDeleted();
    void refusedFiles_data();
    void refusedFiles();
    void folderOfOthersIsRefused_data();
    void folderOfOthersIsRefused();
    void readOnlyFolderStillReads();
    void groupOfTheUserAloneMayWrite();
    void unreadableFileIsNotWatched();
    void storeThatSeesChangesOnReadWatchesNothing();
    void changeWithinOneClockTickIsNotUndone();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The "store" subfolder does not exist at the start. A test that writes raw bytes first must
    // create it, while a first setItem() is expected to create it by itself.
    QString path() const { return m_dir->filePath(QStringLiteral("store/storage.json")); }
};

void TestStorage::init()
{
    // Qt Test calls this before each test and each data row. Assigning the new folder deletes the
    // previous one with its contents, so no store carries over.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestStorage::defaultFileIsInTheUserDataFolder()
{
    // Must come before the location is asked for and the store is built: it redirects the standard
    // paths, which keeps the real settings of the user running the tests out of reach.
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    Storage storage;
    QCOMPARE(storage.filePath(), folder + QStringLiteral("/storage.json"));
    storage.setItem(QStringLiteral("language"), QStringLiteral("tr_TR"));
    QCOMPARE(Storage().getItem(QStringLiteral("language")), QStringLiteral("tr_TR"));
    // This file lies outside m_dir, so no temporary folder removes it; left behind, it would be
    // found by the next run.
    QVERIFY(QFile::remove(storage.filePath()));
}

void TestStorage::itemsPersistAcrossInstances()
{
    {
        Storage storage(path());
        QCOMPARE(storage.getItem(QStringLiteral("missing")), std::nullopt);
        // The quotes need escaping in JSON and the Chinese character takes several bytes in UTF-8,
        // so this value tests both on the way to disk and back.
        storage.setItem(QStringLiteral("macro_ZT460RX"), QStringLiteral("[{\"name\":\"宏 1\"}]"));
        // A null QString is stored as an empty text. The key must then still be listed and read
        // back as text, unlike "missing" and "gone", which give nullopt.
        storage.setItem(QStringLiteral("empty"), QString());
        storage.setItem(QStringLiteral("language"), QStringLiteral("en_US"));
        storage.setItem(QStringLiteral("language"), QStringLiteral("zh_CN"));
        storage.setItem(QStringLiteral("gone"), QStringLiteral("x"));
        storage.removeItem(QStringLiteral("gone"));
    }
    Storage reopened(path());
    // The entries were written as macro, empty, language; the expected list is in sorted order,
    // not in order of writing.
    QCOMPARE(reopened.keys(), QStringList({QStringLiteral("empty"), QStringLiteral("language"),
                                           QStringLiteral("macro_ZT460RX")}));
    QCOMPARE(reopened.getItem(QStringLiteral("macro_ZT460RX")),
             QStringLiteral("[{\"name\":\"宏 1\"}]"));
    QCOMPARE(reopened.getItem(QStringLiteral("empty")), QString());
    QCOMPARE(reopened.getItem(QStringLiteral("language")), QStringLiteral("zh_CN"));
    QCOMPARE(reopened.getItem(QStringLiteral("gone")), std::nullopt);
}

void TestStorage::markInsideAFileReadsBackAfterASave()
{
    // A byte order mark that begins a member's name or text, not the file.
    Storage(path()).setItem(QStringLiteral("language"), QStringLiteral("en_US"));
    // The three bytes EF BB BF are the mark in UTF-8. A hex escape in C++ runs on while hex digits
    // follow, so it matters that 'l' and 't' are none. The earlier setItem() has made the folder
    // this write needs.
    writeRaw(path(), "{\n    \"\xEF\xBB\xBFlanguage\": \"\xEF\xBB\xBFtr_TR\"\n}\n");
    Storage storage(path());
    const QStringList keys = storage.keys();
    // The key is taken as the store reports it, so the test does not prescribe whether the mark
    // stays part of the name, only that name and text are the same after a save. value(0) gives an
    // empty string instead of asserting when the list is empty.
    const std::optional<QString> language = storage.getItem(keys.value(0));
    // Adding another key forces a save, which has to carry the marked member over unchanged.
    QVERIFY(storage.setItem(QStringLiteral("probe"), QStringLiteral("x")).kept());
    Storage reopened(path());
    QCOMPARE(reopened.keys(), QStringList({keys.value(0), QStringLiteral("probe")}));
    QCOMPARE(reopened.getItem(keys.value(0)), language);
}

void TestStorage::itemChangedOnlyOnChange()
{
    Storage storage(path());
    QSignalSpy spy(&storage, &Storage::itemChanged);
    storage.setItem(QStringLiteral("a"), QStringLiteral("1"));
    storage.setItem(QStringLiteral("a"), QStringLiteral("1"));
    storage.removeItem(QStringLiteral("absent"));
    storage.removeItem(QStringLiteral("a"));
    // Of the four calls only the first and the last change something: setting "1" again and
    // removing an absent key must stay silent.
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("a"));
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("a"));
}

void TestStorage::twoStoresNeverUndoEachOther()
{
    Storage window(path());
    Storage tool(path());
    // Makes tool look at the store while it is still empty, so that its later write starts from an
    // outdated view.
    QCOMPARE(tool.keys(), QStringList());
    window.setItem(QStringLiteral("macro_A"), QStringLiteral("window"));
    // tool has not looked since; its write must still keep the window's entry.
    tool.setItem(QStringLiteral("tvn_mouse_profiles_A"), QStringLiteral("tool"));
    // Even a removal that finds nothing to remove must not write back the window's older view,
    // which lacks the tool's entry.
    window.removeItem(QStringLiteral("absent"));
    QCOMPARE(window.getItem(QStringLiteral("tvn_mouse_profiles_A")), QStringLiteral("tool"));
    QCOMPARE(Storage(path()).keys(),
             QStringList({QStringLiteral("macro_A"), QStringLiteral("tvn_mouse_profiles_A")}));
}

void TestStorage::membersThatHoldNoTextAreKeptAside()
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    // "count.corrupt" is occupied from the start, so "count" cannot take that name and becomes
    // "count.corrupt2", while the occupant, being null, moves to "count.corrupt.corrupt".
    writeRaw(path(),
             R"({"count": 3, "count.corrupt": null, "nested": {"x": [1, 2]}, "text": "t"})");
    // Expected warnings have to be registered before the store is opened. An ignoreMessage() that
    // finds no match fails the test, so the three patterns also prove that each member was
    // reported with its type.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\"count\".*number")));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("\"count.corrupt\".*null")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\"nested\".*object")));
    Storage storage(path());
    QCOMPARE(storage.getItem(QStringLiteral("text")), QStringLiteral("t"));
    // Each is kept as its JSON text under a name of its own, none overwriting another.
    const QJsonObject expected{
        {QStringLiteral("text"), QStringLiteral("t")},
        {QStringLiteral("count.corrupt2"), QStringLiteral("3")},
        {QStringLiteral("count.corrupt.corrupt"), QStringLiteral("null")},
        {QStringLiteral("nested.corrupt"), QStringLiteral(R"({"x":[1,2]})")}};
    bool ok = false;
    // Compares the file itself, which shows that the renamed members were saved to disk and not
    // just held in memory.
    QCOMPARE(readObject(path(), &ok), expected);
    QVERIFY(ok);
    QCOMPARE(storage.recoveries().size(), 3);
    for (const zt::StorageRecovery &recovery : storage.recoveries()) {
        QCOMPARE(recovery.kind, zt::StorageRecovery::Kind::Key);
        QVERIFY(expected.contains(recovery.keptAs));
    }
    // Kept once: the next look finds only texts.
    QCOMPARE(Storage(path()).recoveries().size(), 0);
}

// The rows fail for different reasons: no JSON at all, JSON that ends too early, bytes that are
// invalid UTF-8, valid JSON of the wrong shape, no bytes, and too many bytes.
void TestStorage::unparsableFileIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("garbage") << QByteArray("\x01\x02not json");
    QTest::newRow("cut off") << QByteArray(R"({"language": "tr_)");
    QTest::newRow("not UTF-8") << QByteArray("{\"language\": \"tr_\xff\xfeTR\"}");
    QTest::newRow("array") << QByteArray(R"(["language"])");
    QTest::newRow("empty file") << QByteArray();
    // The content is well-formed JSON, so only its length can be the reason for refusal: 7 bytes
    // before the filler and 2 after it make MaxFileSize + 9.
    QTest::newRow("over the size cap")
        << "{\"a\": \"" + QByteArray(Storage::MaxFileSize, 'x') + "\"}";
}

void TestStorage::unparsableFileIsMovedAside()
{
    QFETCH(QByteArray, content);
    QDir().mkpath(QFileInfo(path()).absolutePath());
    writeRaw(path(), content);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("cannot be read.*moved aside")));
    Storage storage(path());
    QCOMPARE(storage.keys(), QStringList());
    const QString aside = path() + QStringLiteral(".corrupt");
    // The bytes must arrive unaltered under the new name, so that the user can still rescue
    // something from them by hand.
    QCOMPARE(fileBytes(aside), content);
    QCOMPARE(storage.recoveries().size(), 1);
    const zt::StorageRecovery recovery = storage.recoveries().first();
    QCOMPARE(recovery.kind, zt::StorageRecovery::Kind::File);
    QCOMPARE(recovery.keptAs, aside);
    // The text for the user shows the path with the platform's own separators, whereas keptAs
    // holds Qt's form with forward slashes.
    QVERIFY2(recovery.message().contains(QDir::toNativeSeparators(aside)),
             qPrintable(recovery.message()));

    // After the move the same store has to work normally, and a second store must be able to read
    // what it saved.
    storage.setItem(QStringLiteral("language"), QStringLiteral("en_US"));
    QCOMPARE(Storage(path()).getItem(QStringLiteral("language")), QStringLiteral("en_US"));

    // Later bad files find the first one's place taken: each is kept under its own name.
    for (const QByteArray &later : {QByteArray("{"), QByteArray("[]")}) {
        // The file is spoiled while the store is open, so the store has to notice this during its
        // next change rather than at opening.
        writeRaw(path(), later);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("moved aside.*corrupt-\\d")));
        storage.setItem(QStringLiteral("b"), QStringLiteral("2"));
        // Only "b" may be listed. The "language" entry saved earlier went with the overwritten
        // file and must not come back from the store's memory.
        QCOMPARE(storage.keys(), QStringList({QStringLiteral("b")}));
    }
    QCOMPARE(fileBytes(aside), content);
    QCOMPARE(fileBytes(path() + QStringLiteral(".corrupt-1")), QByteArray("{"));
    QCOMPARE(fileBytes(path() + QStringLiteral(".corrupt-2")), QByteArray("[]"));
    // The list grows over the life of the store: one recovery from opening plus two from the loop.
    QCOMPARE(storage.recoveries().size(), 3);
}

void TestStorage::readingRepairsNothing()
{
    // Another program spoils the file while the store is open: a read finds nothing and leaves
    // the file where it is; the next change moves it aside first.
    Storage storage(path());
    storage.setItem(QStringLiteral("language"), QStringLiteral("en_US"));
    writeRaw(path(), R"({"language": "tr_)");
    // The store itself wrote "en_US" a moment ago, yet the read must reflect the file as it is now
    // and not a remembered value.
    QCOMPARE(storage.getItem(QStringLiteral("language")), std::nullopt);
    QCOMPARE(storage.keys(), QStringList());
    QVERIFY(!QFile::exists(path() + QStringLiteral(".corrupt")));
    QCOMPARE(storage.recoveries().size(), 0);

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("cannot be read.*moved aside")));
    QVERIFY(storage.setItem(QStringLiteral("b"), QStringLiteral("2")).kept());
    // The cut-off text has to survive in full under the new name, since the change that moved it
    // replaces the store's file.
    QCOMPARE(fileBytes(path() + QStringLiteral(".corrupt")), QByteArray(R"({"language": "tr_)"));
    QCOMPARE(storage.recoveries().size(), 1);
    QCOMPARE(Storage(path()).keys(), QStringList({QStringLiteral("b")}));
}

void TestStorage::unreadableFileIsNeverOverwritten()
{
    Storage storage(path());
    storage.setItem(QStringLiteral("keep"), QStringLiteral("1"));
    // The owner may still write but not read. Such a file must not be taken for an empty or
    // missing one, because saving would then discard the "keep" entry.
    QFile::setPermissions(path(), QFileDevice::WriteOwner);
    // Permissions do not bind root, so the test tries the read itself instead of trusting the mode
    // it has just set.
    QFile probe(path());
    if (probe.open(QIODevice::ReadOnly))
        QSKIP("the file stays readable for this user (running as root)");

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not written")));
    storage.setItem(QStringLiteral("new"), QStringLiteral("2"));
    QVERIFY(!storage.lastError().isEmpty());
    // The new value stays available from this store although the save failed; lastError() is how
    // the caller learns that it is not on disk.
    QCOMPARE(storage.getItem(QStringLiteral("new")), QStringLiteral("2"));
    // Gives back read permission, which readObject() needs to check the contents.
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    bool ok = false;
    const QJsonObject object = readObject(path(), &ok);
    QVERIFY(ok);
    QCOMPARE(object, QJsonObject({{QStringLiteral("keep"), QStringLiteral("1")}}));
}

void TestStorage::updateChangesWhatIsOnDisk()
{
    Storage window(path());
    Storage tool(path());
    // Builds the change function for update(). It receives the text on disk, or nullopt when the
    // key is absent, and returns the new text. The trace is nullopt to "a", then "ab" by tool,
    // then "abc" by window; a store working from its own older text would lose a letter.
    const auto append = [](const char *item) {
        return [item](const std::optional<QString> &onDisk) {
            return onDisk.value_or(QString()) + QLatin1String(item);
        };
    };
    QCOMPARE(window.update(QStringLiteral("list"), append("a")).outcome,
             zt::StorageUpdate::Outcome::Written);
    // tool has not looked since; its change is applied to the window's text.
    QVERIFY(tool.update(QStringLiteral("list"), append("b")).kept());
    QVERIFY(window.update(QStringLiteral("list"), append("c")).kept());
    QCOMPARE(Storage(path()).getItem(QStringLiteral("list")), QStringLiteral("abc"));

    // A change that asks for nothing new leaves the file untouched.
    const QDateTime modified = QFileInfo(path()).lastModified();
    const auto same =
        tool.update(QStringLiteral("list"), [](const std::optional<QString> &v) { return v; });
    QCOMPARE(same.outcome, zt::StorageUpdate::Outcome::Unchanged);
    // Returning nullopt for an existing key leaves the entry alone; it does not remove it.
    QCOMPARE(tool.update(QStringLiteral("list"), [](const auto &) { return std::nullopt; }).outcome,
             zt::StorageUpdate::Outcome::Unchanged);
    QCOMPARE(QFileInfo(path()).lastModified(), modified);
}

void TestStorage::changesByAnotherProgramAreAnnounced()
{
    Storage window(path());
    Storage tool(path());
    tool.setItem(QStringLiteral("first"), QStringLiteral("1"));
    // Only window is observed. The writes come from tool, so the announcement has to reach window
    // by way of the file.
    QSignalSpy spy(&window, &Storage::itemsChangedOnDisk);
    tool.setItem(QStringLiteral("macro_A"), QStringLiteral("[]"));
    tool.setItem(QStringLiteral("first"), QStringLiteral("2"));
    // The watcher notices the replaced file; both keys come in one announcement or more.
    QStringList keys;
    // QTRY_VERIFY runs the event loop and evaluates this expression repeatedly, which lets the
    // file notifications in. Each pass collects the keys of all announcements so far without
    // duplicates, and the assignment keeps the last result for the comparison below.
    QTRY_VERIFY((keys =
                     [&] {
                         QStringList all;
                         for (const auto &call : spy)
                             all += call.at(0).toStringList();
                         all.removeDuplicates();
                         all.sort();
                         return all;
                     }())
                    .size() == 2);
    QCOMPARE(keys, QStringList({QStringLiteral("first"), QStringLiteral("macro_A")}));
    QCOMPARE(window.getItem(QStringLiteral("first")), QStringLiteral("2"));
    // Its own changes are no news to it.
    spy.clear();
    window.setItem(QStringLiteral("own"), QStringLiteral("x"));
    // Lets pending events run, so that a wrongly queued announcement has a chance to reach the spy
    // before it is counted.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(spy.size(), 0);
}

void TestStorage::survivesWriterKilledMidWrite()
{
    constexpr int rounds = 40;
    constexpr int size = 200000; // big enough that a kill usually lands inside a write
    // The writer is given only the key "state", so this entry must come through every round
    // unchanged.
    Storage(path()).setItem(QStringLiteral("keep"), QStringLiteral("other key"));

    qint64 next = 0;
    // The number of the state on disk, or -1 while none has been committed. writeNumber() also
    // gives -1 for an absent value, so a kill before the very first commit passes the check.
    qint64 previous = -1;
    int killedBeforeCommit = 0;
    for (int round = 0; round < rounds; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(ZT_STORAGE_WRITER),
                     {path(), QStringLiteral("state"), QString::number(next), QStringLiteral("0"),
                      QString::number(size)});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));

        // Kill right after a random one of the first few writes has begun or ended.
        const int reports = 1 + int(QRandomGenerator::global()->bounded(8));
        QByteArray output;
        // Counting line ends makes sure that half a line, which a pipe may deliver, is not taken
        // for a report.
        while (output.count('\n') < reports) {
            QVERIFY(writer.waitForReadyRead(10000));
            output += writer.readAllStandardOutput();
        }
        writer.kill();
        QVERIFY(writer.waitForFinished(10000));
        // Reports may have entered the pipe between the last read and the kill. Without them
        // lastBegun would be too low and a valid newer state would count as an error.
        output += writer.readAllStandardOutput();
        // Shows that the kill ended the writer; one that had finished or failed by itself would
        // prove nothing about interrupted writes.
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        const QList<QByteArray> lines = output.trimmed().split('\n');
        qint64 lastBegun = -1;
        qint64 lastDone = previous; // nothing completed in this round: the old state stands
        for (const QByteArray &line : lines) {
            if (line.startsWith("begin "))
                lastBegun = line.mid(6).toLongLong();
            else if (line.startsWith("done "))
                lastDone = line.mid(5).toLongLong();
        }
        // The writer was started at next, so a smaller number means that no "begin" line was
        // understood.
        QVERIFY(lastBegun >= next);

        bool ok = false;
        const QJsonObject object = readObject(path(), &ok);
        QVERIFY2(ok, qPrintable(QStringLiteral("round %1: file not parseable").arg(round)));
        QCOMPARE(object.value(QStringLiteral("keep")).toString(), QStringLiteral("other key"));
        const qint64 n = writeNumber(object.value(QStringLiteral("state")).toString(), size);
        // The last completed state, or the one being written when the kill came; nothing else.
        QVERIFY2(n == lastBegun || n == lastDone,
                 qPrintable(QStringLiteral("round %1: found %2, last done %3, last begun %4")
                                .arg(round)
                                .arg(n)
                                .arg(lastDone)
                                .arg(lastBegun)));
        if (n != lastBegun)
            ++killedBeforeCommit;
        // Carries over what the disk holds, not what was reported done: a write can be committed
        // and its writer killed before it says so.
        previous = n;
        // Skips past any number already begun, so that a number belongs to one attempt only. With
        // 5 begun and 4 on disk, previous becomes 4 and next becomes 6.
        next = lastBegun + 1;
    }
    QVERIFY(!QFile::exists(path() + QStringLiteral(".corrupt")));
    qInfo("%d of %d kills landed before the write was committed", killedBeforeCommit, rounds);
}

void TestStorage::concurrentProcessesKeepEveryWrite()
{
    constexpr int count = 60;
    QProcess first;
    QProcess second;
    // Both writers are started before either is waited for, so their writes can overlap on the
    // same file.
    for (auto [process, key] : {std::pair{&first, "a"}, std::pair{&second, "b"}})
        process->start(QStringLiteral(ZT_STORAGE_WRITER),
                       {path(), QString::fromLatin1(key), QStringLiteral("0"),
                        QString::number(count), QStringLiteral("2000"),
                        QStringLiteral("distinct")});
    for (QProcess *process : {&first, &second}) {
        QVERIFY(process->waitForFinished(60000));
        QCOMPARE(process->exitCode(), 0);
    }
    const QStringList keys = Storage(path()).keys();
    // With 60 keys from each writer there must be exactly 120. A writer that saved an outdated
    // view would drop keys of the other.
    QCOMPARE(keys.size(), 2 * count);
    for (int n = 0; n < count; ++n) {
        QVERIFY(keys.contains(QStringLiteral("a%1").arg(n)));
        QVERIFY(keys.contains(QStringLiteral("b%1").arg(n)));
    }
}

void TestStorage::onlyOwnLeftoversAreDeleted()
{
    const QString folder = QFileInfo(path()).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    // These names come close to a leftover but miss it in one respect: a different ending, five
    // characters instead of six after "zt-", something after ".partial", or another store's name.
    const QStringList users{QStringLiteral("storage.json.backup"),
                            QStringLiteral("storage.json.old123"),
                            QStringLiteral(".storage.json.zt-abc12.partial"),
                            QStringLiteral(".storage.json.zt-abc123.partial.keep"),
                            QStringLiteral(".other.json.zt-abc123.partial")};
    for (const QString &name : users)
        writeRaw(folder + u'/' + name, "mine");
    // This one has the full form of a leftover, with six characters after "zt-" and nothing behind
    // ".partial".
    const QString leftover = folder + QStringLiteral("/.storage.json.zt-Ab12Cd.partial");
    writeRaw(leftover, "{\"half\":");

    Storage storage(path());
    QVERIFY(storage.getItem(QStringLiteral("a")) == std::nullopt);
    QVERIFY2(QFile::exists(leftover), "a read deletes nothing");
    QVERIFY(storage.setItem(QStringLiteral("a"), QStringLiteral("1")).kept());
    QVERIFY(!QFile::exists(leftover));
    for (const QString &name : users)
        QCOMPARE(fileBytes(folder + u'/' + name), QByteArray("mine"));
    // The writer's own new files go: nothing but the store, its lock and the user's files stays.
    QStringList expected = users;
    expected << QStringLiteral("storage.json") << QStringLiteral("storage.json.lock");
    expected.sort();
    // The Hidden flag is needed because leftovers and some of the user's files begin with a dot.
    QStringList found = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // The lock is taken out of both lists, so the comparison holds whether or not the lock file
    // remains after a change.
    found.removeAll(QStringLiteral("storage.json.lock"));
    expected.removeAll(QStringLiteral("storage.json.lock"));
    QCOMPARE(found, expected);
}

void TestStorage::refusedFiles_data()
{
    // "kind" selects which file the test puts in the store's place, and "message" is a part of the
    // error that the refused change must report.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("link to a file of the user") << "link"
                                                << "symbolic link";
    QTest::newRow("link to /dev/zero") << "zero"
                                       << "symbolic link";
    QTest::newRow("FIFO") << "fifo"
                          << "not a regular file";
    QTest::newRow("file of another user") << "owner"
                                          << "belongs to another user";
}

// A file that is not the user's own regular file is neither read (no hang, no endless read)
// nor written through: what it points at stays as it was.
void TestStorage::refusedFiles()
{
#ifndef Q_OS_UNIX
    QSKIP("links, FIFOs and owners are Unix cases");
#else
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // The file is a valid store with the key "keep". Following a link to it would therefore return
    // a text below instead of nullopt, and writing through the link would alter these bytes.
    const QByteArray victim = "{\"keep\":\"the victim's own settings\"}";
    const QString victimPath = m_dir->filePath(QStringLiteral("other.json"));
    writeRaw(victimPath, victim);
    QVERIFY(QDir().mkpath(QFileInfo(path()).absolutePath()));
    if (kind == QLatin1String("link")) {
        QVERIFY(QFile::link(victimPath, path()));
    } else if (kind == QLatin1String("zero")) {
        // Reading this device never reaches an end, so the store must refuse the link before it
        // tries to read everything.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path()));
    } else if (kind == QLatin1String("fifo")) {
        // Opening a FIFO for reading normally blocks until somebody writes to it, so a store that
        // simply opened it would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    } else {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        // The contents are a proper store, which leaves the owner as the only reason to refuse it.
        writeRaw(path(), "{\"keep\":\"planted\"}");
        // The sum gives a user id other than the one running the test; only root may hand a file
        // over like this.
        QCOMPARE(::chown(QFile::encodeName(path()).constData(), ::geteuid() + 4242, 0), 0);
    }

    Storage storage(path());
    QCOMPARE(storage.getItem(QStringLiteral("keep")), std::nullopt);
    const zt::StorageUpdate update = storage.setItem(QStringLiteral("keep"), QStringLiteral("x"));
    QVERIFY(!update.kept());
    QVERIFY2(update.error.contains(message), qPrintable(update.error));
    QCOMPARE(fileBytes(victimPath), victim);
#endif
}

void TestStorage::folderOfOthersIsRefused_data()
{
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<QString>("message");
    QTest::newRow("writable by everyone") << false << "others can write to the folder";
    // A shared folder made first by another user, with the store linked to a file of the victim.
    QTest::newRow("made by another user") << true << "belongs to another user";
}

void TestStorage::folderOfOthersIsRefused()
{
#ifndef Q_OS_UNIX
    QSKIP("folder owners and modes are Unix cases");
#else
    QFETCH(bool, otherOwner);
    QFETCH(QString, message);
    if (otherOwner && ::geteuid() != 0)
        QSKIP("giving a folder to another user needs root");
    const QString shared = m_dir->filePath(QStringLiteral("zt"));
    QVERIFY(QDir().mkdir(shared));
    // Set separately because the umask would strip bits from the mode that mkdir() asks for.
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    const QByteArray victim = "{\"language\":\"en_US\"}";
    const QString victimPath = m_dir->filePath(QStringLiteral("victim.json"));
    writeRaw(victimPath, victim);
    const QString store = shared + QStringLiteral("/storage.json");
    QVERIFY(QFile::link(victimPath, store));
    if (otherOwner) {
        QCOMPARE(::chown(QFile::encodeName(shared).constData(), ::geteuid() + 4242, 0), 0);
        // Takes write access from the others again, so that the folder's owner, not its mode, is
        // what the second row is refused for.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0755), 0);
    }

    Storage storage(store);
    QCOMPARE(storage.getItem(QStringLiteral("language")), std::nullopt);
    const zt::StorageUpdate update =
        storage.setItem(QStringLiteral("language"), QStringLiteral("tr_TR"));
    QVERIFY(!update.kept());
    QVERIFY2(update.error.contains(message), qPrintable(update.error));
    QCOMPARE(fileBytes(victimPath), victim);
    // The link must still be there: a store that saved by renaming a new file over it would leave
    // the victim intact but would still have written to the folder.
    QVERIFY(QFileInfo(store).isSymLink());
#endif
}

// Reading, and a change that changes nothing, need no lock: a read-only folder still reads.
void TestStorage::readOnlyFolderStillReads()
{
#ifndef Q_OS_UNIX
    QSKIP("folder modes are Unix cases");
#else
    if (::geteuid() == 0)
        QSKIP("root writes to a read-only folder all the same");
    Storage(path()).setItem(QStringLiteral("language"), QStringLiteral("tr_TR"));
    const QByteArray folder = QFile::encodeName(QFileInfo(path()).absolutePath());
    // With an old lock file lying there, taking the lock might need no new file; without it,
    // locking would mean creating one in a folder that forbids it.
    QFile::remove(path() + QStringLiteral(".lock"));
    // The owner may list and enter the folder but not create, rename or delete anything in it.
    QCOMPARE(::chmod(folder.constData(), 0500), 0);
    Storage storage(path());
    QCOMPARE(storage.getItem(QStringLiteral("language")), QStringLiteral("tr_TR"));
    // The text equals the one on disk, so there is nothing to save and the change counts as kept
    // even here.
    QVERIFY(storage.setItem(QStringLiteral("language"), QStringLiteral("tr_TR")).kept());
    const zt::StorageUpdate refused =
        storage.setItem(QStringLiteral("language"), QStringLiteral("en_US"));
    QVERIFY(!refused.kept());
    QVERIFY2(refused.error.contains(QStringLiteral("cannot be written")),
             qPrintable(refused.error));
    // QTemporaryDir can delete the files in the folder only once it is writable again.
    QCOMPARE(::chmod(folder.constData(), 0700), 0);
#endif
}

// Systems that give each user a group of their own make folders the group may write to; that
// group is the user alone, any other group is others.
void TestStorage::groupOfTheUserAloneMayWrite()
{
#ifndef Q_OS_UNIX
    QSKIP("folder modes are Unix cases");
#else
    const passwd *user = ::getpwuid(::geteuid());
    const group *own = user ? ::getgrgid(user->pw_gid) : nullptr;
    // A group counts as the user's own when it bears the user's name and lists no further members.
    // gr_mem is an array ending in a null pointer, so a null first entry means an empty list.
    if (!own || qstrcmp(own->gr_name, user->pw_name) != 0 || (own->gr_mem && *own->gr_mem))
        QSKIP("the user has no group of their own");
    const QByteArray folder = QFile::encodeName(QFileInfo(path()).absolutePath());
    QVERIFY(QDir().mkpath(QString::fromLocal8Bit(folder)));
    // Group write is set explicitly, since the umask may have removed it when the folder was made.
    QCOMPARE(::chmod(folder.constData(), 0770), 0);
    QVERIFY(Storage(path()).setItem(QStringLiteral("language"), QStringLiteral("tr_TR")).kept());
    // The second half moves the folder to a foreign group, which takes root; for other users the
    // test ends here as passed.
    if (::geteuid() != 0)
        return;
    // Owner and mode 0770 stay as they were and only the group differs, so the refusal can come
    // from nothing but the group.
    QCOMPARE(::chown(folder.constData(), ::geteuid(), user->pw_gid + 4242), 0);
    const zt::StorageUpdate refused =
        Storage(path()).setItem(QStringLiteral("language"), QStringLiteral("en_US"));
    QVERIFY2(refused.error.contains(QLatin1String("others can write")), qPrintable(refused.error));
#endif
}

// A file that cannot be read cannot be watched: no read tries again and warns each time.
void TestStorage::unreadableFileIsNotWatched()
{
#ifndef Q_OS_UNIX
    QSKIP("file modes are Unix cases");
#else
    if (::geteuid() == 0)
        QSKIP("root reads every file");
    Storage(path()).setItem(QStringLiteral("language"), QStringLiteral("tr_TR"));
    QCOMPARE(::chmod(QFile::encodeName(path()).constData(), 0), 0);
    // The watcher reports a failed watch as a critical message.
    static int watchFailures = 0;
    watchFailures = 0;
    // The handler has to be a plain function pointer, so the lambda captures nothing and counts in
    // a static variable. While it is installed it swallows other messages too.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            if (text.contains(QLatin1String("inotify")))
                ++watchFailures;
        });
    {
        // The inner scope destroys the store before the old handler returns, so messages from its
        // whole life are counted.
        Storage storage(path());
        for (int i = 0; i < 6; ++i)
            storage.getItem(QStringLiteral("language"));
    }
    qInstallMessageHandler(previous);
    QCOMPARE(::chmod(QFile::encodeName(path()).constData(), 0600), 0);
    QCOMPARE(watchFailures, 0);
#endif
}

namespace {

/// The process's inotify descriptors (each file watcher holds one while it watches).
int inotifyDescriptors()
{
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // The entries are links whose targets are names such as "anon_inode:inotify" rather than real
    // files; the System flag is what makes QDir list links like these. Each match adds 1.
    for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System))
        count += fd.symLinkTarget().contains(QLatin1String("inotify"));
    return count;
}

} // namespace

// The command-line tool's store: nothing watched, yet every read finds what another wrote.
void TestStorage::storeThatSeesChangesOnReadWatchesNothing()
{
#ifndef Q_OS_LINUX
    QSKIP("counts the system's inotify descriptors");
#else
    // Other parts of the process may hold descriptors of their own, so the test compares with this
    // starting count instead of zero.
    const int before = inotifyDescriptors();
    {
        Storage window(path());
        window.setItem(QStringLiteral("first"), QStringLiteral("1"));
        QCOMPARE(inotifyDescriptors(), before + 1); // the count sees a watch
    }
    // Destroying the store must release its descriptor, or the final count would be off for a
    // reason unrelated to SeenOnRead.
    QCOMPARE(inotifyDescriptors(), before);

    Storage tool(path(), nullptr, Storage::LockTimeout, Storage::DiskChanges::SeenOnRead);
    Storage other(path(), nullptr, Storage::LockTimeout, Storage::DiskChanges::SeenOnRead);
    QCOMPARE(tool.getItem(QStringLiteral("first")), QStringLiteral("1"));
    other.setItem(QStringLiteral("first"), QStringLiteral("2"));
    // tool last saw "first" as "1". Its write of another key must keep the "2" that other has
    // saved since.
    tool.setItem(QStringLiteral("second"), QStringLiteral("x"));
    QCOMPARE(tool.getItem(QStringLiteral("first")), QStringLiteral("2"));
    QCOMPARE(other.getItem(QStringLiteral("second")), QStringLiteral("x"));
    QCOMPARE(inotifyDescriptors(), before);
#endif
}

// Two writers within one tick of the file system's clock leave a file of the same size and
// time: the next change still applies to the newer text.
void TestStorage::changeWithinOneClockTickIsNotUndone()
{
    Storage window(path());
    Storage tool(path());
    window.setItem(QStringLiteral("dpi"), QStringLiteral("500"));
    // The time of the file as window left it, put back further down to imitate a clock too coarse
    // to tell the two writes apart.
    const QDateTime tick = QFileInfo(path()).lastModified();
    // "700" is as long as "500", so the file keeps its size as well.
    tool.setItem(QStringLiteral("dpi"), QStringLiteral("700"));
    {
        QFile file(path());
        // setFileTime() needs an open file, and ReadWrite opens it without truncating what tool
        // wrote.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(tick, QFileDevice::FileModificationTime));
    }
    // Size and time now match what window last saw. If it relied on them alone, it would save its
    // remembered "500" along with the new key and undo the tool's change.
    window.setItem(QStringLiteral("lod"), QStringLiteral("2"));
    bool ok = false;
    const QJsonObject onDisk = readObject(path(), &ok);
    QVERIFY(ok);
    QCOMPARE(onDisk.value(QStringLiteral("dpi")).toString(), QStringLiteral("700"));
    QCOMPARE(onDisk.value(QStringLiteral("lod")).toString(), QStringLiteral("2"));
}

// Creates a QCoreApplication, which provides the event loop that the signal tests need without
// requiring a display.
QTEST_GUILESS_MAIN(TestStorage)
#include "test_storage.moc"
