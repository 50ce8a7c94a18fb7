// SPDX-License-Identifier: GPL-3.0-or-later
// The follower against the simulated mouse: the front's configuration reaches the mouse (its
// button table checked), through the device page's store or a session of its own; focus that
// goes back and forth within the settle time writes nothing; a busy store defers the switch,
// after which the latest front is followed.
#include "sim/simulated_mouse.h"
#include "state/application_follower.h"
#include "tests/support/session_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <qcoro/qcorotask.h>

using namespace zt;
using zt::test::SessionFixture;

// Feeds ApplicationFollower a series of front applications and checks what came of them in its
// signals, in the stored profiles and in the simulated mouse's memory and command log. For each
// test, init makes a connected fixture, prepare fills in the configurations and links, and
// follower() then builds the follower over the same backend and storage. The follower works
// asynchronously, so the tests wait for a signal or a state with the QTRY macros before reading
// the mouse or the storage. The registration below lets a front application travel through test
// data and recorded signals as a QVariant.
Q_DECLARE_METATYPE(zt::ForegroundApplication)

namespace {

/// Slot 4 of the configuration "Game": mute instead of the factory action.
const QByteArray GameSlot4 = QByteArray::fromHex("30e20000");

// Gives an application the name that the links in prepare refer to. The process id is made up, so
// that the front counts as another program's window; nothingFollowed puts the test's own id there
// instead.
ForegroundApplication app(const QString &name)
{
    return {QStringLiteral("/usr/bin/") + name, name, {}, {}, 4242};
}

/// The on-board configuration (in use, the default one), "Game" (1, linked to "game", slot 4
/// muted) and "Work" (2, linked to "editor").
void prepare(SessionFixture &session, bool withDefault = true)
{
    StateStore &store = session.store;
    QVERIFY(store.createProfile(QStringLiteral("Game")).ok());
    QVERIFY(store.createProfile(QStringLiteral("Work")).ok());
    // The button change goes to the selected configuration, so "Game" is selected first and the
    // on-board one is selected again afterwards. The bytes 48, 226, 0, 0 are 30 e2 00 00 in
    // hexadecimal, the same as GameSlot4.
    store.setProfileIndex(1);
    QVERIFY(QCoro::waitFor(store.changeButton(4, QStringLiteral("mute"), {48, 226, 0, 0})).ok());
    store.setProfileIndex(0);
    QVERIFY(store.linkApplication(1, QStringLiteral("game")).ok());
    QVERIFY(store.linkApplication(2, QStringLiteral("editor")).ok());
    // Position 0 makes the on-board configuration the one for applications without a link; -1 sets
    // no such default.
    QVERIFY(store.setFollowDefault(withDefault ? 0 : -1).ok());
}

/// The configuration in use as stored (a session of the follower's own writes beside the
/// fixture's store).
int activeOf(SessionFixture &session)
{
    // A new ProfileStore reads the storage afresh, where the fixture's own store could still hold
    // the earlier state. After prepare, 0 is the on-board configuration, 1 is "Game" and 2 is
    // "Work".
    ProfileStore stored(&session.storage);
    stored.initProfiles(session.store.deviceName());
    return ProfileStore::activePosition(stored.profiles());
}

/// Whether the mouse took a table or settings write since the connection.
bool switchWritten(const SessionFixture &session)
{
    // Command 9 is the table write and 15 the settings write. Tests that expect no switch call
    // this after prepare, so the button change made there must send neither.
    const QList<int> commands = session.commandsSinceConnection();
    return commands.contains(9) || commands.contains(15);
}

// The two routes a switch can take to the mouse: the store of an open device page, or a session
// the follower opens for itself.
enum class Path
{
    Page,
    OwnSession
};

} // namespace

// Stands after the unnamed namespace because the macro specializes a Qt template and has to be
// used at global scope.
Q_DECLARE_METATYPE(Path)

class TestApplicationFollower : public QObject
{
    Q_OBJECT

    std::unique_ptr<SessionFixture> m_session;
    // Declared after the session so that it is destroyed first: it keeps pointers to the session's
    // backend and storage.
    std::unique_ptr<ApplicationFollower> m_follower;

