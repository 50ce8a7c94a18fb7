// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/profile_store.h"
#include "storage/storage.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zt;

/// Applications linked to configurations: how a rule matches the application in front, and how
/// the links live in the stored list.
class TestLinkedApplications : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The store works on a raw pointer to this storage, so the storage is declared first: members
    // are destroyed in reverse order, and the store must go before it.
    std::unique_ptr<Storage> m_storage;
    std::unique_ptr<ProfileStore> m_store;

    /// The on-board configuration and "A", "B", "C".
    void makeFour()
    {
        // The built-in list has one entry, at position 0, so the three copies made below land at
        // positions 1, 2 and 3, the numbers the tests use.
        m_store->initProfiles(QStringLiteral("X"));
        // A QVERIFY that fails in a helper returns from the helper only; the calling test goes on,
        // already marked as failed.
        for (const char *name : {"A", "B", "C"})
            QVERIFY(m_store->createProfile(QString::fromLatin1(name), 0).ok());
    }
    QStringList linksOf(int position) const
    {
        // Reads the list this store holds in memory, in stored order. The position must exist,
        // because at() asserts on one outside the list.
        QStringList out;
        for (const auto &a : m_store->profiles().at(position).applications)
            out << a.application;
        return out;
    }

private slots:
    void init()
    {
        m_storage = std::make_unique<Storage>(m_dir.filePath("s.json"));
        // The list is not loaded yet: a test that needs configurations has to call makeFour(),
        // which runs initProfiles().
        m_store = std::make_unique<ProfileStore>(m_storage.get());
    }
    void cleanup()
    {
        // The store goes first, since it still holds the pointer to the storage.
        m_store.reset();
        m_storage.reset();
        // The directory lives as long as the test object and the file name is reused, so a file
        // left behind would hand its links to the next test.
        QFile::remove(m_dir.filePath("s.json"));
    }

    void matches_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("matches");
        QTest::newRow("path") << "/opt/game/bin/game"
                              << "/opt/game/bin/game"
                              << "game"
                              << "" << true;
        // A rule that is a path is compared as a whole. The equal file name and the equal name
        // "game" must not make up for the different directory.
        QTest::newRow("other path, same file name") << "/opt/game/bin/game"
                                                    << "/usr/bin/game"
                                                    << "game"
                                                    << "" << false;
        // A rule without a slash is compared with the last part of the path, ignoring case:
        // "/opt/x/game" gives "game". The name and class are empty, so only the path can match.
        QTest::newRow("name against the file name") << "Game"
                                                    << "/opt/x/game"
                                                    << ""
                                                    << "" << true;
        // Case and the ".exe" ending are both dropped, so "GAME.EXE" counts as "game" even with no
        // path known.
        QTest::newRow("name against .exe") << "game"
                                           << ""
                                           << "GAME.EXE"
                                           << "" << true;
        // The ending is dropped from the rule as well, not just from the application's name.
        QTest::newRow("rule with .exe") << "game.exe"
                                        << "/usr/bin/game"
                                        << ""
                                        << "" << true;
        // Neither the file name nor the name is "steam"; the window class alone is enough.
        QTest::newRow("name against the class") << "steam"
                                                << "/usr/bin/x"
                                                << "x"
                                                << "Steam" << true;
        // "gamer" begins with "game", but names must be equal as a whole; a shared beginning is no
        // match.
        QTest::newRow("another name") << "gamer"
                                      << "/usr/bin/game"
                                      << "game"
                                      << "Game" << false;
        QTest::newRow("nothing in front") << "game"
                                          << ""
                                          << ""
                                          << "" << false;
    }
    void matches()
    {
        QFETCH(QString, rule);
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, windowClass);
        QFETCH(bool, matches);
        // The rows vary the first three members only; the last two stay empty and 0.
        const ForegroundApplication front{path, name, windowClass, {}, 0};
        const LinkedApplication linked{rule, {}};
        QCOMPARE(linked.matches(front), matches);
    }

    void acceptedTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("taken");
        QTest::newRow("name, trimmed") << "  game "
                                       << "game";
        QTest::newRow("absolute path") << "/usr/bin/game"
                                       << "/usr/bin/game";
        // Trimming leaves nothing here. An empty "taken" column stands for a refused text.
        QTest::newRow("empty") << "  "
                               << "";
        // A slash makes the text a path, and a path has to start at the root.
        QTest::newRow("relative path") << "bin/game"
                                       << "";
        // The line break is inside the text, where trimming cannot remove it.
        QTest::newRow("control character") << "ga\nme"
                                           << "";
        QTest::newRow("too long") << QString(LinkedApplication::MaxLength + 1, 'a') << "";
    }
    void acceptedTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, taken);
        QString why;
        const auto accepted = LinkedApplication::accepted(text, &why);
        QCOMPARE(accepted.value_or(QString()), taken);
        // A reason must be given exactly when the text is refused.
        QCOMPARE(why.isEmpty(), accepted.has_value());
    }

    void aLinkMovesAndIsShared()
    {
        makeFour();
        QVERIFY(m_store->linkApplication(1, QStringLiteral("game")).ok());
        QVERIFY(m_store->linkApplication(1, QStringLiteral("/usr/bin/editor")).ok());
        // "GAME" and "game" are the same application, so the link leaves position 1 and arrives at
        // position 2 in its new spelling.
        QVERIFY(m_store->linkApplication(2, QStringLiteral("GAME")).ok());
        QCOMPARE(linksOf(1), QStringList{"/usr/bin/editor"});
        QCOMPARE(linksOf(2), QStringList{"GAME"});
        // Linking the same application again adds nothing.
        QVERIFY(m_store->linkApplication(2, QStringLiteral("game")).ok());
        QCOMPARE(linksOf(2), QStringList{"GAME"});

        // Another program's store reads the same links.
        Storage other(m_storage->filePath());
        // A second Storage on the same file plays the other program; the two stores share nothing
        // in memory.
        ProfileStore second(&other);
        second.initProfiles(QStringLiteral("X"));
        QCOMPARE(ProfileStore::linkedPosition(second.profiles(), QStringLiteral("game")), 2);
        QVERIFY(second.unlinkApplication(QStringLiteral("/usr/bin/editor")).ok());
        // The first store learns of the removal through the event loop, so the check retries
        // instead of comparing at once.
        QTRY_COMPARE(linksOf(1), QStringList());
        QVERIFY(m_store->unlinkApplication(QStringLiteral("/usr/bin/editor"))
                    .broke(QStringLiteral("noSuchApplication")));
    }

    void refusals()
    {
        makeFour();
        const OperationResult relative = m_store->linkApplication(1, QStringLiteral("bin/game"));
        QVERIFY(relative.broke(QStringLiteral("application")));
        // The broken rule is just "application"; the message key tells which part of it failed.
        QCOMPARE(relative.messageKey, QStringLiteral("applicationPathNotAbsolute"));
        QVERIFY(m_store->linkApplication(9, QStringLiteral("game"))
                    .broke(QStringLiteral("noSuchPosition")));
        // Fills position 1 exactly to the limit, which also shows that the refusals above added
        // nothing.
        for (int i = 0; i < Profile::MaxApplications; ++i)
            QVERIFY(m_store->linkApplication(1, QStringLiteral("app%1").arg(i)).ok());
        QVERIFY(m_store->linkApplication(1, QStringLiteral("one more"))
                    .broke(QStringLiteral("maxApplications")));
        // "app0" is already linked here, so nothing is added and a full list does not refuse it.
        QVERIFY(m_store->linkApplication(1, QStringLiteral("APP0")).ok());
    }

    void followPositionTakesTheLinkThenTheDefault()
    {
        makeFour();
        QVERIFY(m_store->linkApplication(2, QStringLiteral("game")).ok());
        const ForegroundApplication game{QStringLiteral("/usr/bin/game"), {}, {}, {}, 1};
        const ForegroundApplication editor{QStringLiteral("/usr/bin/editor"), {}, {}, {}, 2};
        QCOMPARE(ProfileStore::followPosition(m_store->profiles(), game), 2);
        // -1 means that no configuration is to be followed: there is no link for the editor and no
        // default yet.
        QCOMPARE(ProfileStore::followPosition(m_store->profiles(), editor), -1);
        QVERIFY(m_store->setFollowDefault(3).ok());
        QCOMPARE(ProfileStore::followPosition(m_store->profiles(), editor), 3);
        // -1 as the position removes the default again.
        QVERIFY(m_store->setFollowDefault(-1).ok());
        QCOMPARE(ProfileStore::followPosition(m_store->profiles(), editor), -1);
    }

    void linksGoWithTheirConfiguration()
    {
        makeFour();
        QVERIFY(m_store->linkApplication(2, QStringLiteral("game")).ok());
        QVERIFY(m_store->setFollowDefault(2).ok());
        // "C" moves up to position 2. The -1 results below show that it inherits neither the link
        // nor the default of "B".
        QVERIFY(m_store->delProfile(2).ok());
        const ForegroundApplication game{{}, QStringLiteral("game"), {}, {}, 1};
        QCOMPARE(ProfileStore::followPosition(m_store->profiles(), game), -1);
        QCOMPARE(ProfileStore::linkedPosition(m_store->profiles(), QStringLiteral("game")), -1);
    }

    void copiesAndFilesCarryNoLinks()
    {
        makeFour();
        QVERIFY(m_store->linkApplication(1, QStringLiteral("game")).ok());
        QVERIFY(m_store->setFollowDefault(1).ok());
        // Position 1 has both a link and the default mark by now, so their absence from the file
        // is the export's doing.
        QByteArray file = m_store->exportProfile(1, QStringLiteral("ZT460RX"));
        QVERIFY(!file.contains("applications"));
        QVERIFY(!file.contains("followDefault"));

        // A file that brings links of its own gets none.
        file.replace("\"active\"", "\"applications\": [{\"application\": \"editor\"}], "
                                   "\"followDefault\": true, \"active\"");
        QVERIFY(m_store->delProfile(3).ok());
        QCOMPARE(m_store->importProfile(file), ProfileStore::ImportResult::Imported);
        QVERIFY(m_store->profiles().last().applications.isEmpty());
        QVERIFY(!m_store->profiles().last().followDefault);

        // The source at position 1 is linked and is the default; the copy takes over neither.
        QVERIFY(m_store->createProfile(QStringLiteral("D"), 1).ok());
        QVERIFY(m_store->profiles().last().applications.isEmpty());
        QVERIFY(!m_store->profiles().last().followDefault);
        QCOMPARE(linksOf(1), QStringList{"game"});
    }
};

// No GUI is needed: the QCoreApplication made here provides the event loop that QTRY_COMPARE
// depends on.
QTEST_GUILESS_MAIN(TestLinkedApplications)
#include "test_linked_applications.moc"
