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
    static QByteArray answerWith(const QList<ButtonAction> &slotList)
    {
        QByteArray body(63, '\0');
        body[0] = 8;
        for (int i = 0; i < slotList.size(); ++i) {
            body[7 + 4 * i] = static_cast<char>(slotList[i].type);
            body[8 + 4 * i] = static_cast<char>(slotList[i].code1);
            body[9 + 4 * i] = static_cast<char>(slotList[i].code2);
            body[10 + 4 * i] = static_cast<char>(slotList[i].code3);
        }
        return body;
    }

    static QList<ButtonAction> builtIn()
    {
        return {ButtonSlots::BuiltInSlotTable.begin(), ButtonSlots::BuiltInSlotTable.end()};
    }

private slots:
    void resetFrameCarriesFactoryBytes()
    {
        const QByteArray expected =
            QByteArray::fromHex("f0 09 01 00 2c 00 00 00"
                                "20 01 00 00 20 02 00 00 20 04 00 00 20 08 00 00 20 10 00 00"
                                "21 55 00 00 21 38 01 00 21 38 ff 00 f0 01 01 00 f0 01 02 00");
        QByteArray full = expected;
        full.resize(64, '\0');
        QCOMPARE(ButtonSlots::resetFrame(), full);
    }

    void writeFrameCarriesEveryCurrentSlot()
    {
        // Slot 4 already holds "Mute"; assigning "Ctrl + C" to slot 2 must keep it.
        ButtonTable table = ButtonSlots::withChangedButton(ButtonSlots::factoryRecords(), 4,
                                                           QStringLiteral("mute"), {48, 226, 0, 0});
        table = ButtonSlots::withChangedButton(table, 2, QStringLiteral("Ctrl + C"), {16, 1, 6, 0});
        const QByteArray frame = ButtonSlots::writeFrame(table);
        QCOMPARE(frame.size(), 64);
        QCOMPARE(frame.left(8), QByteArray::fromHex("f0 09 00 00 2c 00 00 00"));
        QCOMPARE(frame.mid(16, 4), QByteArray::fromHex("10 01 06 00"));
        QCOMPARE(frame.mid(24, 4), QByteArray::fromHex("30 e2 00 00"));
        QCOMPARE(frame.mid(8, 8), QByteArray::fromHex("20 01 00 00 20 02 00 00"));
        QCOMPARE(frame.mid(48), QByteArray(16, '\0'));
        QCOMPARE(table.at(2).lang, QStringLiteral("105"));
    }

    void shortListKeepsBuiltInSlots()
    {
        ButtonTable table = ButtonSlots::factoryRecords().mid(0, 2);
        table[1].setAction({32, 0, 0, 0});
        const QByteArray frame = ButtonSlots::writeFrame(table);
        QCOMPARE(frame.mid(12, 4), QByteArray::fromHex("20 00 00 00"));
        QCOMPARE(frame.mid(44, 4), QByteArray::fromHex("f0 01 02 00"));
    }

    void readFrameAsksForTheTable()
    {
        QByteArray expected(64, '\0');
        expected[0] = static_cast<char>(0xF0);
        expected[1] = 8;
        expected[4] = 44;
        QCOMPARE(ButtonSlots::readFrame(), expected);
    }

    void decodeReadsSlotsFromByteSeven()
    {
        QList<ButtonAction> slotList = builtIn();
        slotList[3] = {112, 5, 1, 3};
        const auto table = ButtonSlots::decodeTable(answerWith(slotList));
        QVERIFY(table);
        QCOMPARE(table->size(), 10);
        QCOMPARE(table->at(3).action(), (ButtonAction{112, 5, 1, 3}));
        QCOMPARE(table->at(3).index, 3);
        QCOMPARE(table->at(9).action(), (ButtonAction{240, 1, 2, 0}));
        QVERIFY(table->at(3).keyName.isEmpty());
    }

    void decodeRefusesOtherAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QByteArray pushed = answerWith(builtIn());
        pushed[0] = static_cast<char>(250);
        QTest::newRow("empty answer") << QByteArray();
        QTest::newRow("pushed status report") << pushed;
        QTest::newRow("truncated") << answerWith(builtIn()).left(40);
    }
    void decodeRefusesOtherAnswers()
    {
        QFETCH(QByteArray, body);
        QVERIFY(!ButtonSlots::decodeTable(body));
    }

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
        const ButtonTable read = *ButtonSlots::decodeTable(answerWith(slotList));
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
            ButtonSlots::factoryRecords(), *ButtonSlots::decodeTable(answerWith(slotList)), label,
            QList<Macro>(3));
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