    /// A follower over the session's backend and storage, through its store or its own session.
    ApplicationFollower &follower(Path path = Path::Page)
    {
        FollowTimeouts timeouts;
        // Short enough not to slow the tests, but it still takes a pass of the event loop to
        // elapse, which focusWithinTheSettleTime relies on.
        timeouts.settle = std::chrono::milliseconds(1);
        timeouts.read = SessionFixture::ReadTimeout;
        timeouts.version = SessionFixture::VersionTimeout;
        m_follower = std::make_unique<ApplicationFollower>(&m_session->backend, &m_session->storage,
                                                           timeouts);
        if (path == Path::Page)
            m_follower->setPageStore(&m_session->store);
        // The same device name under which prepare stored the profiles; with another one the
        // follower would not find the links.
        m_follower->setDevices({m_session->store.deviceName()});
        return *m_follower;
    }

private slots:
    void init()
    {
        m_session = std::make_unique<SessionFixture>();
        QVERIFY(m_session->connected());
    }
    void cleanup()
    {
        // The follower goes before the backend, storage and store it points to.
        m_follower.reset();
        m_session.reset();
    }

    void linkedApplicationThenBackToTheDefault_data()
    {
        QTest::addColumn<Path>("path");
        QTest::newRow("through the page's store") << Path::Page;
        QTest::newRow("in a session of its own") << Path::OwnSession;
    }
    void linkedApplicationThenBackToTheDefault()
    {
        QFETCH(Path, path);
        SessionFixture &session = *m_session;
        prepare(session);
        ApplicationFollower &f = follower(path);
        QSignalSpy switched(&f, &ApplicationFollower::switched);
        QSignalSpy inUse(&f, &ApplicationFollower::profileInUseChanged);
        QCOMPARE(f.profileInUse(), QStringLiteral("onboardConfig"));

        f.foregroundChanged(app(QStringLiteral("game")));
        QTRY_COMPARE(switched.count(), 1);
        QVERIFY(switched.at(0).at(1).value<OperationResult>().ok());
        // A slot takes four bytes, so slot 4 starts at byte 4 * 4 = 16 of the table.
        QCOMPARE(session.mouse()->buttonTable().mid(16, 4), GameSlot4);
        QTRY_COMPARE(activeOf(session), 1);
        QCOMPARE(f.profileInUse(), QStringLiteral("Game"));
        // Only a lower bound: how often the name is announced during one switch is left open.
        QVERIFY(inUse.count() >= 1);

        f.foregroundChanged(app(QStringLiteral("browser"))); // no link: the default
        QTRY_COMPARE(switched.count(), 2);
        // Only "Game" changes a button, so going back to the on-board configuration must restore
        // the whole factory table, slot 4 included.
        QCOMPARE(session.mouse()->buttonTable(), SimulatedMouse::factoryButtonTable());
        QTRY_COMPARE(activeOf(session), 0);
        // Confirmed by the mouse: nothing is left marked for the next opening.
        ProfileStore stored(&session.storage);
        stored.initProfiles(session.store.deviceName());
        for (const Profile &p : stored.profiles())
            QVERIFY(p.notInMouse.isEmpty());
    }

    void withoutDefaultTheLastOneStays()
    {
        SessionFixture &session = *m_session;
        prepare(session, false);
        ApplicationFollower &f = follower();
        QSignalSpy switched(&f, &ApplicationFollower::switched);
        QSignalSpy followed(&f, &ApplicationFollower::followed);
        f.foregroundChanged(app(QStringLiteral("game")));
        // Waiting here lets the settle time pass, so the next front is handled on its own instead
        // of replacing this one.
        QTRY_COMPARE(followed.count(), 1);
        f.foregroundChanged(app(QStringLiteral("browser")));
        QTRY_COMPARE(followed.count(), 2);
        // The second front was dealt with, as followed shows, but with neither a link nor a
        // default there is nothing to switch to. The count of switched stays at 1 and "Game"
        // remains in the mouse.
        QCOMPARE(switched.count(), 1);
        QCOMPARE(activeOf(session), 1);
        QCOMPARE(session.mouse()->buttonTable().mid(16, 4), GameSlot4);
    }

    void focusWithinTheSettleTime_data()
    {
        QTest::addColumn<QStringList>("fronts");
        QTest::addColumn<int>("switches");
        QTest::addColumn<int>("active");
        // The last front has no link and leads to the default, position 0, which is already in
        // use; so there is no switch and no write.
        QTest::newRow("game and back")
            << QStringList{"game", "browser", "game", "browser"} << 0 << 0;
        // Only the last front counts: "Work", linked to the editor, is passed over and a single
        // switch leads to position 1.
        QTest::newRow("ends on the game")
            << QStringList{"game", "editor", "browser", "game"} << 1 << 1;
    }
    void focusWithinTheSettleTime()
    {
        QFETCH(QStringList, fronts);
        QFETCH(int, switches);
        QFETCH(int, active);
        SessionFixture &session = *m_session;
        prepare(session);
        ApplicationFollower &f = follower();
        QSignalSpy switched(&f, &ApplicationFollower::switched);
        QSignalSpy followed(&f, &ApplicationFollower::followed);
        // Given from one event-loop pass: the settle time cannot have passed between them.
        for (const QString &name : fronts)
            f.foregroundChanged(app(name));
        QTRY_COMPARE(followed.count(), 1);
        QCOMPARE(followed.at(0).at(0).value<ForegroundApplication>().name, fronts.last());
        QCOMPARE(switched.count(), switches);
        QCOMPARE(activeOf(session), active);
        QCOMPARE(switchWritten(session), switches > 0);
    }

