// SPDX-License-Identifier: GPL-3.0-or-later
// The window's follower end to end on a desktop of its own (Xvfb): focus moved between windows of
// our two small programs (xdotool, a pager's _NET_ACTIVE_WINDOW message), the X11 watcher telling
// the follower, the follower switching the simulated mouse, whose memory is checked against the
// stored configuration. Rules come from the window's store and from zt460rxctl over the same
// store file.
#include "focus/foreground_watcher_x11.h"
#include "protocol/mouse_protocol.h"
#include "sim/simulated_mouse.h"
#include "state/application_follower.h"
#include "tests/focus/focus_program.h"
#include "tests/support/session_fixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <memory>
#include <qcoro/qcorotask.h>

using namespace zt;
using namespace std::chrono_literals;
using zt::focus_test::FocusDesktop;
using zt::focus_test::FocusProgram;
using zt::test::SessionFixture;

namespace {

/// A settle time no focus change of a test outlasts, however loaded the machine: the follower
/// waits through it until the test shortens it.
constexpr std::chrono::milliseconds Forever = 10min;
constexpr std::chrono::milliseconds Short = 1ms;

enum class LinkBy
{
    Path,
    Name,
    WindowClass
};

enum class Path
{
    Page,
    OwnSession
};

QByteArray tableBytes(const ButtonTable &table)
{
    QByteArray bytes;
    for (const ButtonActionRecord &r : table)
        for (int b : {r.type, r.code1, r.code2, r.code3})
            bytes.append(char(b));
    return bytes;
}

QList<Profile> storedProfiles(SessionFixture &session)
{
    ProfileStore stored(&session.storage);
    stored.initProfiles(session.store.deviceName());
    return stored.profiles();
}

/// What of the stored configuration at `position` the mouse does not hold; empty when it holds
/// its button table and settings, and the store has it in use.
QString mouseDiffersFrom(SessionFixture &session, int position)
{
    const QList<Profile> stored = storedProfiles(session);
    const Profile &p = stored.at(position);
    const QByteArray settings =
        mouse_protocol::settingsFrame(p.defaultConfig).mid(8, SimulatedMouse::SETTINGS_SIZE);
    QStringList differs;
    if (ProfileStore::activePosition(stored) != position)
        differs << QStringLiteral("in use: %1").arg(ProfileStore::activePosition(stored));
    if (session.mouse()->buttonTable() != tableBytes(p.mouseKeys))
        differs << QStringLiteral("buttons %1").arg(session.mouse()->buttonTable().toHex());
    if (session.mouse()->settingsMemory() != settings)
        differs << QStringLiteral("settings %1").arg(session.mouse()->settingsMemory().toHex());
    return differs.join(QStringLiteral("; "));
}

/// Whether the mouse took a table or settings write since `from` commands.
bool switchWrittenSince(const SessionFixture &session, qsizetype from)
{
    const QList<int> commands = session.mouse()->receivedCommands().mid(from);
    return commands.contains(9) || commands.contains(15);
}

} // namespace

Q_DECLARE_METATYPE(LinkBy)
Q_DECLARE_METATYPE(Path)

class TestFollowUnderX11 : public QObject
{
    Q_OBJECT

    FocusDesktop m_desktop;
    std::unique_ptr<SessionFixture> m_session;
    std::unique_ptr<X11ForegroundWatcher> m_watcher;
    std::unique_ptr<ApplicationFollower> m_follower;
    std::unique_ptr<QSignalSpy> m_fronts;

    FocusProgram &a() { return m_desktop.first(); }
    FocusProgram &b() { return m_desktop.second(); }

    /// The rule text that links `program` as `by` says.
    static QString linkText(const FocusProgram &program, LinkBy by)
    {
        switch (by) {
        case LinkBy::Path:
            return QFileInfo(program.path).canonicalFilePath();
        case LinkBy::Name:
            return program.name;
        case LinkBy::WindowClass:
            return program.windowClass;
        }
        return {};
    }

