// SPDX-License-Identifier: GPL-3.0-or-later
// A writer killed at any moment leaves the store as it was before one of its changes or after
// it, never torn, mixed or empty, and never locked for the next program.

#include "storage/storage.h"
#include "tests/storage/written_state.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <thread>

using zt::Storage;
using zt::test::STATE_MACROS_KEY;
using zt::test::STATE_PROFILES_KEY;

namespace {

const QString LANGUAGE_KEY = QStringLiteral("language");

/// What the writer said before it died: the last state it began and the last it finished.
struct WriterReport
{
    qint64 lastBegun = -1;
    qint64 lastDone = -1;
};

WriterReport readReport(const QByteArray &output)
{
    WriterReport report;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("begin "))
            report.lastBegun = line.mid(6).toLongLong();
        else if (line.startsWith("done "))
            report.lastDone = line.mid(5).toLongLong();
    }
    return report;
}

/// Where a kill landed, as the store shows it afterwards.
QString killKind(const QString &lockPath, qint64 found, const WriterReport &report)
{
    const bool begunNotDone = report.lastBegun > report.lastDone;
    if (!QFileInfo::exists(lockPath))
        return found == report.lastBegun && begunNotDone
                   ? QStringLiteral("after the lock was given back, before the writer knew")
                   : QStringLiteral("outside the lock");
    if (QFileInfo(lockPath).size() == 0)
        return QStringLiteral("while taking the lock, before it named its holder");
    if (found == report.lastBegun && begunNotDone)
        return QStringLiteral("holding the lock, after the rename");
    return QStringLiteral("holding the lock, before the rename (reading, writing, syncing)");
}

} // namespace

class TestStorageKills : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void everyKillLeavesAWholeState();
    void lockCutBeforeItNamedItsHolderIsTakenOver();
    void liveHolderKeepsItsLockWhateverItsAge();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path() const { return m_dir->filePath(QStringLiteral("store/storage.json")); }
    QString lockPath() const { return path() + QStringLiteral(".lock"); }
};

