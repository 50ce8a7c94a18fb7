// SPDX-License-Identifier: GPL-3.0-or-later
// zt460rxctl's rules as a process over the simulated mouse, and the window's side of the same
// store (its ProfileStore, following the file) seeing what the tool changed and back.

#include "state/profile_store.h"
#include "storage/storage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zt;

namespace {

// The window's ProfileStore is opened under this name. It has to be the simulated mouse's own, or
// the two sides would work on different lists.
const QString DEVICE = QStringLiteral("ZT460RX Gaming Mouse");

// What one run of the tool left behind. A status of -1 means that it timed out or did not exit
// normally.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// Splits a command line at spaces and drops empty parts. There is no quoting, so an argument that
// is or holds a space needs a QStringList, as in the "blank application" row.
QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// Runs the tool's rule commands as child processes and checks them through its own listings, the
// store file and the trace of what went to the mouse. init() gives each test a store with two
// configurations, 0 and the new "Game" at 1, which the commands refer to by position. The last two
// tests also open that file through a ProfileStore in this process, as the window does, so both
// sides work on one store.
class TestCliRules : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run. init() removes only the store in it, so other files, such
    // as the trace, stay until they are replaced.
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString storeFile() const { return path(QStringLiteral("store/storage.json")); }
    QString tracePath() const { return path(QStringLiteral("trace.txt")); }

