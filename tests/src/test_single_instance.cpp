#include "src/single_instance.h"
#include "storage/app_identity.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <atomic>
#include <memory>
#include <thread>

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

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void handOverReachesPrimary();
    void oversizedMessageIsDropped();
    void unfinishedMessageTimesOut();
    void messageDropsArgumentsToFit();
    void secondStartExitsAndFirstStaysAlone();
    void twentyStartsLeaveOneInstance();
    void startsAfterCrash();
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
                                {QStringLiteral("zt460rx"), QStringLiteral("--ignored")}));
    });
    QTRY_COMPARE(activated.size(), 1);
    later.join();
    QCOMPARE(role.load(), int(SingleInstance::Role::HandedOver));
    QCOMPARE(activated[0][0].toString(), QStringLiteral("/work"));
    QCOMPARE(activated[0][1].toStringList(),
             (QStringList{QStringLiteral("zt460rx"), QStringLiteral("--ignored")}));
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
    const QByteArray message = SingleInstance::encodeMessage(QStringLiteral("/w"), args, 1000);
    QVERIFY(message.size() <= 1004);
    QCOMPARE(qFromBigEndian<quint32>(message.constData()), quint32(message.size() - 4));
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

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
