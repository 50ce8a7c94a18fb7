// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/single_instance.h"
#include "storage/app_identity.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace zt;
using namespace std::chrono_literals;

namespace {

// A fresh runtime folder and home, so that no test meets a user's running instance.
struct Sandbox
{
    QTemporaryDir runtime;
    QTemporaryDir home;

    Sandbox()
    {
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    bool logRules = true;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        if (logRules)
            env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zt.shell.debug=true"));
        return env;
    }

    QString socketPath() const
    {
        return runtime.filePath(AppIdentity::IDENTIFIER + QStringLiteral(".socket"));
    }

    std::unique_ptr<QProcess> start(const QStringList &args = {}) const
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment());
        process->setWorkingDirectory(home.path());
        process->start(QStringLiteral(ZT460RX_PROGRAM), args);
        return process;
    }
};

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(5000);
}

#ifdef Q_OS_UNIX
// A second user of the computer, made for the test and removed after it; only root can.
struct OtherUser
{
    QString name = QStringLiteral("zt-test-other");
    uid_t uid = 0;
    bool made = false;

    OtherUser()
    {
        if (::geteuid() != 0)
            return;
        if (::getpwnam(qPrintable(name))) // left by a test that was stopped
            QProcess::execute(QStringLiteral("userdel"), {name});
        if (QProcess::execute(QStringLiteral("useradd"),
                              {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                               QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"),
                               name}) != 0)
            return;
        if (const passwd *entry = ::getpwnam(qPrintable(name))) {
            uid = entry->pw_uid;
            made = true;
        }
    }
    ~OtherUser()
    {
        if (made)
            QProcess::execute(QStringLiteral("userdel"), {name});
    }
};

// Listens on `path` as `user` (bound as root, so that it may sit in root's folder) and writes
// into `report` how many bytes the one connection it takes carried. Runs in a forked child.
[[noreturn]] void listenAs(const QByteArray &path, uid_t user, int report)
{
    int received = -1;
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ::unlink(path.constData());
    // The peer's credentials are the ones in effect at listen().
    if (::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::setresgid(user, user, user) == 0 && ::setresuid(user, user, user) == 0 &&
        ::listen(server, 4) == 0) {
        pollfd waiting{server, POLLIN, 0};
        if (::poll(&waiting, 1, 10000) == 1) {
            const int client = ::accept(server, nullptr, nullptr);
            received = 0;
            char buffer[4096];
            pollfd reading{client, POLLIN, 0};
            while (::poll(&reading, 1, 3000) == 1) {
                const ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                received += int(n);
            }
        }
    }
    (void)::write(report, &received, sizeof received);
    ::_exit(0);
}
#endif

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void handOverReachesPrimary();
    void oversizedMessageIsDropped();
    void unfinishedMessageTimesOut();
    void messageDropsArgumentsToFit();
    void startIsQuietByDefault_data();
    void startIsQuietByDefault();
    void secondStartExitsAndFirstStaysAlone();
    void twentyStartsLeaveOneInstance();
    void startsAfterCrash();
    void lockFallsBackToAFolderOfTheUser();
    void folderOfAnotherUserIsNotUsed_data();
    void folderOfAnotherUserIsNotUsed();
    void socketOfAnotherUserGetsNothing();
};

void TestSingleInstance::handOverReachesPrimary()
{
    QTemporaryDir dir;
    SingleInstance primary(QStringLiteral("zt.test"), dir.path());
    QCOMPARE(primary.start(QStringLiteral("/first"), {}), SingleInstance::Role::Primary);
    QSignalSpy activated(&primary, &SingleInstance::activated);

    // The later start blocks while it waits for the answer, so it runs on its own thread.
    std::atomic<int> role{-1};
    std::thread later([&] {
        SingleInstance second(QStringLiteral("zt.test"), dir.path());
        role = int(second.start(QStringLiteral("/work"),
                                {QStringLiteral("zt460rx"), QStringLiteral("--ignored")},
                                {QStringLiteral("launcher-1_TIME42"), QStringLiteral("token-9")}));
    });
    QTRY_COMPARE(activated.size(), 1);
    later.join();
    QCOMPARE(role.load(), int(SingleInstance::Role::HandedOver));
    QCOMPARE(activated[0][0].toString(), QStringLiteral("/work"));
    QCOMPARE(activated[0][1].toStringList(),
             (QStringList{QStringLiteral("zt460rx"), QStringLiteral("--ignored")}));
    // The start's own activation goes along, for the window it brings forward.
    QCOMPARE(activated[0][2].value<StartActivation>(),
             (StartActivation{QStringLiteral("launcher-1_TIME42"), QStringLiteral("token-9")}));
}

