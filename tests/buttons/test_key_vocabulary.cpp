// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/key_vocabulary.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zt;

namespace {

// The English texts of the message keys these cases reach; any other key shows as itself.
Translate english()
{
    // Static because the returned function uses the table after this call has ended, and a static
    // needs no capture.
    static const QHash<QString, QString> texts{
        {"leftButton", "Left Button"},
        {"cut", "Cut"},
        {"copy", "Copy"},
        {"forbidden", "Disable"},
        {"dpiSwitch", "DPI switch"},
        {"530", "Macro"},
        {"139", "Browser - Favorites"},
        {"143", "Email"},
        {"scrollDown", "Scroll wheel down"},
    };
    return [](const QString &key) {
        return texts.value(key, key);
    };
}

// Only two texts are held, so a Turkish row that reaches another key gets the key itself back as
// its label.
Translate turkish()
{
    static const QHash<QString, QString> texts{{"leftButton", "Sol Tuş"}, {"530", "Makro"}};
    return [](const QString &key) {
        return texts.value(key, key);
    };
}

// Adds up the entries inside the groups; the groups themselves are not counted.
int entryCount(const QList<KeyGroup> &groups)
{
    int n = 0;
    for (const KeyGroup &g : groups)
        n += int(g.keycodes.size());
    return n;
}

} // namespace

// The slots read one vocabulary, loaded once by initTestCase. Qt Test runs that slot before the
// others and skips them if it fails, which is why they dereference m_vocabulary without a check of
// their own. They only read it, so their order does not matter.
class TestKeyVocabulary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listsAsShipped();
    void codesAreBytesAndCode3IsZero();
    void malformedFileFails_data();
    void malformedFileFails();
    void actionLabel_data();
    void actionLabel();
    void messageKeysHaveEnglishTexts();

private:
    std::optional<KeyVocabulary> m_vocabulary;
};

void TestKeyVocabulary::initTestCase()
{
    QString error;
    m_vocabulary = KeyVocabulary::load(AssetStore(), &error);
    QVERIFY2(m_vocabulary, qPrintable(error));
}

// The counts and positions belong to the asset files, so adding, removing or moving an entry there
// means changing the numbers here.
void TestKeyVocabulary::listsAsShipped()
{
    const KeyVocabulary &v = *m_vocabulary;
    QCOMPARE(v.systemKey().size(), 4);
    QCOMPARE(entryCount(v.systemKey()), 29);
    QCOMPARE(v.other().size(), 6);
    QCOMPARE(entryCount(v.other()), 42);
    QCOMPARE(v.keyboard().size(), 1);
    QCOMPARE(v.keyboard().first().name, QStringLiteral("keyboard"));
    QCOMPARE(entryCount(v.keyboard()), 102);
    QCOMPARE(v.fallback().size(), 2);
    QCOMPARE(entryCount(v.fallback()), 27);

    QStringList headers;
    for (const KeyGroup &g : v.other())
        headers << g.name;
    QCOMPARE(headers, (QStringList{"edit", "navigation", "Windows", "efficiency", "other", "dpi"}));
    // Group 2 is the "Windows" header of the list above, and index 9 its tenth entry.
    const KeyEntry &jump = v.other().at(2).keycodes.at(9);
    QCOMPARE(jump.name, QStringLiteral("LWindows + B"));
    QCOMPARE(jump.desc, QStringLiteral("jumpToTray"));
    // A full-width comma here and a curly quote below: the names must come through with their
    // non-ASCII characters intact.
    QCOMPARE(v.keyboard().first().keycodes.at(1).name, QStringLiteral("，"));
    QCOMPARE(v.keyboard().first().keycodes.at(4).name, QStringLiteral("‘"));
    QCOMPARE(v.keyboard().first().keycodes.last().name, QStringLiteral("Up"));
    // lang holds a message key, not a language; english() turns this "143" into "Email".
    QCOMPARE(v.fallback().at(1).keycodes.last().lang, QStringLiteral("143"));
}