void TestStorageKills::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestStorageKills::everyKillLeavesAWholeState()
{
    constexpr int kills = 1000;
    // About one write of the writer: the kills fall on every step of one, and of the next.
    constexpr int maxDelayMicroseconds = 6000;
    const quint32 seed = qEnvironmentVariableIsSet("ZT_STORAGE_KILL_SEED")
                             ? quint32(qEnvironmentVariableIntValue("ZT_STORAGE_KILL_SEED"))
                             : QRandomGenerator::system()->generate();
    qInfo("seed %u (ZT_STORAGE_KILL_SEED=%u repeats this run)", seed, seed);
    QRandomGenerator random(seed);
    QElapsedTimer elapsed;
    elapsed.start();

    QMap<QString, int> kinds;
    qint64 next = 0;
    qint64 onDisk = -1; // the state the store holds; none before the first one lands
    qint64 slowestTakeOver = 0;
    for (int round = 0; round < kills; ++round) {
        const QString where = QStringLiteral("seed %1, kill %2").arg(seed).arg(round);
        QProcess writer;
        writer.start(QStringLiteral(ZT_STATE_WRITER), {path(), QString::number(next)});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        QByteArray output;
        // The delay runs from the first change the writer begins, not from its start-up.
        while (!output.contains("begin ")) {
            QVERIFY2(writer.waitForReadyRead(10000), qPrintable(where));
            output += writer.readAllStandardOutput();
        }
        // The pause picks the moment of the kill; nothing waits on a result by time.
        std::this_thread::sleep_for(
            std::chrono::microseconds(random.bounded(maxDelayMicroseconds)));
        writer.kill();
        QVERIFY2(writer.waitForFinished(10000), qPrintable(where));
        QVERIFY2(writer.exitStatus() == QProcess::CrashExit,
                 qPrintable(where + QString::fromUtf8(writer.readAllStandardError())));
        const WriterReport report = readReport(output + writer.readAllStandardOutput());

        // Opened as the program opens it: nothing to recover, exactly one whole state.
        Storage store(path());
        QVERIFY2(store.recoveries().isEmpty(), qPrintable(where));
        const std::optional<QString> profiles = store.getItem(STATE_PROFILES_KEY);
        const qint64 found = profiles ? zt::test::stateNumber(*profiles) : -1;
        const qint64 lowest = std::max(onDisk, report.lastDone);
        const qint64 highest = std::max(onDisk, report.lastBegun);
        QVERIFY2(found >= lowest && found <= highest,
                 qPrintable(QStringLiteral("%1: found state %2, expected %3 to %4")
                                .arg(where)
                                .arg(found)
                                .arg(lowest)
                                .arg(highest)));
        QStringList expectedKeys;
        if (round > 0)
            expectedKeys.append(LANGUAGE_KEY);
        if (found >= 0) {
            const QJsonObject state = zt::test::writtenState(found);
            QVERIFY2(store.getItem(STATE_MACROS_KEY) == state.value(STATE_MACROS_KEY).toString(),
                     qPrintable(where + QStringLiteral(": macros of another state")));
            QCOMPARE(profiles, state.value(STATE_PROFILES_KEY).toString());
            expectedKeys += state.keys();
        }
        expectedKeys.sort();
        QCOMPARE(store.keys(), expectedKeys);
        if (round > 0)
            QCOMPARE(store.getItem(LANGUAGE_KEY),
                     round % 2 ? QStringLiteral("tr_TR") : QStringLiteral("en_US"));
        ++kinds[killKind(lockPath(), found, report)];

        // The next program's change goes through: a lock the writer left is taken over.
        QElapsedTimer takeOver;
        takeOver.start();
        const zt::StorageUpdate change = store.setItem(
            LANGUAGE_KEY, round % 2 ? QStringLiteral("en_US") : QStringLiteral("tr_TR"));
        QVERIFY2(change.kept(), qPrintable(where + QStringLiteral(": ") + change.error));
        slowestTakeOver = std::max(slowestTakeOver, takeOver.elapsed());
        // Nothing else is left: no lock, no new file of a write that never took effect.
        QCOMPARE(QDir(QFileInfo(path()).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("storage.json")});

        onDisk = found;
        next = std::max(report.lastBegun, found) + 1;
    }
    for (auto it = kinds.constBegin(); it != kinds.constEnd(); ++it)
        qInfo("%4d killed %s", it.value(), qPrintable(it.key()));
    qInfo("%d kills survived in %lld ms, %lld states written, slowest take-over %lld ms", kills,
          elapsed.elapsed(), next, slowestTakeOver);
}

void TestStorageKills::lockCutBeforeItNamedItsHolderIsTakenOver()
{
    Storage store(path());
    // What a holder killed between making the lock file and writing its name leaves.
    QFile lock(lockPath());
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.close();
    QElapsedTimer elapsed;
    elapsed.start();
    const zt::StorageUpdate change = store.setItem(LANGUAGE_KEY, QStringLiteral("tr_TR"));
    QVERIFY2(change.kept(), qPrintable(change.error));
    QCOMPARE(Storage(path()).getItem(LANGUAGE_KEY), QStringLiteral("tr_TR"));
    qInfo("taken over after %lld ms", elapsed.elapsed());
}

void TestStorageKills::liveHolderKeepsItsLockWhateverItsAge()
{
    QDir().mkpath(QFileInfo(path()).path());
    QLockFile holder(lockPath());
    QVERIFY(holder.tryLock(0));
    // Old enough to count as stale: only the file system lock under it keeps it.
    QFile lock(lockPath());
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600),
                             QFileDevice::FileModificationTime));
    lock.close();

    Storage store(path(), nullptr, std::chrono::milliseconds(2500));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("stays locked")));
    const zt::StorageUpdate change = store.setItem(LANGUAGE_KEY, QStringLiteral("tr_TR"));
    QVERIFY(!change.kept());
    QVERIFY(QFileInfo::exists(lockPath()));
    holder.unlock();
    QVERIFY(store.setItem(LANGUAGE_KEY, QStringLiteral("tr_TR")).kept());
}

QTEST_GUILESS_MAIN(TestStorageKills)
#include "test_storage_kills.moc"