void TestSingleInstance::oversizedMessageIsDropped()
{
    QTemporaryDir dir;
    SingleInstance primary(QStringLiteral("zt.test"), dir.path());
    QCOMPARE(primary.start({}, {}), SingleInstance::Role::Primary);
    QSignalSpy activated(&primary, &SingleInstance::activated);

    QLocalSocket socket;
    socket.connectToServer(primary.serverName());
    QVERIFY(socket.waitForConnected(1000));
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian<quint32>(10 * 1024 * 1024, header.data());
    socket.write(header + QByteArray(1024, '{'));
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(activated.size(), 0);

    // The server still takes a proper hand-over afterwards.
    QLocalSocket next;
    next.connectToServer(primary.serverName());
    QVERIFY(next.waitForConnected(1000));
    next.write(SingleInstance::encodeMessage(QStringLiteral("/w"), {}, 1024));
    QTRY_COMPARE(activated.size(), 1);
}

void TestSingleInstance::unfinishedMessageTimesOut()
{
    QTemporaryDir dir;
    SingleInstanceLimits limits;
    limits.messageTimeout = 50ms;
    SingleInstance primary(QStringLiteral("zt.test"), dir.path(), limits);
    QCOMPARE(primary.start({}, {}), SingleInstance::Role::Primary);
    QLocalSocket socket;
    socket.connectToServer(primary.serverName());
    QVERIFY(socket.waitForConnected(1000));
    socket.write(QByteArray("\0\0", 2));
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
}

void TestSingleInstance::messageDropsArgumentsToFit()
{
    const QStringList args(100, QString(100, QLatin1Char('a')));
    const StartActivation activation{QStringLiteral("id_TIME1"), QString(300, QLatin1Char('t'))};
    const QByteArray message =
        SingleInstance::encodeMessage(QString(400, QLatin1Char('w')), args, 1000, activation);
    QVERIFY(message.size() <= 1004);
    QCOMPARE(qFromBigEndian<quint32>(message.constData()), quint32(message.size() - 4));
    // The arguments and the folder give way; the activation is kept whole.
    const QJsonObject body = QJsonDocument::fromJson(message.mid(4)).object();
    QCOMPARE(body.value(QStringLiteral("startupId")).toString(), activation.startupId);
    QCOMPARE(body.value(QStringLiteral("activationToken")).toString(), activation.activationToken);
}

void TestSingleInstance::startIsQuietByDefault_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("verbose");
    QTest::newRow("quiet") << QStringList() << false;
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << true;
    QTest::newRow("--verbose") << QStringList{QStringLiteral("--verbose")} << true;
}

void TestSingleInstance::startIsQuietByDefault()
{
    QFETCH(QStringList, args);
    QFETCH(bool, verbose);
    Sandbox sandbox;
    sandbox.logRules = false;
    auto first = sandbox.start(args);
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(sandbox.socketPath()), 10000);
    // The later start ends once the first has taken it: by then the first has been through its
    // start and a hand-over.
    auto second = sandbox.start();
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitCode(), 0);
    QVERIFY2(second->readAllStandardError().isEmpty(), "a handed-over start printed something");
    stop(*first);

    const QList<QByteArray> lines = first->readAllStandardError().split('\n');
    QStringList chatter;
    for (const QByteArray &line : lines) {
        // The warnings of a machine without a tray or without udev are for the user; Qt's
        // offscreen platform has its own remark.
        if (line.isEmpty() || line.contains("no system tray") || line.contains("no udev daemon") ||
            line.startsWith("This plugin does not support"))
            continue;
        chatter.append(QString::fromUtf8(line));
    }
    if (verbose) {
        QVERIFY2(
            chatter.join(QLatin1Char('\n')).contains(QLatin1String("activated by a later start")),
            qPrintable(chatter.join(QLatin1Char('\n'))));
    } else {
        QVERIFY2(chatter.isEmpty(), qPrintable(chatter.join(QLatin1Char('\n'))));
    }
}

void TestSingleInstance::secondStartExitsAndFirstStaysAlone()
{
    Sandbox sandbox;
    auto first = sandbox.start();
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(sandbox.socketPath()), 10000);

    auto second = sandbox.start({QStringLiteral("--some"), QStringLiteral("argument")});
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(second->waitForFinished(5000));
    QVERIFY2(elapsed.elapsed() < 1000, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(!second->readAllStandardError().contains("primary instance"));

    QString log;
    QTRY_VERIFY((log += QString::fromUtf8(first->readAllStandardError()))
                    .contains(QLatin1String("activated by a later start")));
    QCOMPARE(first->state(), QProcess::Running);
    stop(*first);
}

