// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration operations of the state store against the simulated mouse: create, rename,
// delete, switch, export and import, with the list's rules; only switching writes to the mouse.
#include "tests/support/session_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <qcoro/qcorotask.h>

using namespace zt;
using zt::test::SessionFixture;
namespace {

/// "done", or the rule a refusal broke.
QString ruleOf(const OperationResult &result)
{
    // One text for both outcomes lets a data table hold successes and refusals in the same column.
    return result.ok() ? QStringLiteral("done") : result.rule;
}

/// A session whose list holds the on-board configuration (in use) and `names` after it.
void fill(SessionFixture &session, const QStringList &names)
{
    // The first name lands at position 1, behind the on-board configuration. By default a failed
    // QVERIFY returns from this helper alone, so the test would go on with a shorter list.
    for (const QString &name : names)
        QVERIFY(session.store.createProfile(name).ok());
}

// The star marks the configuration in use, so one comparison covers names, order and which one is
// active, for example onboardConfig, A, B* after a switch to 2.
QStringList namesOf(const SessionFixture &session)
{
    QStringList out;
    for (const auto &p : session.store.profile()->profiles())
        out << p.name + (p.active ? QStringLiteral("*") : QString());
    return out;
}

} // namespace

// Two positions matter throughout: the configuration being edited, which setProfileIndex()
// chooses, and the one in use, which switchProfile() changes along with it. Position 0 is the
// on-board configuration and is the one in use in a new session. Edits to a configuration that is
// not in use stay in the store until a switch sends them.
class TestStateStoreProfiles : public QObject
{
    Q_OBJECT
private slots:
    void createCopiesTheConfigurationBeingEdited()
    {
        SessionFixture session;
        fill(session, {"Game"});
        // Selects Game for editing; the on-board configuration stays in use, as the star in the
        // list below shows. The copy must therefore follow the edited one and not the active one.
        session.store.setProfileIndex(1);
        DeviceSettings settings = *session.store.mouseConfigInfo();
        settings.dpi1_value = 1600;
        QCoro::waitFor(session.store.applyMouseConfig(settings));
        // Taken after the edit, so a command sent by createProfile() itself would make the last
        // comparison fail.
        const QList<int> commands = session.mouse()->receivedCommands();

        const OperationResult created = session.store.createProfile(QStringLiteral("Work"));
        QVERIFY(created.ok());
        // A new configuration goes to the end: with two in the list its position is 2.
        QCOMPARE(created.position, 2);
        const Profile &work = session.store.profile()->profiles().at(2);
        QCOMPARE(work.defaultConfig, settings);
        QVERIFY(!work.active);
        QCOMPARE(namesOf(session), (QStringList{"onboardConfig*", "Game", "Work"}));
        QCOMPARE(session.mouse()->receivedCommands(), commands);
    }