    /// Runs the tool over the simulated mouse with this test's store, in this test's folder.
    Run sim(QStringList args) const
    {
        args << QStringLiteral("--simulate") << QStringLiteral("--storage")
             << path(QStringLiteral("store")) << QStringLiteral("--trace") << tracePath();
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        // Without these variables the tool does not follow the language of the user running the
        // tests, and its messages can be compared with fixed English text.
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ZT460RXCTL_PATH), args);
        // A tool that hangs is killed after two minutes and waited for; the default Run then
        // carries status -1.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QJsonObject rules() const
    {
        return QJsonDocument::fromJson(sim(words("rules --json")).out.toUtf8()).object();
    }
    static QStringList applicationsAt(const QJsonObject &rules, int position)
    {
        QStringList list;
        const QJsonArray profiles = rules.value(QStringLiteral("profiles")).toArray();
        // A missing member or a position past the end reads as an empty array. An empty result
        // therefore does not prove by itself that the configuration exists.
        for (const QJsonValue &a : profiles.at(position)[QStringLiteral("applications")].toArray())
            list << a.toString();
        return list;
    }

    /// Whether the last run sent a report with this command code (frame byte 1).
    bool sent(int command) const
    {
        // The code is searched for as two hex digits: 9 gives " out f0 09 " and 15 gives " out f0
        // 0f ". A trace that cannot be opened counts as nothing sent.
        QFile file(tracePath());
        return file.open(QIODevice::ReadOnly) &&
               file.readAll().contains(
                   QStringLiteral(" out f0 %1 ").arg(command, 2, 16, QLatin1Char('0')).toLatin1());
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Starts from no store at all, so that "Game" lands at position 1 and no rule of an
        // earlier test is left.
        QDir(path(QStringLiteral("store"))).removeRecursively();
        QCOMPARE(sim(words("profile-create Game")).status, 0);
    }

    void addListDefaultAndDelete()
    {
        Run run = sim(words("rule-add bin/game 1"));
        QCOMPARE(run.status, 0);
        // A relative path is the one the user sees from the folder the tool ran in.
        const QString game = QDir::cleanPath(path(QStringLiteral("bin/game")));
        QVERIFY2(run.out.contains(game), qPrintable(run.out));
        // A name without a slash is kept as typed and is not turned into a path.
        QCOMPARE(sim(words("rule-add Steam 1")).status, 0);
        QCOMPARE(applicationsAt(rules(), 1), QStringList({game, QStringLiteral("Steam")}));

        // Linking it to another configuration takes it from the first, in the same write.
        run = sim(words("rule-add steam 0 --json"));
        QCOMPARE(run.status, 0);
        QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8())[QStringLiteral("before")].toInt(), 1);
        QJsonObject listed = rules();
        QCOMPARE(applicationsAt(listed, 0), QStringList{QStringLiteral("steam")});
        QCOMPARE(applicationsAt(listed, 1), QStringList{game});
        QCOMPARE(listed[QStringLiteral("followDefault")].toString(), QStringLiteral("last"));

        QCOMPARE(sim(words("rule-default 1")).status, 0);
        listed = rules();
        // The member holds either the text "last" or a position. The -1 keeps a text from reading
        // as position 0.
        QCOMPARE(listed[QStringLiteral("followDefault")].toInt(-1), 1);
        QVERIFY(listed[QStringLiteral("profiles")][1][QStringLiteral("followDefault")].toBool());
        QVERIFY(sim(words("rules")).out.contains(QLatin1String("D  1  Game")));

        QCOMPARE(sim(words("rule-delete STEAM")).status, 0);
        QVERIFY(applicationsAt(rules(), 0).isEmpty());
        QCOMPARE(sim(words("rule-default last")).status, 0);
        QCOMPARE(rules()[QStringLiteral("followDefault")].toString(), QStringLiteral("last"));

        // The tool changes the store only: the mouse keeps the configuration in use.
        QCOMPARE(sim(words("rule-default 1")).status, 0);
        // Has to come straight after the rule-default run, because the trace covers the last run
        // and the next sim() would replace it.
        QVERIFY(!sent(9) && !sent(15));
        // The default is now 1, while the listing still marks 0 as the configuration in use.
        QVERIFY(sim(words("profiles")).out.contains(QLatin1String("*>  0")));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        // Status 2 is for an argument that names no valid position, status 1 for a well-formed
        // request that the rules refuse.
        QTest::newRow("blank application")
            << QStringList{QStringLiteral("rule-add"), QStringLiteral(" "), QStringLiteral("1")}
            << 1 << "cannot be linked: no application is named; nothing was changed";
        QTest::newRow("no such configuration")
            << words("rule-add steam 6") << 2 << "'6' is no configuration";
        QTest::newRow("not linked")
            << words("rule-delete steam") << 1 << "No configuration is linked to steam";
        // The store from init() has positions 0 and 1, so 2 is the first one past the end.
        QTest::newRow("default out of range")
            << words("rule-default 2") << 2 << "neither a configuration nor 'last'";
        QTest::newRow("default no number")
            << words("rule-default first") << 2 << "neither a configuration nor 'last'";
        QTest::newRow("json refusal")
            << words("rule-delete steam --json") << 1 << "No configuration is linked";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, err);
        // Keeps the whole file as it was before the run, to show below that a refusal writes
        // nothing. The lambda closes the file before the tool starts.
        const QString before = QString::fromUtf8([&] {
            QFile file(storeFile());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }());
        const Run run = sim(args);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
        // With --json the refusal is also given as a record on standard output; the message on
        // standard error, checked above, stays.
        if (args.contains(QLatin1String("--json")))
            QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8())[QStringLiteral("rule")].toString(),
                     QStringLiteral("noSuchApplication"));
        QFile file(storeFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), before);
    }

    void fullConfigurationRefusesAnother()
    {
        {
            // Fills the configuration in this process, which saves a tool start for each link. The
            // block ends before the tool runs, so the window's store is closed by then.
            Storage storage(storeFile());
            ProfileStore profiles(&storage);
            profiles.initProfiles(DEVICE);
            for (int i = 0; i < Profile::MaxApplications; ++i)
                QVERIFY(profiles.linkApplication(1, QStringLiteral("game%1").arg(i)).ok());
        }
        const Run run = sim(words("rule-add one-more 1"));
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QLatin1String("at most 64 applications")), qPrintable(run.err));
        // One already linked is no new one.
        QCOMPARE(sim(words("rule-add GAME3 1")).status, 0);
    }

    void windowAndToolShareTheRules()
    {
        // The window's store, which follows the file.
        Storage storage(storeFile());
        ProfileStore profiles(&storage);
        profiles.initProfiles(DEVICE);
        QCOMPARE(sim(words("rule-add steam 1")).status, 0);
        QCOMPARE(sim(words("rule-default 0")).status, 0);
        // The change arrives through the event loop, so the test has to wait for it. The size is
        // checked first to keep at(0) in range. The default was set after the link, so once it
        // shows, the link is there too and needs no wait of its own.
        QTRY_VERIFY(profiles.profiles().size() == 2 && profiles.profiles().at(0).followDefault);
        QCOMPARE(profiles.profiles().at(1).applications.size(), 1);
        QCOMPARE(profiles.profiles().at(1).applications.first().application,
                 QStringLiteral("steam"));

        // And the tool sees the window's link, and the rule goes with its configuration.
        QVERIFY(profiles.linkApplication(1, QStringLiteral("/opt/game/run")).ok());
        QCOMPARE(applicationsAt(rules(), 1),
                 QStringList({QStringLiteral("steam"), QStringLiteral("/opt/game/run")}));
        QCOMPARE(sim(words("profile-delete 1")).status, 0);
        QTRY_COMPARE(profiles.profiles().size(), 1);
        // steam was linked to the deleted configuration alone, so its rule went with it and there
        // is nothing left to delete.
        QCOMPARE(sim(words("rule-delete steam")).status, 1);
    }
};

QTEST_GUILESS_MAIN(TestCliRules)
#include "test_cli_rules.moc"
