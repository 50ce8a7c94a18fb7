// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/asset_store.h"
#include "buttons/button_table.h"
#include "buttons/key_vocabulary.h"
#include "buttons/macro.h"
#include "i18n/language_service.h"
#include "storage/storage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace zt;

Q_DECLARE_METATYPE(zt::ButtonAction)

class TestButtonTable : public QObject
{
    Q_OBJECT

private:
    // The table as read from the mouse: records without labels.
    static ButtonTable tableOf(const QList<ButtonAction> &slotList)
    {
        ButtonTable table;
        for (int i = 0; i < slotList.size(); ++i) {
            ButtonActionRecord r;
            r.index = i;
            r.keyValue = i;
            r.setAction(slotList[i]);
            table.append(r);
        }
        return table;
    }

    static QList<ButtonAction> builtIn()
    {
        return {ButtonSlots::BuiltInSlotTable.begin(), ButtonSlots::BuiltInSlotTable.end()};
    }

private slots:
    void mergeKeepsFactoryOrTakesMouse_data()
    {
        QTest::addColumn<ButtonAction>("mouse");
        QTest::addColumn<ButtonAction>("expectedAction");
        QTest::addColumn<QString>("expectedName");
        const ButtonAction backward{32, 8, 0, 0};
        QTest::newRow("type 0 keeps factory")
            << ButtonAction{0, 9, 9, 9} << backward << QStringLiteral("backward");
        QTest::newRow("type 255 keeps factory")
            << ButtonAction{255, 255, 255, 255} << backward << QStringLiteral("backward");
        QTest::newRow("key action gets its label")
            << ButtonAction{16, 1, 27, 0} << ButtonAction{16, 1, 27, 0}
            << QStringLiteral("label 16/1/27");
        QTest::newRow("stored macro gets its name")
            << ButtonAction{112, 1, 1, 3} << ButtonAction{112, 1, 1, 3} << QStringLiteral("Second");
        QTest::newRow("macro beyond the list gets the label")
            << ButtonAction{112, 5, 1, 3} << ButtonAction{112, 5, 1, 3}
            << QStringLiteral("label 112/5/1");
    }
    void mergeKeepsFactoryOrTakesMouse()
    {
        QFETCH(ButtonAction, mouse);
        QFETCH(ButtonAction, expectedAction);
        QFETCH(QString, expectedName);
        QList<ButtonAction> slotList = builtIn();
        slotList[3] = mouse;
        const ButtonTable read = tableOf(slotList);
        QList<Macro> macros(3);
        macros[0].name = QStringLiteral("First");
        macros[1].name = QStringLiteral("Second");
        macros[2].name = QStringLiteral("Third");
        const auto label = [](const ButtonAction &a) {
            return QStringLiteral("label %1/%2/%3").arg(a.type).arg(a.code1).arg(a.code2);
        };
        const ButtonTable merged =
            ButtonSlots::mergeTable(ButtonSlots::factoryRecords(), read, label, macros);
        QCOMPARE(merged.at(3).action(), expectedAction);
        QCOMPARE(merged.at(3).keyName, expectedName);
        QCOMPARE(merged.at(3).lang, QStringLiteral("107"));
        QCOMPARE(merged.at(3).keyValue, 3);
        // Slots the mouse holds at their factory values are relabelled as well.
        QCOMPARE(merged.at(0).keyName, QStringLiteral("label 32/1/0"));
    }

    void mergeLabelsInTheCurrentLanguage()
    {
        QTemporaryDir dir;
        Storage storage(dir.filePath("s.json"));
        AssetStore assets;
        LanguageService language(&storage, &assets);
        const auto vocabulary = KeyVocabulary::load(assets);
        QVERIFY(vocabulary);
        const ButtonSlots::ActionLabelFn label = [&](const ButtonAction &a) {
            return actionLabel(
                *vocabulary, [&](const QString &k) { return language.t(k); }, a.type, a.code1,
                a.code2, a.code3);
        };
        QList<ButtonAction> slotList = builtIn();
        slotList[1] = {112, 5, 1, 3};
        slotList[2] = {16, 1, 27, 0};
        slotList[3] = {0, 0, 0, 0};
        const ButtonTable merged = ButtonSlots::mergeTable(
            ButtonSlots::factoryRecords(), tableOf(slotList), label, QList<Macro>(3));
        QCOMPARE(merged.at(1).keyName, QStringLiteral("Macro6"));
        QCOMPARE(merged.at(1).action(), (ButtonAction{112, 5, 1, 3}));
        QCOMPARE(merged.at(2).keyName, QStringLiteral("Cut"));
        QCOMPARE(merged.at(3), ButtonSlots::factoryRecords().at(3));
        language.setLanguage(QStringLiteral("tr_TR"));
        QVERIFY(label({16, 1, 27, 0}) != QStringLiteral("Cut"));
    }

    void resetOneButtonTakesFactoryLabelAndAction()
    {
        ButtonTable table = ButtonSlots::withChangedButton(ButtonSlots::factoryRecords(), 8,
                                                           QStringLiteral("Macro"), {112, 0, 1, 2});
        table = ButtonSlots::withFactoryButton(table, ButtonSlots::factoryRecords(), 8);
        QCOMPARE(table, ButtonSlots::factoryRecords());
    }

    void factoryRule_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<ButtonAction>("action");
        QTest::addColumn<bool>("factory");
        QTest::newRow("left") << 0 << ButtonAction{32, 1, 0, 0} << true;
        QTest::newRow("slot 5 ignores code2") << 5 << ButtonAction{33, 85, 7, 0} << true;
        QTest::newRow("slot 7 compares code2") << 7 << ButtonAction{33, 56, 1, 0} << false;
        QTest::newRow("other type") << 2 << ButtonAction{16, 4, 0, 0} << false;
    }
    void factoryRule()
    {
        QFETCH(int, slot);
        QFETCH(ButtonAction, action);
        QFETCH(bool, factory);
        QCOMPARE(ButtonSlots::isFactoryAction(slot, action), factory);
    }

    void recordJsonRoundTrip()
    {
        const ButtonTable table = ButtonSlots::factoryRecords();
        QCOMPARE(buttonTableFromJson(buttonTableToJson(table)), std::optional(table));
    }

    void recordJsonRefusesFaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not an object") << QByteArray("[3]");
        QTest::newRow("no index") << QByteArray(R"([{"type":32}])");
        QTest::newRow("type out of range") << QByteArray(R"([{"index":1,"type":300}])");
        QTest::newRow("slot out of range") << QByteArray(R"([{"index":10,"type":32}])");
        QTest::newRow("code not a number") << QByteArray(R"([{"index":1,"type":32,"code1":"x"}])");
    }
    void recordJsonRefusesFaults()
    {
        QFETCH(QByteArray, json);
        QJsonValue v = QJsonDocument::fromJson("[" + json + "]").array().at(0);
        QString error;
        QVERIFY(!buttonTableFromJson(v, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestButtonTable)
#include "test_button_table.moc"