    void createRefused_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("key");
        // Five created ones and the on-board one make six. The name is empty, which would break
        // the name rule too, so the row also shows that the limit is checked first.
        QTest::newRow("six exist, whatever the name") << 5 << ""
                                                      << "maxLimit"
                                                      << "maxLimit";
        QTest::newRow("blank") << 0 << "   "
                               << "name"
                               << "lengthNotAllowEmpty";
        QTest::newRow("21 characters") << 0 << QString(21, QLatin1Char('n')) << "name"
                                       << "lengthLimit";
        // The slash is refused here, while renameProfile() accepts the same name.
        QTest::newRow("special character") << 0 << "a/b"
                                           << "name" << QStringLiteral("nameNoSpecial");
        QTest::newRow("taken") << 1 << "P1"
                               << "name"
                               << "haveSameName";
    }
    void createRefused()
    {
        QFETCH(int, existing);
        QFETCH(QString, name);
        QFETCH(QString, rule);
        QFETCH(QString, key);
        SessionFixture session;
        for (int i = 1; i <= existing; ++i)
            fill(session, {QStringLiteral("P%1").arg(i)});
        // The on-board configuration takes one of the six places, so there is room while fewer
        // than five were created: true for 0 and 1, false for 5.
        QCOMPARE(session.store.canAddProfile(), existing < 5);
        const OperationResult created = session.store.createProfile(name);
        QCOMPARE(ruleOf(created), rule);
        QCOMPARE(created.messageKey, key);
        QCOMPARE(session.store.profile()->profiles().size(), existing + 1);
    }

    // Renaming is looser than creating: special characters and blanks pass. Length and duplicates
    // are still refused, the duplicate with another message key than createProfile() gives.
    void rename_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("key");
        QTest::newRow("special characters allowed") << 1 << "a/b"
                                                    << "done"
                                                    << "";
        QTest::newRow("blank allowed") << 1 << "   "
                                       << "done"
                                       << "";
        // The duplicate check must leave out the renamed position itself, or confirming an
        // unchanged name would fail.
        QTest::newRow("own name kept") << 1 << "Game"
                                       << "done"
                                       << "";
        QTest::newRow("another's name") << 1 << "Work"
                                        << "name"
                                        << "isHave";
        QTest::newRow("too long") << 1 << QString(21, QLatin1Char('n')) << QStringLiteral("name")
                                  << "lengthLimit";
        QTest::newRow("on-board configuration") << 0 << "Mine"
                                                << "onBoard"
                                                << "";
        // The list has three entries, positions 0 to 2, so 3 is the first one outside.
        QTest::newRow("outside the list") << 3 << "Mine"
                                          << "noSuchPosition"
                                          << "";
    }
    void rename()
    {
        QFETCH(int, position);
        QFETCH(QString, name);
        QFETCH(QString, rule);
        QFETCH(QString, key);
        SessionFixture session;
        fill(session, {"Game", "Work"});
        const OperationResult renamed = session.store.renameProfile(position, name);
        QCOMPARE(ruleOf(renamed), rule);
        QCOMPARE(renamed.messageKey, key);
        // A rename that went through is checked at its own position; a refused one must leave the
        // whole list as it was.
        if (renamed.ok())
            QCOMPARE(session.store.profile()->profiles().at(position).name, name);
        else
            QCOMPARE(namesOf(session), (QStringList{"onboardConfig*", "Game", "Work"}));
    }

    void deleteKeepsTheEditedConfiguration_data()
    {
        QTest::addColumn<int>("editing");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("editingAfter");
        // Deleting position 1 moves C from 3 to 2, and the edited index has to move with it. Left
        // at 3 it would point past the three that remain.
        QTest::newRow("one before it") << 3 << 1 << 2;
        QTest::newRow("one after it") << 1 << 2 << 1;
        // The edited configuration is gone, so editing falls back to the one in use, here the
        // on-board one at 0.
        QTest::newRow("itself: the one in use takes the edits") << 2 << 2 << 0;
    }
    void deleteKeepsTheEditedConfiguration()
    {
        QFETCH(int, editing);
        QFETCH(int, position);
        QFETCH(int, editingAfter);
        SessionFixture session;
        fill(session, {"A", "B", "C"});
        session.store.setProfileIndex(editing);
        // The name is read before the deletion, because the positions behind the deleted one
        // shift.
        const QString edited = session.store.profile()->profiles().at(editing).name;
        QVERIFY(session.store.deleteProfile(position).ok());
        QCOMPARE(session.store.profile()->profiles().size(), 3);
        QCOMPARE(session.store.profileIndex(), editingAfter);
        if (editing != position)
            QCOMPARE(session.store.profile()->profiles().at(editingAfter).name, edited);
    }

    void deleteRefused()
    {
        SessionFixture session;
        fill(session, {"A", "B"});
        // With B in use the on-board configuration is inactive, so its refusal below comes from
        // the rule for position 0 and not from the one for the configuration in use.
        QVERIFY(QCoro::waitFor(session.store.switchProfile(2)).ok());
        const OperationResult inUse = session.store.deleteProfile(2);
        QCOMPARE(ruleOf(inUse), QStringLiteral("inUse"));
        QCOMPARE(inUse.messageKey, QStringLiteral("noAllowDel"));
        QCOMPARE(ruleOf(session.store.deleteProfile(0)), QStringLiteral("onBoard"));
        QCOMPARE(ruleOf(session.store.deleteProfile(3)), QStringLiteral("noSuchPosition"));
        QCOMPARE(namesOf(session), (QStringList{"onboardConfig", "A", "B*"}));
    }

    void switchWritesTheConfigurationToTheMouse()
    {
        SessionFixture session;
        fill(session, {"Game"});
        session.store.setProfileIndex(1);
        DeviceSettings settings = *session.store.mouseConfigInfo();
        settings.dpi1_value = 1200;
        QCoro::waitFor(session.store.applyMouseConfig(settings));
        QVERIFY(QCoro::waitFor(session.store.changeButton(2, "Ctrl + C", {16, 1, 6, 0})));
        // Configuration 1 is not in use: its edits stayed in the store.
        QCOMPARE(session.mouse()->settingsMemory(), SimulatedMouse::factorySettings());
        // The number of commands so far serves as an offset: mid(sent) below yields what the
        // switch itself sent.
        const qsizetype sent = session.mouse()->receivedCommands().size();

        const OperationResult switched = QCoro::waitFor(session.store.switchProfile(1));
        QVERIFY(switched.ok());
        // The button table goes first and the settings second.
        QCOMPARE(session.mouse()->receivedCommands().mid(sent), (QList<int>{9, 15}));
        // A slot takes four bytes, so slot 2 starts at 8, and 16, 1, 6, 0 reads 10 01 06 00 in
        // hex.
        QCOMPARE(session.mouse()->buttonTable().mid(8, 4), QByteArray::fromHex("10010600"));
        // 1200 is 04b0 in hex and is held low byte first.
        QCOMPARE(session.mouse()->settingsMemory().mid(5, 2), QByteArray::fromHex("b004"));
        QCOMPARE(session.store.profileIndex(), 1);
        QCOMPARE(*session.store.mouseConfigInfo(), settings);
        QCOMPARE(namesOf(session), (QStringList{"onboardConfig", "Game*"}));

        // The configuration in use again: nothing to write.
        QCOMPARE(ruleOf(session.store.checkSwitchProfile(1)), QStringLiteral("alreadyActive"));
        // The switch applies the same rule as the check on its own, and the count below stays at
        // the two commands of the first switch.
        QCOMPARE(ruleOf(QCoro::waitFor(session.store.switchProfile(1))),
                 QStringLiteral("alreadyActive"));
        QCOMPARE(session.mouse()->receivedCommands().size(), sent + 2);
    }

    void exportAndImportBack()
    {
        SessionFixture session;
        fill(session, {"Game"});
        // The stored name is the message key onboardConfig; the file name is built from its
        // display text.
        QCOMPARE(session.store.exportFileName(0), QStringLiteral("Onboard configuration.json"));
        QCOMPARE(session.store.exportFileName(1), QStringLiteral("Game.json"));
        const QByteArray file = session.store.exportProfile(1);
        const QJsonObject object = QJsonDocument::fromJson(file).object();
        QCOMPARE(object[QStringLiteral("deviceModel")].toString(), session.store.deviceName());

        QString name;
        const OperationResult imported = session.store.importProfile(file, &name);
        QVERIFY(imported.ok());
        QCOMPARE(imported.position, 2);
        // Creating a configuration with a taken name is refused, but an import gets a number
        // appended instead, since the name comes from the file.
        QCOMPARE(name, QStringLiteral("Game(1)"));
        // The text breaks off after the colon, so parsing fails before there is a configuration to
        // add.
        const OperationResult refused = session.store.importProfile("{\"deviceModel\": ", &name);
        QCOMPARE(ruleOf(refused), QStringLiteral("failTypeError"));
        QCOMPARE(refused.messageKey, QStringLiteral("failTypeError"));
        QVERIFY2(refused.detail.startsWith(QLatin1String("not valid JSON")),
                 qPrintable(refused.detail));
        QCOMPARE(namesOf(session), (QStringList{"onboardConfig*", "Game", "Game(1)"}));
    }

    void earlierOnboardNamesBecomeTheMessageKey()
    {
        SessionFixture session;
        fill(session, {"Game"});
        // Position 1 is used because the on-board configuration at 0 cannot be renamed.
        QVERIFY(session.store.renameProfile(1, QStringLiteral("板载配置")).ok());
        QVERIFY(session.store.normalizeOnboardNames());
        // The list now holds this name twice, at 0 and at 1: normalizing does not apply the
        // duplicate rule of a rename.
        QCOMPARE(session.store.profile()->profiles().at(1).name, QStringLiteral("onboardConfig"));
        QCOMPARE(session.store.profileDisplayName(1), QStringLiteral("Onboard configuration"));
        // The result says whether a name was changed, so a second run over the same list yields
        // false.
        QVERIFY(!session.store.normalizeOnboardNames());
    }
};

// The coroutines are waited for in an event loop, which needs the application object this main
// creates; no GUI is involved.
QTEST_GUILESS_MAIN(TestStateStoreProfiles)
#include "test_state_store_profiles.moc"