void TestSingleInstance::twentyStartsLeaveOneInstance()
{
    Sandbox sandbox;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < 20; ++i)
        processes.push_back(sandbox.start());
    const auto finished = [&] {
        int count = 0;
        for (const auto &p : processes)
            count += p->state() == QProcess::NotRunning ? 1 : 0;
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(finished(), 19, 60000);
    int primaries = 0;
    for (const auto &p : processes) {
        if (p->state() == QProcess::Running) {
            ++primaries;
            continue;
        }
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    QCOMPARE(primaries, 1);
    // The survivor is the primary: one more start is handed over to it.
    auto more = sandbox.start();
    QVERIFY(more->waitForFinished(10000));
    QCOMPARE(more->exitCode(), 0);
    QCOMPARE(finished(), 19);
    for (auto &p : processes)
        stop(*p);
}

void TestSingleInstance::startsAfterCrash()
{
    Sandbox sandbox;
    auto crashed = sandbox.start();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(sandbox.socketPath()), 10000);
    crashed->kill(); // no chance to remove its lock or its socket
    QVERIFY(crashed->waitForFinished());
    QVERIFY(QFile::exists(sandbox.socketPath()));

    auto next = sandbox.start();
    QString log;
    QTRY_VERIFY_WITH_TIMEOUT((log += QString::fromUtf8(next->readAllStandardError()))
                                 .contains(QLatin1String("primary instance")),
                             10000);
    QCOMPARE(next->state(), QProcess::Running);
    auto later = sandbox.start();
    QVERIFY(later->waitForFinished(10000));
    QCOMPARE(later->exitCode(), 0);
    QTRY_VERIFY((log += QString::fromUtf8(next->readAllStandardError()))
                    .contains(QLatin1String("activated by a later start")));
    stop(*next);
}

// Without a runtime folder the lock and the socket go to a folder of the user's own in the
// temporary folder, made for the user only: never to fixed names that anyone can take first.
void TestSingleInstance::lockFallsBackToAFolderOfTheUser()
{
#ifndef Q_OS_UNIX
    QSKIP("runtime folders are a Unix matter");
#else
    QTemporaryDir temp;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    SingleInstance instance(QStringLiteral("zt.test"));
    const SingleInstance::Role role = instance.start({}, {});
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("TMPDIR", tmp);
    QCOMPARE(role, SingleInstance::Role::Primary);
    const QString lockFolder = QFileInfo(instance.lockFilePath()).absolutePath();
    QVERIFY2(lockFolder.startsWith(temp.path() + u'/'), qPrintable(lockFolder));
    QCOMPARE(QFileInfo(instance.serverName()).absolutePath(), lockFolder);
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(lockFolder).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0700);
    QCOMPARE(info.st_uid, ::geteuid());
#endif
}

void TestSingleInstance::folderOfAnotherUserIsNotUsed_data()
{
    QTest::addColumn<bool>("bothTaken");
    QTest::addColumn<SingleInstance::Role>("role");
    QTest::newRow("runtime folder taken") << false << SingleInstance::Role::Primary;
    QTest::newRow("both folders taken") << true << SingleInstance::Role::Unguarded;
}

void TestSingleInstance::folderOfAnotherUserIsNotUsed()
{
#ifndef Q_OS_UNIX
    QSKIP("folder owners are a Unix matter");
#else
    QFETCH(bool, bothTaken);
    QFETCH(SingleInstance::Role, role);
    OtherUser other;
    if (!other.made)
        QSKIP("needs root, to make a second user");
    QTemporaryDir temp;
    // The other user took the names of this user's folders first, open to everyone.
    QStringList taken{temp.filePath(QStringLiteral("runtime-") +
                                    QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name))};
    if (bothTaken)
        taken << temp.filePath(QStringLiteral("zt460rx-%1").arg(::geteuid()));
    for (const QString &folder : taken) {
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), other.uid, 0), 0);
    }
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    SingleInstance instance(QStringLiteral("zt.test"));
    const SingleInstance::Role started = instance.start({}, {});
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("TMPDIR", tmp);
    QCOMPARE(started, role);
    for (const QString &folder : taken) {
        QVERIFY(!SingleInstance::privateFolderRefusal(folder).isEmpty());
        QVERIFY(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                     QDir::NoDotAndDotDot));
    }
    if (role == SingleInstance::Role::Primary)
        QVERIFY(
            SingleInstance::privateFolderRefusal(QFileInfo(instance.lockFilePath()).absolutePath())
                .isEmpty());
#endif
}

// A socket whose other end is another user receives no working directory and no arguments,
// and the start goes on without the lock instead of ending.
void TestSingleInstance::socketOfAnotherUserGetsNothing()
{
#ifndef Q_OS_UNIX
    QSKIP("socket credentials are a Unix matter");
#else
    OtherUser other;
    if (!other.made)
        QSKIP("needs root, to make a second user");
    QTemporaryDir dir;
    SingleInstanceLimits limits;
    limits.startWait = 3000ms;
    SingleInstance instance(QStringLiteral("zt.test"), dir.path(), limits);
    QLockFile held(instance.lockFilePath());
    QVERIFY(held.tryLock(0));
    int report[2];
    QCOMPARE(::pipe(report), 0);
    const pid_t child = ::fork();
    if (child == 0)
        listenAs(QFile::encodeName(instance.serverName()), other.uid, report[1]);
    ::close(report[1]);
    QTRY_VERIFY(QFileInfo::exists(instance.serverName()));

    const SingleInstance::Role role =
        instance.start(QStringLiteral("/secret/work"), {QStringLiteral("--private")});
    int received = -2;
    QCOMPARE(::read(report[0], &received, sizeof received), ssize_t(sizeof received));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    QCOMPARE(role, SingleInstance::Role::Unguarded);
    QCOMPARE(received, 0);
#endif
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
