// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/button_action.h"
#include "buttons/macro_store.h"
#include "storage/storage.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace zt;

// Drives a MacroStore over a Storage file in a temporary folder and checks what it holds in
// memory, what text it stores, and what a second store reads back from the same Storage. init()
// opens a new Storage for each test and data row, and cleanup() deletes its file, so no stored
// macro passes from one test to the next. Tests that read stored text call initMacro() with a
// name, which selects the key macro_<name>, and change the list through put(), setMacroList() or
// deleteMacro().
class TestMacroStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Held by pointer so that cleanup() can destroy it before the file is removed and init() can
    // open a new one on the same path.
    std::unique_ptr<Storage> m_storage;

    static Macro named(const char *name, int type = 0)
    {
        Macro m;
        m.name = QString::fromLatin1(name);
        m.type = type;
        m.actions = {MacroAction::key(QStringLiteral("KeyA"), true)};
        return m;
    }

    /// Saves `macro` at `position` as the state store's macro save does.
    static void put(MacroStore &store, int position, const Macro &macro)
    {
        // The function form is handed the list as the file holds it and returns the whole list to
        // store. `position` counts in the list this store last read or wrote, and withMacrosAt()
        // carries it over to the one on disk. A position equal to the list's size appends.
        store.setMacroList([&](const QList<Macro> &onDisk) {
            return std::optional(store.withMacrosAt(onDisk, position, {macro}));
        });
    }