    /// The on-board configuration (0, in use), "Game" (1: slot 4 mutes, 250 Hz) and "Work"
    /// (2: slot 4 raises the volume, one DPI stage), none linked yet.
    void prepare()
    {
        StateStore &store = m_session->store;
        QVERIFY(store.createProfile(QStringLiteral("Game")).ok());
        QVERIFY(store.createProfile(QStringLiteral("Work")).ok());
        struct Change
        {
            int position;
            QString key;
            ButtonAction action;
            int reportRate;
            int dpiCount;
        };
        for (const Change &c : {Change{1, QStringLiteral("mute"), {48, 226, 0, 0}, 1, 4},
                                Change{2, QStringLiteral("volumeUp"), {48, 233, 0, 0}, 3, 1}}) {
            store.setProfileIndex(c.position);
            auto changing = store.changeButton(4, c.key, c.action);
            QVERIFY(QCoro::waitFor(changing).ok());
            DeviceSettings settings = *store.mouseConfigInfo();
            settings.report_rate = c.reportRate;
            settings.dpi_count = c.dpiCount;
            settings.dpi_index = 0;
            auto applying = store.applyMouseConfig(settings);
            QVERIFY(QCoro::waitFor(applying).ok());
        }
        store.setProfileIndex(0);
        // The three differ in what the mouse would hold.
        const QList<Profile> stored = storedProfiles(*m_session);
        QVERIFY(stored.at(1).mouseKeys != stored.at(0).mouseKeys);
        QVERIFY(stored.at(1).defaultConfig != stored.at(0).defaultConfig);
        QVERIFY(stored.at(2).defaultConfig != stored.at(1).defaultConfig);
        QCOMPARE(mouseDiffersFrom(*m_session, 0), QString());
    }

    /// The watcher on the test's desktop (started with no window in front) feeding a follower
    /// over the session's backend and storage.
    void startFollowing(std::chrono::milliseconds settle, Path path = Path::Page)
    {
        m_desktop.windowManager().setActive(0);
        m_watcher = std::make_unique<X11ForegroundWatcher>(m_desktop.displayName());
        QVERIFY(m_watcher->isAvailable());
        QTRY_VERIFY(m_watcher->current().isEmpty());
        FollowTimeouts timeouts;
        timeouts.settle = settle;
        timeouts.read = SessionFixture::ReadTimeout;
        timeouts.version = SessionFixture::VersionTimeout;
        m_follower = std::make_unique<ApplicationFollower>(&m_session->backend, &m_session->storage,
                                                           timeouts);
        if (path == Path::Page)
            m_follower->setPageStore(&m_session->store);
        m_follower->setDevices({m_session->store.deviceName()});
        m_fronts =
            std::make_unique<QSignalSpy>(m_watcher.get(), &ForegroundWatcher::foregroundChanged);
        connect(m_watcher.get(), &ForegroundWatcher::foregroundChanged, m_follower.get(),
                &ApplicationFollower::foregroundChanged);
    }

    /// Brings `program` to the front and waits until the watcher told the follower.
    void bringToFront(const FocusProgram &program, bool byXdotool = true)
    {
        const qsizetype before = m_fronts->size();
        if (byXdotool)
            QVERIFY(m_desktop.activateWithXdotool(program));
        else
            m_desktop.requestActive(program);
        QTRY_COMPARE_WITH_TIMEOUT(m_fronts->size(), before + 1, 20000);
        QCOMPARE(m_watcher->current().pid, program.process->processId());
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<ForegroundApplication>();
        if (const QString error = m_desktop.start(); !error.isEmpty())
            QSKIP(qPrintable(error));
    }

    void init()
    {
        m_session = std::make_unique<SessionFixture>();
        QVERIFY(m_session->connected());
        prepare();
    }

    void cleanup()
    {
        m_follower.reset();
        m_fronts.reset();
        m_watcher.reset();
        m_session.reset();
    }