    void updateHoldDefersThenTheLatestFrontIsFollowed()
    {
        SessionFixture &session = *m_session;
        prepare(session);
        ApplicationFollower &f = follower();
        QSignalSpy switched(&f, &ApplicationFollower::switched);
        QSignalSpy deferred(&f, &ApplicationFollower::deferred);
        session.store.holdForUpdate(true);
        f.foregroundChanged(app(QStringLiteral("game")));
        QTRY_COMPARE(deferred.count(), 1);
        // A front arriving during the hold replaces the waiting one and is deferred in turn, so
        // the count rises to 2 while nothing is written.
        f.foregroundChanged(app(QStringLiteral("editor")));
        QTRY_COMPARE(deferred.count(), 2);
        QVERIFY(f.isPending());
        QVERIFY(!switchWritten(session));

        // Lifting the hold is enough to resume, with no new front given. The one switch goes to
        // position 2, "Work", and not to the "Game" asked for first.
        session.store.holdForUpdate(false);
        QTRY_COMPARE(switched.count(), 1);
        QCOMPARE(activeOf(session), 2);
        QVERIFY(!f.isPending());
    }

    void macroSaveDefersTheSwitch()
    {
        SimOptions slow;
        // Slow answers keep the save running well past the settle time of 1 ms, so the switch
        // meets a busy store.
        slow.answerDelayMs = 20;
        m_session = std::make_unique<SessionFixture>(SimulatedBackend::Mode::Cable, slow);
        SessionFixture &session = *m_session;
        prepare(session);
        ApplicationFollower &f = follower();
        QSignalSpy switched(&f, &ApplicationFollower::switched);
        QSignalSpy deferred(&f, &ApplicationFollower::deferred);
        // Remembers how many commands prepare has already caused, so that the order is checked on
        // later ones only.
        const qsizetype before = session.mouse()->receivedCommands().size();

        Macro m;
        m.name = QStringLiteral("Reload");
        m.actions = {MacroAction::key(QStringLiteral("KeyR"), true),
                     MacroAction::key(QStringLiteral("KeyR"), false)};
        // The task is kept in a variable because the save is still under way; it is waited for
        // below, once the deferral has been seen.
        auto saving = session.store.saveMacros(0, {m}); // runs until its first answer
        QVERIFY(session.store.isBusy());
        f.foregroundChanged(app(QStringLiteral("game")));
        QTRY_COMPARE(deferred.count(), 1);
        QVERIFY(QCoro::waitFor(saving).ok());
        QTRY_COMPARE(switched.count(), 1);
        QVERIFY(switched.at(0).at(1).value<OperationResult>().ok());

        // The macro memory went out whole before the switch's settings write.
        const QList<int> commands = session.mouse()->receivedCommands().mid(before);
        QVERIFY(commands.contains(16));
        // The last macro write (16) must come before the first settings write (15). Were 15
        // missing, indexOf would give -1 and the comparison would fail too, so this also proves
        // that the settings were written.
        QVERIFY(commands.lastIndexOf(16) < commands.indexOf(15));
        QCOMPARE(session.mouse()->macroWritesCommitted(), 1);
        QCOMPARE(activeOf(session), 1);
        QCOMPARE(session.store.macro()->macroList().size(), 1);
    }

    void pageGoingDuringTheSwitchLeavesTheFollowerFollowing()
    {
        SimOptions slow;
        slow.answerDelayMs = 20;
        m_session = std::make_unique<SessionFixture>(SimulatedBackend::Mode::Cable, slow);
        SessionFixture &session = *m_session;
        prepare(session);
        // A second store over the same link and storage plays the page, so it can be destroyed in
        // mid-switch while the fixture lives on.
        auto page = std::make_unique<StateStore>(&session.link, &session.storage, &session.language,
                                                 AssetStore(), SessionFixture::VersionTimeout);
        QVERIFY(QCoro::waitFor(page->connectMouse()));
        // Built without the fixture's store, since the page's store is set on the next line.
        ApplicationFollower &f = follower(Path::OwnSession);
        f.setPageStore(page.get());
        QSignalSpy followed(&f, &ApplicationFollower::followed);
        f.foregroundChanged(app(QStringLiteral("game")));
        QTRY_VERIFY(page->isBusy()); // the switch is on its way
        page.reset();
        // The front must still be reported as dealt with after its store has gone; otherwise the
        // follower would stay stuck on the broken switch.
        QTRY_COMPARE(followed.count(), 1);
        // Still following: the next front reaches the mouse through a session of its own.
        QSignalSpy switched(&f, &ApplicationFollower::switched);
        f.foregroundChanged(app(QStringLiteral("editor")));
        QTRY_COMPARE(switched.count(), 1);
        QCOMPARE(activeOf(session), 2);
    }

