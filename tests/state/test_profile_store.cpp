// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/profile_store.h"
#include "storage/ordered_json.h"
#include "storage/storage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zt;

// Lets the enum be a test data column and be read with QFETCH. The macro has to stand outside any
// namespace, before the first such use.
Q_DECLARE_METATYPE(zt::ProfileStore::ImportResult)

class TestProfileStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Tests make their stores as locals on this pointer, so those are gone before cleanup()
    // releases the storage.
    std::unique_ptr<Storage> m_storage;

    QList<Profile> listOf(std::initializer_list<const char *> names, int active)
    {
        // Each entry is a copy of the built-in configuration, its id included; only the name and
        // the active mark are set here. An `active` outside the list marks none.
        QList<Profile> list;
        for (const char *n : names) {
            Profile p = ProfileStore::builtInProfiles().first();
            p.name = QString::fromUtf8(n);
            // Before the append, the size equals the position of the new entry: with active = 1,
            // the second name is added at size 1 and gets the mark.
            p.active = list.size() == active;
            list.append(p);
        }
        return list;
    }
    /// Stores `list` as the list on disk.
    static void seed(ProfileStore &store, const QList<Profile> &list)
    {
        QVERIFY(store
                    .changeProfiles([&list](QList<Profile> &onDisk) {
                        // Replaces the whole list, so the built-in entry is gone too unless `list`
                        // contains it.
                        onDisk = list;
                        return OperationResult::done();
                    })
                    .ok());
    }
    static QStringList names(const ProfileStore &store)
    {
        // An asterisk follows the active name, so that comparing one list, such as {"a", "b*"},
        // checks order, names and mark together.
        QStringList out;
        for (const auto &p : store.profiles())
            out << p.name + (p.active ? QStringLiteral("*") : QString());
        return out;
    }

    static QJsonObject validData()
    {
        QJsonObject data = ProfileStore::builtInProfiles().first().toJson();
        data["name"] = "Game";
        // Within this mouse's panel limits, so that nothing warns.
        QJsonObject config = data["defaultConfig"].toObject();
        // The built-in value is 12000, above the upper limit of 10000 that importChecks() passes
        // in its rules.
        config["dpi6_value"] = 10000;
        // toObject() returned a copy, so the changed settings have to be put back.
        data["defaultConfig"] = config;
        return data;
    }
    static QJsonValue nested(int levels)
    {
        // Wraps the number 1 in `levels` arrays: nested(2) is [[1]], and nested(0) is the bare 1.
        QJsonValue v = 1;
        for (int i = 0; i < levels; ++i)
            v = QJsonArray{v};
        return v;
    }
    static QByteArray fileOf(const QJsonObject &data, const QString &model = "ZT460RX Gaming Mouse")
    {
        // The compact form matters to unknownMembersKeepTheFileOrder(), whose replacements look
        // for text without blanks. The default model is the one importChecks() expects, so it
        // causes no refusal there.
        return QJsonDocument(QJsonObject{{"deviceModel", model}, {"profileData", data}})
            .toJson(QJsonDocument::Compact);
    }
    static QJsonObject withSetting(const char *member, const QJsonValue &value)
    {
        QJsonObject data = validData();
        QJsonObject config = data["defaultConfig"].toObject();
        // Everything else stays valid, so a refusal can come only from this member. A member that
        // is not there yet is added.
        config[member] = value;
        data["defaultConfig"] = config;
        return data;
    }
    static QJsonObject withButton(int slot, const char *member, const QJsonValue &value)
    {
        QJsonObject data = validData();
        QJsonArray keys = data["mouseKeys"].toArray();
        // The slot must exist in the table of ten, 0 to 9, since it is written back by index
        // below.
        QJsonObject record = keys.at(slot).toObject();
        record[member] = value;
        keys[slot] = record;
        // Record, table and data are copies of each other's parts; each level is written back in
        // turn, or the change would be lost.
        data["mouseKeys"] = keys;
        return data;
    }