    void linkedWindowThenOneWithoutARule_data()
    {
        QTest::addColumn<LinkBy>("by");
        QTest::addColumn<bool>("backToDefault");
        QTest::addColumn<bool>("byXdotool");
        QTest::newRow("by path, back to the on-board one, by xdotool")
            << LinkBy::Path << true << true;
        QTest::newRow("by window class, back to the on-board one, by a pager")
            << LinkBy::WindowClass << true << false;
        QTest::newRow("by name, the last one stays, by xdotool") << LinkBy::Name << false << true;
    }
    void linkedWindowThenOneWithoutARule()
    {
        QFETCH(LinkBy, by);
        QFETCH(bool, backToDefault);
        QFETCH(bool, byXdotool);
        SessionFixture &session = *m_session;
        QVERIFY(session.store.linkApplication(1, linkText(a(), by)).ok());
        QVERIFY(session.store.setFollowDefault(backToDefault ? 0 : -1).ok());
        startFollowing(Short);
        QSignalSpy followed(m_follower.get(), &ApplicationFollower::followed);
        QSignalSpy switched(m_follower.get(), &ApplicationFollower::switched);

        bringToFront(a(), byXdotool);
        QTRY_COMPARE_WITH_TIMEOUT(followed.size(), 1, 20000);
        QCOMPARE(switched.size(), 1);
        QVERIFY(switched.first().at(1).value<OperationResult>().ok());
        QCOMPARE(mouseDiffersFrom(session, 1), QString());

        const qsizetype commands = session.mouse()->receivedCommands().size();
        bringToFront(b(), byXdotool);
        QTRY_COMPARE_WITH_TIMEOUT(followed.size(), 2, 20000);
        QCOMPARE(followed.last().first().value<ForegroundApplication>(), b().application());
        QCOMPARE(mouseDiffersFrom(session, backToDefault ? 0 : 1), QString());
        QCOMPARE(switched.size(), backToDefault ? 2 : 1);
        QCOMPARE(switchWrittenSince(session, commands), backToDefault);
    }

    void flappingFocusWithinTheSettleTime_data()
    {
        QTest::addColumn<bool>("endsOnTheLinked");
        QTest::newRow("A, B, A, B") << false;
        QTest::newRow("A, B, A, B, A") << true;
    }
    void flappingFocusWithinTheSettleTime()
    {
        QFETCH(bool, endsOnTheLinked);
        SessionFixture &session = *m_session;
        QVERIFY(session.store.linkApplication(1, a().name).ok());
        QVERIFY(session.store.setFollowDefault(0).ok());
        startFollowing(Forever);
        QSignalSpy followed(m_follower.get(), &ApplicationFollower::followed);
        QSignalSpy switched(m_follower.get(), &ApplicationFollower::switched);
        const qsizetype frames = session.mouse()->receivedCommands().size();

        // Each change reaches the follower while the front has not settled.
        QList<const FocusProgram *> fronts{&a(), &b(), &a(), &b()};
        if (endsOnTheLinked)
            fronts << &a();
        for (const FocusProgram *front : fronts)
            bringToFront(*front);
        QVERIFY(m_follower->isPending());
        QCOMPARE(session.mouse()->receivedCommands().size(), frames);

        // Once the last front stays: one round for it alone.
        m_follower->setSettleTime(Short);
        QTRY_COMPARE_WITH_TIMEOUT(followed.size(), 1, 20000);
        QCOMPARE(followed.first().first().value<ForegroundApplication>(),
                 fronts.last()->application());
        QCOMPARE(switched.size(), endsOnTheLinked ? 1 : 0);
        QCOMPARE(mouseDiffersFrom(session, endsOnTheLinked ? 1 : 0), QString());
        if (!endsOnTheLinked)
            QCOMPARE(session.mouse()->receivedCommands().size(), frames);
    }

