// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/asset_store.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using zt::AssetStore;

namespace {

// A file that cannot be read, or whose top level is not an object, comes back as an empty object;
// the size comparisons in the tests then fail instead of a crash.
QJsonObject table(const QString &code)
{
    const auto doc = AssetStore().readJson(QStringLiteral("/locales/%1.json").arg(code));
    return doc && doc->isObject() ? doc->object() : QJsonObject();
}

QSet<QString> keySet(const QJsonObject &object)
{
    const QStringList keys = object.keys();
    return {keys.begin(), keys.end()};
}

// The `{{...}}` marks of a text, sorted, so that a translation may put them in another order:
// "{{b}} of {{a}}" and "{{a}}: {{b}}" both give {{a}}, {{b}}. Repeats stay in the list, so using a
// mark twice differs from using it once.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("\\{\\{[^{}]+\\}\\}"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    found.sort();
    return found;
}

} // namespace

// The English table is the reference: its size, types and a few delicate texts are pinned first,
// then each translation is compared with it key by key. A check that fails ends its test function,
// so a loop reports just the first bad key.
class TestMessageTables : public QObject
{
    Q_OBJECT

private slots:
    void englishTableIsComplete();
    void keySets_data();
    void keySets();
};

void TestMessageTables::englishTableIsComplete()
{
    const QJsonObject en = table(QStringLiteral("en_US"));
    QCOMPARE(en.size(), 347);
    // The type is checked before the text, because toString() turns a value that is no string into
    // an empty one.
    for (auto it = en.constBegin(); it != en.constEnd(); ++it) {
        QVERIFY2(it->isString(), qPrintable(it.key()));
        // The one text that is empty on purpose.
        QCOMPARE(it->toString().isEmpty(), it.key() == QLatin1String("moveLight"));
    }
    // The two halves around a configuration's name carry the quotation marks.
    QCOMPARE(en.value(QStringLiteral("sureDelPre")).toString(),
             QStringLiteral("Are you sure you want to delete \""));
    QCOMPARE(en.value(QStringLiteral("sureDelAfter")).toString(),
             QStringLiteral("\"? It cannot be restored after deletion, please operate with "
                            "caution."));
    QCOMPARE(en.value(QStringLiteral("jumpToTray")).toString(), QStringLiteral(" Jump to tray"));
    QCOMPARE(en.value(QStringLiteral("hexValue")).toString(), QStringLiteral("Hex value："));
}

void TestMessageTables::keySets_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("lacks");
    QTest::addColumn<QStringList>("adds");

    // The size follows from the two lists and the 347 English keys: 347 - 1 + 2 = 348 here, 347 -
    // 11 + 4 = 340 for Turkish. A key added to the English table changes these numbers too.
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN") << 348 << QStringList{"loading"}
                           << QStringList{"111_dpiadd", "111_dpisubtract"};
    QTest::newRow("tr_TR") << QStringLiteral("tr_TR") << 340
                           << QStringList{"10_name",
                                          "loading",
                                          "cycleNum",
                                          "exportSuccess",
                                          "exportFail",
                                          "firmwareUpdateSuccess",
                                          "firmwareUpdateFail",
                                          "upgrade",
                                          "confirmUpgrade",
                                          "upgradeConfirm",
                                          "upgradeTip"}
                           << QStringList{"111_dpiadd", "111_dpisubtract", "wColor", "bColor"};
}

void TestMessageTables::keySets()
{
    QFETCH(QString, code);
    QFETCH(int, size);
    QFETCH(QStringList, lacks);
    QFETCH(QStringList, adds);

    const QJsonObject en = table(QStringLiteral("en_US"));
    const QJsonObject translated = table(code);
    QCOMPARE(translated.size(), size);
    QCOMPARE(keySet(en) - keySet(translated), QSet<QString>(lacks.begin(), lacks.end()));
    QCOMPARE(keySet(translated) - keySet(en), QSet<QString>(adds.begin(), adds.end()));

    for (auto it = translated.constBegin(); it != translated.constEnd(); ++it) {
        QVERIFY2(it->isString(), qPrintable(it.key()));
        // For a key that English lacks this is empty, so such an added text must hold no
        // placeholders.
        const QString english = en.value(it.key()).toString();
        // A translation keeps every placeholder the caller fills in.
        QCOMPARE(placeholders(it->toString()), placeholders(english));
        QCOMPARE(it->toString().isEmpty(), it.key() == QLatin1String("moveLight"));
    }
}

QTEST_GUILESS_MAIN(TestMessageTables)
#include "test_message_tables.moc"