private slots:
    // Only the storage is made here; each test builds its own stores, because the device name and
    // their number differ.
    void init() { m_storage = std::make_unique<Storage>(m_dir.filePath("s.json")); }
    void cleanup()
    {
        m_storage.reset();
        // The same file name serves each test and data row, so a list left behind would be loaded
        // by the next one.
        QFile::remove(m_dir.filePath("s.json"));
    }

    void builtInListIsStoredWithTheFirstChange()
    {
        ProfileStore store(m_storage.get());
        // False means that no stored list was loaded and the built-in one is in use.
        QVERIFY(!store.initProfiles(QStringLiteral("ZT460RX")));
        const QString key = QStringLiteral("tvn_mouse_profiles_ZT460RX");
        // Reading, and changes that change nothing, leave the store as it was.
        store.activeProfile(0);
        // The same buttons are written back, and the call before marks an entry that is already
        // active; neither may count as a change.
        store.updateMouseKeys(0, store.profiles().at(0).mouseKeys);
        QVERIFY(!m_storage->getItem(key));
        QVERIFY(!QFile::exists(m_storage->filePath()));

        // The first real change stores the whole list, the built-in entry along with the new one.
        QCOMPARE(store.createProfile(QStringLiteral("Game"), 0).position, 1);
        const auto text = m_storage->getItem(key);
        QVERIFY(text);
        // The raw text is compared rather than parsed JSON, which fixes the order of the members
        // and the compact form as well as the values.
        QVERIFY(text->startsWith(QStringLiteral(
            R"([{"name":"onboardConfig","active":true,"id":"onboard",)"
            R"("mouseKeys":[{"index":0,"keyValue":0,)"
            R"("keyName":"leftButton","lang":"102","type":32,"code1":1,"code2":0,"code3":0},)")));
        QVERIFY(text->contains(QStringLiteral(
            R"({"index":9,"keyValue":9,"keyName":"fireKey","lang":"fireKey","type":33,"code1":97,)")));
        // The expected text runs on into the next entry, so it also shows that "Game" follows
        // directly and is inactive.
        QVERIFY(text->contains(QStringLiteral(
            R"("defaultConfig":{"report_rate":3,"dpi_index":2,"dpi_count":6,"dpi_flag":6,)"
            R"("dpi1_value":800,"dpi2_value":1600,"dpi3_value":2400,"dpi4_value":3200,)"
            R"("dpi5_value":5000,"dpi6_value":12000,"scroll_flag":0,"lod_value":1,)"
            R"("sensor_flag":53,"key_respond":8,"sleep_light":10,"highspeed_mode":0,)"
            R"("wakeup_flag":1,"move_light_flag":1}},{"name":"Game","active":false,)")));

        ProfileStore again(m_storage.get());
        // True this time: the list comes from the storage, and it equals the one the first store
        // holds in memory.
        QVERIFY(again.initProfiles(QStringLiteral("ZT460RX")));
        QCOMPARE(again.profiles(), store.profiles());
    }

    void nothingStoredOrUnreadable_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("keptAside");
        // "null" and "false" are valid JSON without a list. They count as nothing stored, not as
        // damage, so no copy is set aside.
        QTest::newRow("null") << QStringLiteral("null") << false;
        QTest::newRow("false") << QStringLiteral("false") << false;
        QTest::newRow("not JSON") << QStringLiteral("[{\"name\":\"Game\",") << true;
        // This one is valid JSON, but its entry has no button table, which makes the stored list
        // as unreadable as a cut-off text.
        QTest::newRow("a configuration without buttons")
            << QStringLiteral(R"([{"name":"Game","active":true,"defaultConfig":{}}])") << true;
    }
    void nothingStoredOrUnreadable()
    {
        QFETCH(QString, stored);
        QFETCH(bool, keptAside);
        const QString key = QStringLiteral("tvn_mouse_profiles_X");
        // Has to be stored before initProfiles(), which is where the text is read and judged.
        m_storage->setItem(key, stored);
        ProfileStore store(m_storage.get());
        QVERIFY(!store.initProfiles(QStringLiteral("X")));
        QCOMPARE(store.profiles(), ProfileStore::builtInProfiles());
        QCOMPARE(m_storage->getItem(key + ".corrupt").has_value(), keptAside);
        if (keptAside)
            QCOMPARE(*m_storage->getItem(key + ".corrupt"), stored);
        // Nothing is stored in its place until the first change.
        QCOMPARE(m_storage->getItem(key), keptAside ? std::nullopt : std::optional(stored));
    }

    void followsTheOtherProgram()
    {
        ProfileStore window(m_storage.get());
        window.initProfiles(QStringLiteral("X"));
        // A Storage of its own on the same path makes the tool a separate program; only the file
        // links the two stores.
        Storage otherFile(m_storage->filePath());
        ProfileStore tool(&otherFile);
        tool.initProfiles(QStringLiteral("X"));
        QSignalSpy changed(&window, &ProfileStore::profilesChanged);
        QCOMPARE(tool.createProfile(QStringLiteral("Tool"), 0).position, 1);
        // The window hears of the change through the event loop, hence the retrying comparison.
        QTRY_COMPARE(names(window), (QStringList{"onboardConfig*", "Tool"}));
        QVERIFY(!changed.isEmpty());
        // A change in the window after the tool's keeps both.
        QCOMPARE(window.createProfile(QStringLiteral("Window"), 0).position, 2);
        QTRY_COMPARE(names(tool), (QStringList{"onboardConfig*", "Tool", "Window"}));
    }

    void devicesKeepSeparateLists()
    {
        ProfileStore cable(m_storage.get());
        cable.initProfiles(QStringLiteral("ZT460RX"));
        cable.createProfile(QStringLiteral("Game"), 0);
        // Both stores use one Storage; the device name in the key is all that keeps their lists
        // apart.
        ProfileStore dongle(m_storage.get());
        dongle.initProfiles(QStringLiteral("USB DONGLE"));
        QCOMPARE(dongle.profiles().size(), 1);
        // The second device shows its built-in entry, but that is not stored before a change.
        QVERIFY(!m_storage->getItem(QStringLiteral("tvn_mouse_profiles_USB DONGLE")));
        QVERIFY(m_storage->getItem(QStringLiteral("tvn_mouse_profiles_ZT460RX"))->contains("Game"));
    }

    void delProfilePassesTheActiveMark_data()
    {
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("expected");
        // There is no previous entry at position 0, so the mark goes to the one that moves up into
        // the place.
        QTest::newRow("first active: the next takes it") << 0 << 0 << QStringList{"b*", "c"};
        QTest::newRow("active: the previous takes it") << 2 << 2 << QStringList{"a", "b*"};
        // "c" moves from position 2 to 1 and takes its mark along: the mark belongs to the entry,
        // not to the position.
        QTest::newRow("inactive: mark stays") << 2 << 1 << QStringList{"a", "c*"};
        // Position 3 is one past the end of three entries; the call changes nothing.
        QTest::newRow("outside the list") << 1 << 3 << QStringList{"a", "b*", "c"};
    }
    void delProfilePassesTheActiveMark()
    {
        QFETCH(int, active);
        QFETCH(int, position);
        QFETCH(QStringList, expected);
        ProfileStore store(m_storage.get());
        store.initProfiles(QStringLiteral("X"));
        seed(store, listOf({"a", "b", "c"}, active));
        store.delProfile(position);
        QCOMPARE(names(store), expected);
    }

    void updatesIgnorePositionsOutsideTheList()
    {
        ProfileStore store(m_storage.get());
        store.initProfiles(QStringLiteral("X"));
        seed(store, listOf({"a", "b"}, 0));
        const QList<Profile> before = store.profiles();
        DeviceSettings s = DeviceSettings::productDefaults();
        // -1 lies before the list and 2 is its size, the first position past the end; the calls
        // for both must leave the list alone.
        store.updateMouseConfig(-1, s);
        store.updateMouseConfig(2, s);
        store.updateMouseKeys(2, {});
        QCOMPARE(store.profiles(), before);
        store.updateMouseConfig(1, s);
        QCOMPARE(store.profiles().at(1).defaultConfig, s);
        // The valid update reaches entry 1 only; its neighbour stays equal to the copy taken
        // before.
        QCOMPARE(store.profiles().at(0), before.at(0));
        // The product defaults have no move_light_flag, and neither has the stored text.
        const QJsonArray stored =
            QJsonDocument::fromJson(m_storage->getItem("tvn_mouse_profiles_X")->toUtf8()).array();
        const QJsonObject config = stored.at(1)["defaultConfig"].toObject();
        // A setting that is absent stays absent in the stored text instead of being filled in with
        // a value.
        QVERIFY(!config.contains("move_light_flag"));
        QVERIFY(stored.at(0)["defaultConfig"].toObject().contains("move_light_flag"));
    }

    void createProfileCopiesIndependently()
    {
        ProfileStore store(m_storage.get());
        store.initProfiles(QStringLiteral("X"));
        store.createProfile(QStringLiteral("Game"), 0);
        // There is no position 7 to copy from, so "Nowhere" is not created.
        store.createProfile(QStringLiteral("Nowhere"), 7);
        QCOMPARE(names(store), (QStringList{"onboardConfig*", "Game"}));
        // Emptying the copy's table must leave the ten buttons of its source in place.
        store.updateMouseKeys(1, {});
        QCOMPARE(store.profiles().at(0).mouseKeys.size(), 10);
        store.activeProfile(1);
        QCOMPARE(names(store), (QStringList{"onboardConfig", "Game*"}));
    }

    void createNameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("accepted") << QStringLiteral("Game 2") << QString();
        // Twenty characters is the longest name accepted; the 21 of the "too long" row are
        // refused.
        QTest::newRow("twenty characters") << QString(20, 'x') << QString();
        QTest::newRow("empty") << QString() << QStringLiteral("lengthNotAllowEmpty");
        // Blanks alone count as an empty name and give the same error.
        QTest::newRow("only blanks")
            << QStringLiteral("   ") << QStringLiteral("lengthNotAllowEmpty");
        QTest::newRow("too long") << QString(21, 'x') << QStringLiteral("lengthLimit");
        QTest::newRow("slash") << QStringLiteral("a/b") << QStringLiteral("nameNoSpecial");
        QTest::newRow("control") << QStringLiteral("a\tb") << QStringLiteral("nameNoSpecial");
        QTest::newRow("same name") << QStringLiteral("Game") << QStringLiteral("haveSameName");
    }
    void createNameRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        ProfileStore store(m_storage.get());
        store.initProfiles(QStringLiteral("X"));
        // Gives the "same name" row something to collide with.
        store.createProfile(QStringLiteral("Game"), 0);
        QCOMPARE(store.createNameError(name), error);
    }

    void renameNameRules()
    {
        ProfileStore store(m_storage.get());
        store.initProfiles(QStringLiteral("X"));
        store.createProfile(QStringLiteral("Game"), 0);
        // Renaming is looser than creating: a slash or a name of blanks is accepted here, while
        // createNameError() refuses both.
        QCOMPARE(store.renameNameError(1, QStringLiteral("a/b")), QString());
        QCOMPARE(store.renameNameError(1, QStringLiteral("   ")), QString());
        // An entry may keep its own name; only another entry's name, as in the next check, is
        // taken.
        QCOMPARE(store.renameNameError(1, QStringLiteral("Game")), QString());
        QCOMPARE(store.renameNameError(1, QStringLiteral("onboardConfig")),
                 QStringLiteral("isHave"));
        // An empty name is refused with "lengthLimit" here, not with "lengthNotAllowEmpty" as on
        // creation.
        QCOMPARE(store.renameNameError(1, QString()), QStringLiteral("lengthLimit"));
    }

    void exportThenImportGivesAnInactiveCopyWithAFreeName()
    {
        ProfileStore store(m_storage.get());
        store.initProfiles(QStringLiteral("X"));
        store.createProfile(QStringLiteral("Game"), 0);
        // Occupies the first number, so that the import has to go on to the next.
        store.createProfile(QStringLiteral("Game(1)"), 0);
        // Makes the exported file say "active": true, which the import must not follow.
        store.activeProfile(1);
        const QByteArray file = store.exportProfile(1, QStringLiteral("ZT460RX"));
        // The model is the argument of the call, not the store's own device name "X". The
        // comparison also fixes the two-blank indentation and the order of the members.
        QVERIFY(file.startsWith("{\n  \"deviceModel\": \"ZT460RX\",\n  \"profileData\": {\n"
                                "    \"name\": \"Game\",\n    \"active\": true,\n"));
        QVERIFY(!file.endsWith('\n'));

        QString name;
        QCOMPARE(store.importProfile(file, &name), ProfileStore::ImportResult::Imported);
        // "Game" and "Game(1)" are both taken, so the copy becomes "Game(2)", and the out
        // parameter reports that name.
        QCOMPARE(name, QStringLiteral("Game(2)"));
        QCOMPARE(names(store), (QStringList{"onboardConfig", "Game*", "Game(1)", "Game(2)"}));
        QCOMPARE(store.profiles().at(3).mouseKeys, store.profiles().at(1).mouseKeys);
    }

    void importRefusals_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("already");
        QTest::addColumn<ProfileStore::ImportResult>("result");
        using R = ProfileStore::ImportResult;
        QTest::newRow("empty") << QByteArray() << 1 << R::EmptyFile;
        QTest::newRow("not JSON") << QByteArray("{\"deviceModel\":") << 1 << R::FailTypeError;
        // Text that parses but lacks a required member gives ErrorType; text that does not parse
        // gives FailTypeError.
        QTest::newRow("no profileData")
            << QByteArray(R"({"deviceModel":"ZT460RX"})") << 1 << R::ErrorType;
        QTest::newRow("empty deviceModel")
            << QByteArray(R"({"deviceModel":"","profileData":{}})") << 1 << R::ErrorType;
        // Six entries fill the list. The profileData here is no usable configuration either, yet
        // MaxLimit is reported: room is checked before the content.
        QTest::newRow("list full")
            << QByteArray(R"({"deviceModel":"m","profileData":{"a":1}})") << 6 << R::MaxLimit;
        // Both outer members are there and the list has room, so the refusal comes from reading
        // the configuration itself.
        QTest::newRow("no button table")
            << QByteArray(R"({"deviceModel":"m","profileData":{"name":"a","defaultConfig":{}}})")
            << 1 << R::FailTypeError;
        QTest::newRow("larger than 1 MiB")
            << QByteArray(1024 * 1024 + 1, ' ') << 1 << R::FailTypeError;
    }
    void importRefusals()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, already);
        QFETCH(ProfileStore::ImportResult, result);
        ProfileStore store(m_storage.get());
        store.initProfiles(QStringLiteral("X"));
        // Counts from 1 because the built-in entry is already there: for already = 6, p1 to p5 are
        // added.
        for (int i = 1; i < already; ++i)
            store.createProfile(QStringLiteral("p%1").arg(i), 0);
        QCOMPARE(store.importProfile(text), result);
        // A refused import leaves the list at its former length.
        QCOMPARE(store.profiles().size(), already);
    }

    void importKeepsUnknownMembers()
    {
        ProfileStore store(m_storage.get());
        store.initProfiles(QStringLiteral("X"));
        QJsonObject data = ProfileStore::builtInProfiles().first().toJson();
        data.insert("comment", "from a friend");
        const QJsonObject file{{"deviceModel", "m"}, {"profileData", data}};
        // Without ImportRules the model is not compared: "m" is accepted by a store opened for
        // "X".
        QCOMPARE(store.importProfile(QJsonDocument(file).toJson()),
                 ProfileStore::ImportResult::Imported);
        QVERIFY(store.exportProfile(1, "m").contains("\"comment\": \"from a friend\""));
    }

    void importChecks_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason"); // empty: imported
        // The file is two levels deep around the member: file and profileData.
        QJsonObject atBound = validData();
        // With the bound at 32, this is 30 arrays plus the two levels around them, exactly 32. The
        // next case has 31 arrays, which makes 33.
        atBound["notes"] = nested(OrderedJson::MaxDepth - 2);
        QJsonObject pastBound = validData();
        pastBound["notes"] = nested(OrderedJson::MaxDepth - 1);
        QJsonObject atReaderLimit = validData();
        // Together with the two outer levels this is 1,022, which the JSON reader still accepts,
        // so the refusal must come from the program's own bound.
        atReaderLimit["notes"] = nested(1020);
        QTest::newRow("nested at the bound") << fileOf(atBound) << "";
        QTest::newRow("nested one past the bound")
            << fileOf(pastBound) << "nested deeper than 32 levels";
        QTest::newRow("nested 1,022 levels") << fileOf(atReaderLimit) << "nested deeper than 32";
        // Here the reader itself gives up, so the reason is invalid JSON and not the bound of 32.
        QTest::newRow("nested past the reader")
            << QByteArray(R"({"deviceModel":"m","profileData":)") + QByteArray(1100, '[') +
                   QByteArray(1100, ']') + "}"
            << "not valid JSON";
        QTest::newRow("DPI the mouse cannot hold")
            << fileOf(withSetting("dpi1_value", 99999))
            << "profileData.defaultConfig.dpi1_value: 99999 is outside the 50 to 50000";
        // A number in quotes is not converted; the type has to be right.
        QTest::newRow("DPI as text")
            << fileOf(withSetting("dpi2_value", "800")) << "profileData.defaultConfig.dpi2_value";
        // 12000 is above the panel's 10000 but within the mouse's 50 to 50000, so it is imported
        // with a warning. The word "kept" in the row's name makes importChecks() expect that
        // warning.
        QTest::newRow("DPI above the panel's limit is kept")
            << fileOf(withSetting("dpi6_value", 12000)) << "";
        QTest::newRow("report rate 7")
            << fileOf(withSetting("report_rate", 7)) << "defaultConfig.report_rate: 7 is outside";
        // 1e300 is a valid JSON number, but far too large for an integer setting.
        QTest::newRow("huge sleep") << fileOf(withSetting("sleep_light", 1e300))
                                    << "defaultConfig.sleep_light: not a whole number";
        QTest::newRow("left button remapped to Copy")
            << fileOf(withButton(0, "type", 16)) << "profileData.mouseKeys[0]: leftBtnNoChange";
        QTest::newRow("unknown action kind")
            << fileOf(withButton(3, "type", 7)) << "mouseKeys[3].type: 7 is no action kind";
        // A byte ends at 255, so 256 is the first value refused.
        QTest::newRow("code beyond a byte")
            << fileOf(withButton(2, "code1", 256)) << "mouseKeys[2].code1: 256 is not";
        // The record stands in slot 4 but says 5; a record's place in the table and its own index
        // have to agree.
        QTest::newRow("slot out of place")
            << fileOf(withButton(4, "index", 5)) << "mouseKeys[4]: index and keyValue";
        QJsonObject longName = validData();
        longName["name"] = QString(100, 'n');
        QTest::newRow("100-character name") << fileOf(longName) << "profileData.name: lengthLimit";
        QJsonObject slash = validData();
        slash["name"] = "a/b";
        QTest::newRow("special character") << fileOf(slash) << "profileData.name: nameNoSpecial";
        QJsonObject numbered = validData();
        numbered["name"] = 5;
        QTest::newRow("name of the wrong type") << fileOf(numbered) << "profileData.name: not a";
        QTest::newRow("another model")
            << fileOf(validData(), "G502 HERO") << "deviceModel: made for \"G502 HERO\"";
        // This name differs from the model in the rules, yet it is accepted, unlike the foreign
        // model in the row above.
        QTest::newRow("the receiver of this mouse") << fileOf(validData(), "USB DONGLE") << "";
    }
    void importChecks()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        ProfileStore store(m_storage.get());
        store.initProfiles(QStringLiteral("ZT460RX Gaming Mouse"));
        // The upper limit of 10000 in these rules only leads to a warning; the mouse's own range
        // decides on a refusal.
        const ImportRules rules{QStringLiteral("ZT460RX Gaming Mouse"),
                                DpiLimits{200, 10000, 50, {}}};
        QString why;
        QStringList warnings;
        const auto result = store.importProfile(text, nullptr, &why, rules, &warnings);
        if (!reason.isEmpty()) {
            QCOMPARE(result, ProfileStore::ImportResult::FailTypeError);
            // The column may hold just a part of the message, so finding it anywhere is enough.
            QVERIFY2(why.startsWith(reason) || why.contains(reason), qPrintable(why));
            QCOMPARE(store.profiles().size(), 1);
            return;
        }
        QCOMPARE(result, ProfileStore::ImportResult::Imported);
        QCOMPARE(store.profiles().size(), 2);
        // The expectation hangs on the row's name: a warning is due exactly when it contains
        // "kept", so renaming a row can change what is tested.
        QCOMPARE(warnings.isEmpty(), !QByteArray(QTest::currentDataTag()).contains("kept"));
        // The next start reads what was stored.
        ProfileStore next(m_storage.get());
        QVERIFY(next.initProfiles(QStringLiteral("ZT460RX Gaming Mouse")));
        QCOMPARE(next.profiles().size(), 2);
        // Compared as JSON after a fresh load, so anything lost on the way to the file and back
        // would show, the added members included.
        QCOMPARE(next.profiles().at(1).toJson(), store.profiles().at(1).toJson());
    }

    void unknownMembersKeepTheFileOrder()
    {
        QByteArray data = fileOf(validData());
        // Members of another program, out of name order, at every record level.
        data.replace(R"("name":"Game")", R"("zeta":1,"name":"Game","alpha":[2,{"y":1,"b":0}])");
        data.replace(R"("dpi1_value":800)", R"("x_z":true,"dpi1_value":800,"x_a":null)");
        data.replace(R"("keyName":"middleButton")",
                     R"("keyName":"middleButton","zz":"1","aa":2.5)");
        ProfileStore store(m_storage.get());
        store.initProfiles(QStringLiteral("X"));
        QString why;
        QCOMPARE(store.importProfile(data, nullptr, &why), ProfileStore::ImportResult::Imported);
        const QByteArray exported = store.exportProfile(1, QStringLiteral("ZT460RX Gaming Mouse"));
        // Sorted by name, the second of each pair would come first, so the order can be right only
        // if that of the file was kept.
        for (const auto &[first, second] : {std::pair{"zeta", "alpha"}, std::pair{"\"y\"", "\"b\""},
                                            std::pair{"x_z", "x_a"}, std::pair{"zz", "aa"}})
            QVERIFY2(exported.indexOf(first) < exported.indexOf(second), first);
        // "zeta" stood before the name in the imported file. On export the program's own members
        // come first, and unknown ones follow in their relative order.
        QVERIFY(exported.indexOf("defaultConfig") < exported.indexOf("zeta"));

        // An exported file re-imports equal, under the next free name.
        QCOMPARE(store.importProfile(exported), ProfileStore::ImportResult::Imported);
        // A copy, because its name and id are overwritten below; those two are the only
        // differences allowed between the entries.
        Profile again = store.profiles().at(2);
        QCOMPARE(again.name, QStringLiteral("Game(1)"));
        again.name = store.profiles().at(1).name;
        // Each copy is a configuration of its own.
        QVERIFY(again.id != store.profiles().at(1).id);
        again.id = store.profiles().at(1).id;
        QCOMPARE(again, store.profiles().at(1));
        // The ids differ, yet the files are equal but for the name, so the id is not exported.
        QCOMPARE(store.exportProfile(2, QStringLiteral("ZT460RX Gaming Mouse")),
                 QByteArray(exported).replace("\"Game\"", "\"Game(1)\""));

        // What the mouse reports back knows only the program's members; the others stay.
        DeviceSettings read = store.profiles().at(1).defaultConfig;
        // Clears the unknown members, as a read from the mouse would lack them; the updates below
        // must keep those already stored instead of erasing them.
        read.extra = {};
        read.dpi1_value = 1600;
        ButtonTable keys = store.profiles().at(1).mouseKeys;
        for (auto &record : keys)
            record.extra = {};
        QVERIFY(store.updateMouseConfig(1, read).ok());
        QVERIFY(store.updateMouseKeys(1, keys).ok());
        const QByteArray after = store.exportProfile(1, QStringLiteral("ZT460RX Gaming Mouse"));
        for (const char *member : {"x_z", "x_a", "zz", "aa"})
            QVERIFY2(after.contains(member), member);
        // Keeping the old members must not keep the old values: the new DPI has arrived.
        QVERIFY(after.contains("\"dpi1_value\": 1600"));
    }

    void indentedExportStaysWithinTheImportLimit()
    {
        // Wide (20 lists of 1,000, within the width a list may have) and 30 levels deep: its
        // indentation alone would pass 1 MiB.
        QJsonArray row;
        for (int i = 0; i < 1000; ++i)
            row.append(i);
        QJsonArray wide;
        for (int i = 0; i < 20; ++i)
            wide.append(row);
        // Two levels of lists, 27 more around them and the two of the file make 31, within the
        // bound of 32, so depth is not what gets this file refused.
        QJsonValue deep = wide;
        for (int i = 0; i < 27; ++i)
            deep = QJsonArray{deep};
        QJsonObject data = validData();
        data["notes"] = deep;
        const QByteArray text =
            QJsonDocument(QJsonObject{{"deviceModel", "m"}, {"profileData", data}})
                .toJson(QJsonDocument::Compact);
        // Compact, the 20,000 numbers take less than 100 KB, so the size of the file itself is not
        // the reason either.
        QVERIFY(text.size() < ProfileStore::MaxImportSize);
        ProfileStore store(m_storage.get());
        store.initProfiles(QStringLiteral("X"));
        QString why;
        QCOMPARE(store.importProfile(text, nullptr, &why),
                 ProfileStore::ImportResult::FailTypeError);
        // Indented, each number has a line of its own with about 60 blanks, more than 1 MiB in
        // all. The import refuses a configuration whose export could not be imported again.
        QVERIFY2(why.contains(QLatin1String("1 MiB")), qPrintable(why));
    }

    void aTakenLongNameIsCutToFitItsNumber()
    {
        QCOMPARE(freeImportName("Game", {"Game", "Game(1)"}, 20), QStringLiteral("Game(2)"));
        // The longest name allowed is 20 characters and "(1)" takes three, so 17 of the original
        // are left.
        QCOMPARE(freeImportName(QString(20, 'n'), {QString(20, 'n')}, 20),
                 QString(17, 'n') + QStringLiteral("(1)"));
        // A free name is returned unchanged, without a number.
        QCOMPARE(freeImportName("Free", {"Game"}, 20), QStringLiteral("Free"));
    }

    void onboardNamesBecomeTheMessageKey()
    {
        ProfileStore store(m_storage.get());
        store.initProfiles(QStringLiteral("X"));
        seed(store, listOf({"Onboard-Konfiguration", "板载配置x"}, 0));
        QVERIFY(store.normalizeOnboardNames());
        // Only the first name is replaced, and its entry keeps the active mark; the second stays
        // as it is.
        QCOMPARE(names(store), (QStringList{"onboardConfig*", "板载配置x"}));
        // The result tells whether a name was changed. A second run finds nothing to do, so
        // repeating the call is harmless.
        QVERIFY(!store.normalizeOnboardNames());
    }
};

// The stores need an event loop to follow each other's changes but no GUI, so a QCoreApplication
// is enough.
QTEST_GUILESS_MAIN(TestProfileStore)
#include "test_profile_store.moc"