    void nothingFollowed_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<ForegroundApplication>("front");
        QTest::newRow("disabled") << false << app(QStringLiteral("game"));
        // The name is linked to "Game", so only the process id can be the reason for not following
        // it.
        ForegroundApplication own = app(QStringLiteral("game"));
        own.pid = QCoreApplication::applicationPid();
        QTest::newRow("this program's own window") << true << own;
        QTest::newRow("no window in front") << true << ForegroundApplication();
    }
    void nothingFollowed()
    {
        QFETCH(bool, enabled);
        QFETCH(ForegroundApplication, front);
        prepare(*m_session);
        ApplicationFollower &f = follower();
        f.setEnabled(enabled);
        f.foregroundChanged(front);
        // Checked before the event loop runs again: such a front must be turned away at once, not
        // merely dropped after the settle time.
        QVERIFY(!f.isPending());
        QCOMPARE(activeOf(*m_session), 0);
    }

    void enabledIsSharedAndFollowsTheFrontWhenSwitchedOn()
    {
        SessionFixture &session = *m_session;
        prepare(session);
        ApplicationFollower &f = follower();
        QVERIFY(f.isEnabled());
        // Another window program of the user, with a store object of its own over the file.
        Storage elsewhere(session.storage.filePath());
        ApplicationFollower other(&session.backend, &elsewhere);
        QSignalSpy otherChanged(&other, &ApplicationFollower::enabledChanged);
        f.setEnabled(false);
        QCOMPARE(session.storage.getItem(ApplicationFollower::ENABLED_KEY),
                 QStringLiteral("false"));
        QTRY_COMPARE(otherChanged.count(), 1);
        QVERIFY(!other.isEnabled());

        QSignalSpy switched(&f, &ApplicationFollower::switched);
        f.foregroundChanged(app(QStringLiteral("game")));
        QVERIFY(!f.isPending());
        // The front given while following was off has been remembered: switching on acts on it
        // without another foregroundChanged.
        f.setEnabled(true);
        QTRY_COMPARE(switched.count(), 1);
        QCOMPARE(activeOf(session), 1);
        QTRY_VERIFY(other.isEnabled());
    }

    void noMouseChangesNothing_data()
    {
        QTest::addColumn<bool>("receiverWithMouseOff");
        QTest::newRow("unplugged") << false;
        QTest::newRow("the receiver's mouse is off") << true;
    }
    void noMouseChangesNothing()
    {
        QFETCH(bool, receiverWithMouseOff);
        if (receiverWithMouseOff) {
            SimOptions off;
            off.mouseOff = true;
            m_session = std::make_unique<SessionFixture>(SimulatedBackend::Mode::Receiver, off);
        }
        SessionFixture &session = *m_session;
        prepare(session);
        const QString key = ProfileStore::storageKeyPrefix() + session.store.deviceName();
        // Taken after prepare, as the state to compare with later. Being optional, it also tells a
        // missing key from an empty text.
        const std::optional<QString> stored = session.stored(key);
        ApplicationFollower &f = follower(Path::OwnSession);
        // Unplugged only now, because prepare changes a button and needs the mouse for it.
        if (!receiverWithMouseOff)
            session.backend.unplug(session.mouse());
        QSignalSpy switched(&f, &ApplicationFollower::switched);
        QSignalSpy followed(&f, &ApplicationFollower::followed);
        f.foregroundChanged(app(QStringLiteral("game")));
        // Without a mouse the front still counts as dealt with, which gives the test a definite
        // moment at which to check that nothing changed.
        QTRY_COMPARE(followed.count(), 1);
        QCOMPARE(switched.count(), 0);
        // Not even marked in use: the mouse keeps what it holds, and so does the store.
        QCOMPARE(session.stored(key), stored);
        QVERIFY(!switchWritten(session));
    }
};

QTEST_GUILESS_MAIN(TestApplicationFollower)
#include "test_application_follower.moc"