private slots:
    void init() { m_storage = std::make_unique<Storage>(m_dir.filePath("s.json")); }
    void cleanup()
    {
        // The Storage goes first, so that none is left working on a file that is being deleted.
        m_storage.reset();
        QFile::remove(m_dir.filePath("s.json"));
    }

    void storesAfterEveryChangeUnderTheProductName()
    {
        MacroStore store(m_storage.get());
        QVERIFY(store.initMacro(QStringLiteral("ZT460RX")).isEmpty());
        put(store, 0, named("One", 2));
        put(store, 1, named("Two"));
        const auto text = m_storage->getItem(QStringLiteral("macro_ZT460RX"));
        QVERIFY(text);
        // Pins the order of the fields as well as their values: name, type, actions, and the id
        // first within an action. The text stops before the id's value, which the test leaves
        // open.
        QVERIFY(text->startsWith(QStringLiteral(R"([{"name":"One","type":2,"actions":[{"id":)")));

        MacroStore again(m_storage.get());
        const QList<Macro> loaded = again.initMacro(QStringLiteral("ZT460RX"));
        QCOMPARE(loaded, store.macroList());
        QVERIFY(again.initMacro(QStringLiteral("USB DONGLE")).isEmpty());
        // Nothing stored for the other name leaves the current list as it was.
        QCOMPARE(again.macroList(), loaded);
    }

    void withMacrosAtFollowsTheListOnDisk()
    {
        MacroStore store(m_storage.get());
        store.initMacro(QStringLiteral("X"));
        const Macro a = named("A"), b = named("B"), z = named("Z");
        const Macro a2 = named("A2"), b2 = named("B2"), c = named("C");
        store.setMacroList(QList{a, b});
        // Another program put a macro in front of the ones shown and removed B.
        const QList<Macro> onDisk{z, a};
        // Position 0 is A in the store's own list {A, B}. On disk A has moved to position 1 behind
        // Z, so A2 replaces it there and Z stays.
        QCOMPARE(store.withMacrosAt(onDisk, 0, {a2}), (QList<Macro>{z, a2}));
        // Position 1 is B, which is gone from the disk, so there is nothing to replace and both B2
        // and C go to the end.
        QCOMPARE(store.withMacrosAt(onDisk, 1, {b2, c}), (QList<Macro>{z, a, b2, c}));
        QCOMPARE(store.macroList(), (QList<Macro>{a, b})); // stores nothing
    }

    void macroSavedWithoutLoopModeGetsModeZero()
    {
        MacroStore store(m_storage.get());
        store.initMacro(QStringLiteral("X"));
        put(store, 0, named("One", MacroLoopMode::Unset));
        QCOMPARE(store.macroList().at(0).type, 0);
    }

    void checkNameIsExact()
    {
        MacroStore store(m_storage.get());
        store.setMacroList(QList{named("Fire"), named("Burst")});
        // True means the name is taken. "fire" and "Fire " count as free, because neither case nor
        // a trailing space is evened out.
        QVERIFY(store.checkName(QStringLiteral("Fire")));
        QVERIFY(!store.checkName(QStringLiteral("fire")));
        QVERIFY(!store.checkName(QStringLiteral("Fire ")));
        // The macro being edited does not take its own name.
        QVERIFY(!store.checkName(QStringLiteral("Fire"), 0));
        // The second argument is the position to leave out. Leaving out 1 (Burst) still finds Fire
        // at 0.
        QVERIFY(store.checkName(QStringLiteral("Fire"), 1));
    }

    void puttingBackTheEmptyListStoresIt()
    {
        MacroStore store(m_storage.get());
        store.initMacro(QStringLiteral("X"));
        put(store, 0, named("One"));
        // The type is spelled out to choose the list form, as setMacroList() also takes a
        // function.
        store.setMacroList(QList<Macro>{});
        QCOMPARE(m_storage->getItem(QStringLiteral("macro_X")),
                 std::optional(QStringLiteral("[]")));
        MacroStore again(m_storage.get());
        QVERIFY(again.initMacro(QStringLiteral("X")).isEmpty());
    }

    void deletingTheLastMacroStoresTheEmptyList()
    {
        MacroStore store(m_storage.get());
        store.initMacro(QStringLiteral("X"));
        put(store, 0, named("One"));
        put(store, 1, named("Two"));
        // Deleting position 0 moves Two down to it, so the second deleteMacro(0) removes the last
        // macro.
        store.deleteMacro(0);
        QCOMPARE(store.macroList().at(0).name, QStringLiteral("Two"));
        store.deleteMacro(0);
        QCOMPARE(m_storage->getItem(QStringLiteral("macro_X")),
                 std::optional(QStringLiteral("[]")));
        MacroStore again(m_storage.get());
        // Gives the second store a list that has to go. A missing key would leave it in place, so
        // the empty result shows that the stored "[]" was found and taken as a real, empty list.
        again.setMacroList(QList{named("Stale")});
        QVERIFY(again.initMacro(QStringLiteral("X")).isEmpty());
        QVERIFY(again.macroList().isEmpty());
    }

    void unreadableStoredTextIsKeptAside_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("keptAside");
        // The first two rows hold text that cannot be used as a macro list, so a copy is expected
        // under macro_X.corrupt. JSON null does not count as damaged and leaves no copy.
        QTest::newRow("not JSON") << QStringLiteral("[{\"name\":") << true;
        QTest::newRow("not a list") << QStringLiteral("{\"name\":\"a\"}") << true;
        QTest::newRow("null") << QStringLiteral("null") << false;
        QTest::newRow("empty text") << QString() << false;
    }
    void unreadableStoredTextIsKeptAside()
    {
        QFETCH(QString, stored);
        QFETCH(bool, keptAside);
        m_storage->setItem(QStringLiteral("macro_X"), stored);
        MacroStore store(m_storage.get());
        QVERIFY(store.initMacro(QStringLiteral("X")).isEmpty());
        QCOMPARE(m_storage->getItem(QStringLiteral("macro_X.corrupt")).has_value(), keptAside);
        if (keptAside)
            QCOMPARE(*m_storage->getItem(QStringLiteral("macro_X.corrupt")), stored);
        // A new save works as if nothing had been stored.
        put(store, 0, named("One"));
        QVERIFY(m_storage->getItem(QStringLiteral("macro_X"))->contains(QStringLiteral("One")));
    }

    void acceptsButtonNumbersInBothForms()
    {
        // The button number stands once as the string "2" and once as the number 2. Both must read
        // as 2.
        m_storage->setItem(
            QStringLiteral("macro_X"),
            QStringLiteral(R"([{"name":"m","type":3,"actions":[)"
                           R"({"id":"a","type":3,"webCode":"2","action":"mousedown"},)"
                           R"({"id":"b","type":2,"action":"","delay":40},)"
                           R"({"id":"c","type":3,"webCode":2,"action":"mouseup"}]}])"));
        MacroStore store(m_storage.get());
        const QList<Macro> list = store.initMacro(QStringLiteral("X"));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].actions[0].buttonNumber(), 2);
        QCOMPARE(list[0].actions[2].buttonNumber(), 2);
        QCOMPARE(list[0].actions[1].delay, std::optional(40.0));
        // The record has no cycle member, and the count still comes out as 1.
        QCOMPARE(list[0].repeatCount(), 1);
    }

    void numbersOutsideIntAreRefused()
    {
        // An imported or hand-edited record may hold any JSON number; it is refused, never
        // converted out of range.
        QString error;
        const auto macro =
            Macro::fromJson(QJsonDocument::fromJson(
                                R"({"name":"m","type":1e300,"cycle":-1e300,"actions":[
                {"id":"a","type":3,"webCode":1e300,"action":"mousedown"}]})")
                                .object(),
                            &error);
        QVERIFY(!macro);
        // type, cycle and webCode are all out of range here; the message has to name type.
        QVERIFY2(error.startsWith(QLatin1String("type: ")), qPrintable(error));
        // The other numbers of this record fit an int, so the refusal can come from type alone.
        const auto record = ButtonActionRecord::fromJson(
            QJsonDocument::fromJson(
                R"({"index":1,"keyValue":1,"keyName":"x","lang":"x","type":1e300,"code1":0,"code2":0,"code3":0})")
                .object());
        QVERIFY(!record);
    }
};

QTEST_GUILESS_MAIN(TestMacroStore)
#include "test_macro_store.moc"