void TestKeyVocabulary::codesAreBytesAndCode3IsZero()
{
    const KeyVocabulary &v = *m_vocabulary;
    // Pointers let one loop walk the four lists without copying them. This needs accessors that
    // return references, as the address of a temporary does not compile.
    for (const auto *list : {&v.systemKey(), &v.keyboard(), &v.other(), &v.fallback()}) {
        for (const KeyGroup &g : *list) {
            for (const KeyEntry &e : g.keycodes) {
                // The "code3 counts" row of actionLabel_data() leans on this: {32, 1, 0, 1}
                // differs from Left Button only in its last byte and must match nothing.
                QCOMPARE(e.code3, 0);
                // An entry with neither a name nor a lang would have nothing to show as its label.
                QVERIFY2(!e.name.isEmpty() || !e.lang.isEmpty(), qPrintable(g.name));
            }
        }
    }
    // Keyboard entries are plain keys: code1, which carries the modifier bits for type 16, stays 0
    // and the key's usage sits in code2, as in {16, 0, 4, 0} for A.
    for (const KeyEntry &e : v.keyboard().first().keycodes) {
        QCOMPARE(e.type, 16);
        QCOMPARE(e.code1, 0);
    }
}

void TestKeyVocabulary::malformedFileFails_data()
{
    QTest::addColumn<QByteArray>("assignment");
    QTest::addColumn<QString>("message");
    QTest::newRow("no lists") << QByteArray("{}") << "/newKeyInfos.json: no list \"systemKey\"";
    // 300 is past the 255 a byte can hold. This message gives the group by name, while the row
    // below gives it by index, because there the name may be what is missing.
    QTest::newRow("byte out of range")
        << QByteArray(R"({"systemKey": [{"name": "mouse", "keycodes": [)"
                      R"({"name": "x", "type": 300, "code1": 0, "code2": 0, "code3": 0}]}]})")
        << "/newKeyInfos.json: entry 0 of group \"mouse\" has no valid action bytes";
    QTest::newRow("group without entries")
        << QByteArray(R"({"systemKey": [{"name": "mouse"}]})")
        << "/newKeyInfos.json: group 0 of \"systemKey\" lacks a name or its keycodes";
}

void TestKeyVocabulary::malformedFileFails()
{
    QFETCH(QByteArray, assignment);
    QFETCH(QString, message);
    QString error;
    // The second argument is the shipped keys.json, so the refusal has to come from the assignment
    // under test, and the exact message confirms it.
    const auto fallback = AssetStore().readJson("/keys.json");
    QVERIFY(fallback);
    QVERIFY(!KeyVocabulary::fromJson(QJsonDocument::fromJson(assignment).object(),
                                     fallback->object(), &error));
    QCOMPARE(error, message);
}