    void busyMouseDefersThenTheLatestFront_data()
    {
        QTest::addColumn<bool>("macroSave");
        QTest::newRow("a macro save") << true;
        QTest::newRow("a firmware update's hold") << false;
    }
    void busyMouseDefersThenTheLatestFront()
    {
        QFETCH(bool, macroSave);
        SimOptions slow;
        slow.answerDelayMs = 20;
        if (macroSave) {
            m_session = std::make_unique<SessionFixture>(SimulatedBackend::Mode::Cable, slow);
            QVERIFY(m_session->connected());
            prepare();
        }
        SessionFixture &session = *m_session;
        QVERIFY(session.store.linkApplication(1, a().name).ok());
        QVERIFY(session.store.linkApplication(2, b().windowClass).ok());
        startFollowing(Short);
        QSignalSpy deferred(m_follower.get(), &ApplicationFollower::deferred);
        QSignalSpy followed(m_follower.get(), &ApplicationFollower::followed);
        const qsizetype frames = session.mouse()->receivedCommands().size();

        Macro m;
        m.name = QStringLiteral("Reload");
        // Long enough a save, at 20 ms an answer, that both fronts settle while it runs even
        // on a loaded machine: some thirty frames.
        for (int i = 0; i < 160; ++i)
            m.actions << MacroAction::key(QStringLiteral("KeyR"), i % 2 == 0);
        std::optional<QCoro::Task<OperationResult>> saving;
        if (macroSave)
            saving.emplace(session.store.saveMacros(0, {m})); // runs until its first answer
        else
            session.store.holdForUpdate(true);
        QVERIFY(session.store.isBusy());

        // The pager's message: no process to wait for while the save's answers come in.
        bringToFront(a(), false);
        QTRY_COMPARE_WITH_TIMEOUT(deferred.size(), 1, 20000);
        bringToFront(b(), false);
        QTRY_COMPARE_WITH_TIMEOUT(deferred.size(), 2, 20000);
        QVERIFY(session.store.isBusy());
        QCOMPARE(followed.size(), 0);
        // No switch's settings write (the save writes its macros and the table).
        const QList<int> during = session.mouse()->receivedCommands().mid(frames);
        QVERIFY(!during.contains(15));
        QVERIFY(macroSave || during.isEmpty());

        if (macroSave)
            QVERIFY(QCoro::waitFor(*saving).ok());
        else
            session.store.holdForUpdate(false);
        QTRY_COMPARE_WITH_TIMEOUT(followed.size(), 1, 20000);
        QCOMPARE(followed.first().first().value<ForegroundApplication>(), b().application());
        QCOMPARE(mouseDiffersFrom(session, 2), QString());
        if (macroSave) {
            // The macro memory went out whole before the switch's writes.
            const QList<int> commands = session.mouse()->receivedCommands().mid(frames);
            QVERIFY(commands.lastIndexOf(16) >= 0);
            QVERIFY(commands.lastIndexOf(16) < commands.indexOf(15));
            QCOMPARE(session.mouse()->macroWritesCommitted(), 1);
        }
    }

    void ruleGoesWithItsConfiguration()
    {
        // On-board 0 is the default; "Work" is in use; A is linked to "Game" (1), B to "Work".
        SessionFixture &session = *m_session;
        QVERIFY(session.store.linkApplication(1, a().name).ok());
        QVERIFY(session.store.setFollowDefault(0).ok());
        auto toWork = session.store.switchProfile(2);
        QVERIFY(QCoro::waitFor(toWork).ok());
        QVERIFY(session.store.deleteProfile(1).ok());
        QVERIFY(storedProfiles(session).at(1).name == QStringLiteral("Work"));
        startFollowing(Short);
        QSignalSpy followed(m_follower.get(), &ApplicationFollower::followed);

        // Not "Work", which took the deleted one's place: the default.
        bringToFront(a());
        QTRY_COMPARE_WITH_TIMEOUT(followed.size(), 1, 20000);
        QCOMPARE(mouseDiffersFrom(session, 0), QString());
    }

    void ruleAddedByTheTool_data()
    {
        QTest::addColumn<Path>("path");
        QTest::newRow("through the page's store") << Path::Page;
        QTest::newRow("in a session of its own") << Path::OwnSession;
    }
    void ruleAddedByTheTool()
    {
        QFETCH(Path, path);
        SessionFixture &session = *m_session;
        startFollowing(Short, path);
        QSignalSpy followed(m_follower.get(), &ApplicationFollower::followed);

        // The tool over a simulated mouse of its own, with the window's store file.
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString folder = QFileInfo(session.storage.filePath()).absolutePath();
        env.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/data"));
        tool.setProcessEnvironment(env);
        tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tool.start(QStringLiteral(ZT460RXCTL_PATH),
                   {QStringLiteral("rule-add"), a().windowClass, QStringLiteral("2"),
                    QStringLiteral("--simulate"), QStringLiteral("--storage"), folder});
        QVERIFY(tool.waitForFinished(120000));
        QCOMPARE(tool.exitCode(), 0);
        // The window shows the rule before the user brings the application up.
        QTRY_COMPARE_WITH_TIMEOUT(session.store.profile()->profiles().at(2).applications.size(), 1,
                                  20000);

        bringToFront(a());
        QTRY_COMPARE_WITH_TIMEOUT(followed.size(), 1, 20000);
        QCOMPARE(mouseDiffersFrom(session, 2), QString());
    }
};

QTEST_GUILESS_MAIN(TestFollowUnderX11)
#include "test_follow_under_x11.moc"