void TestKeyVocabulary::actionLabel_data()
{
    QTest::addColumn<QString>("language");
    // The order is type, code1, code2, code3. Each row needs all four, since actionLabel() indexes
    // them without checking the size.
    QTest::addColumn<QList<int>>("action");
    QTest::addColumn<QString>("label");

    using A = QList<int>;
    QTest::newRow("system list") << "en" << A{32, 1, 0, 0} << "Left Button";
    QTest::newRow("system list translated") << "tr" << A{32, 1, 0, 0} << "Sol Tuş";
    // A listed combination wins over spelling it out: modifier bit 1 with usage 27, the X key,
    // would otherwise be put together as Ctrl and X.
    QTest::newRow("system before command list") << "en" << A{16, 1, 27, 0} << "Cut";
    // english() has no text for "DPI", so the key itself becomes the label.
    QTest::newRow("key without text shows as key") << "en" << A{33, 85, 0, 0} << "DPI";
    QTest::newRow("wheel down") << "en" << A{33, 56, 255, 0} << "Scroll wheel down";
    QTest::newRow("command list") << "en" << A{240, 1, 3, 0} << "DPI switch";
    QTest::newRow("command list literal") << "en" << A{16, 9, 40, 0} << "LWindows + Ctrl + Enter";
    QTest::newRow("disable") << "en" << A{32, 0, 0, 0} << "Disable";
    QTest::newRow("keyboard list") << "en" << A{16, 0, 4, 0} << "A";
    QTest::newRow("modifier key as plain key") << "en" << A{16, 0, 225, 0} << "Left Shift";
    // 3 is 0x01 | 0x02, left Ctrl and left Shift; their names come first, joined to the key by
    // plus signs.
    QTest::newRow("modifiers and key") << "en" << A{16, 3, 4, 0} << "CTRL+SHIFT+A";
    QTest::newRow("left and right ctrl") << "en" << A{16, 0x11, 40, 0} << "CTRL+Enter";
    QTest::newRow("modifiers only") << "en" << A{16, 3, 0, 0} << "CTRL+SHIFT";
    // 0x0C is 0x04 | 0x08, Alt and Win. The keyboard list lacks usage 70, so the key part is PR,
    // the label PrintScreen has in the key code table.
    QTest::newRow("key outside keyboard list") << "en" << A{16, 0x0C, 70, 0} << "WIN+ALT+PR";
    // The number shown is code1 plus one, so 2 gives Macro3. In the next row 0 gives Makro1, and
    // the 3 in code3 changes nothing.
    QTest::newRow("macro") << "en" << A{112, 2, 1, 0} << "Macro3";
    QTest::newRow("macro translated") << "tr" << A{112, 0, 1, 3} << "Makro1";
    QTest::newRow("fallback favorites") << "en" << A{48, 42, 2, 0} << "Browser - Favorites";
    QTest::newRow("fallback email") << "en" << A{48, 138, 1, 0} << "Email";
    QTest::newRow("unknown") << "en" << A{33, 97, 0, 0} << "";
    QTest::newRow("code3 counts") << "en" << A{32, 1, 0, 1} << "";
}

void TestKeyVocabulary::actionLabel()
{
    QFETCH(QString, language);
    QFETCH(QList<int>, action);
    QFETCH(QString, label);
    const Translate tr = language == QLatin1String("tr") ? turkish() : english();
    // As a slot here has the same name, the call needs zt:: to reach the function under test.
    QCOMPARE(zt::actionLabel(*m_vocabulary, tr, action[0], action[1], action[2], action[3]), label);
}

void TestKeyVocabulary::messageKeysHaveEnglishTexts()
{
    // Reads the real English locale, not the small table in english(), so a key added to the lists
    // without a text is caught.
    const auto en = AssetStore().readJson("/locales/en_US.json");
    QVERIFY(en);
    const QJsonObject texts = en->object();
    // These two show as written: they have no text of their own.
    const QStringList keyless{"DPI", "Windows"};
    QStringList missing;
    // Collects the misses instead of stopping at the first. Empty fields are passed over, since an
    // entry need not fill each of name, desc and lang.
    const auto need = [&](const QString &key) {
        if (!key.isEmpty() && !keyless.contains(key) && !texts.contains(key))
            missing << key;
    };
    const KeyVocabulary &v = *m_vocabulary;
    for (const auto *list : {&v.systemKey(), &v.keyboard(), &v.other(), &v.fallback()}) {
        for (const KeyGroup &g : *list) {
            if (list != &v.fallback()) // fallback groups are never shown
                need(g.name);
            for (const KeyEntry &e : g.keycodes) {
                // Only names in the system list are message keys. Names elsewhere, such as
                // "LWindows + Ctrl + Enter", are shown as written and need no text.
                if (list == &v.systemKey())
                    need(e.name);
                need(e.desc);
                need(e.lang);
            }
        }
    }
    // Macro labels start with this text, as in Macro3, so its key is asked for by itself besides
    // those the lists hold.
    need("530");
    QCOMPARE(missing, QStringList{});
}

QTEST_GUILESS_MAIN(TestKeyVocabulary)
#include "test_key_vocabulary.moc"
