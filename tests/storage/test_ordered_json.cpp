// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ordered_json.h"

#include <QCborArray>
#include <QCborMap>
#include <QTest>

using zt::OrderedJson;

namespace {

// Builds, for 3 members, {"m0":0,"m1":1,"m2":2}. It has no spaces, so the text can be compared
// byte for byte with what write() gives.
QByteArray wideObject(int members)
{
    QByteArray text = "{";
    for (int i = 0; i < members; ++i)
        text += (i ? ",\"m" : "\"m") + QByteArray::number(i) + "\":" + QByteArray::number(i);
    return text + "}";
}

// Lists the names as the map iterates them. QCborMap keeps the order of insertion where
// QJsonObject sorts by name, which is what makes these checks possible.
QStringList keys(const QCborMap &map)
{
    QStringList names;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        names << it.key().toString();
    return names;
}

} // namespace

class TestOrderedJson : public QObject
{
    Q_OBJECT

private slots:
    // The names are out of alphabetical order at each level, down to an object inside a list:
    // sorting would turn z, a, m into a, m, z.
    void keepsTheOrderOfTheText()
    {
        QString error;
        const auto value =
            OrderedJson::read(R"({"z":1,"a":{"y":[1,{"q":2,"b":3}],"c":"x"},"m":2})", &error);
        QVERIFY2(value, qPrintable(error));
        const QCborMap map = value->toMap();
        QCOMPARE(keys(map), (QStringList{"z", "a", "m"}));
        QCOMPARE(keys(map.value(QStringLiteral("a")).toMap()), (QStringList{"y", "c"}));
        const QCborMap inner = map.value(QStringLiteral("a"))
                                   .toMap()
                                   .value(QStringLiteral("y"))
                                   .toArray()
                                   .at(1)
                                   .toMap();
        QCOMPARE(keys(inner), (QStringList{"q", "b"}));
        QCOMPARE(OrderedJson::write(*value),
                 QByteArray(R"({"z":1,"a":{"y":[1,{"q":2,"b":3}],"c":"x"},"m":2})"));
    }

    // A name given twice is one member: in its first place, with the value Qt keeps.
    void aNameGivenTwiceIsOneMember()
    {
        // The second "a" replaces the value 1 by 3 but does not move the member behind "b".
        const auto value = OrderedJson::read(R"({"a":1,"b":2,"a":3})");
        QVERIFY(value);
        QCOMPARE(keys(value->toMap()), (QStringList{"a", "b"}));
        QCOMPARE(value->toMap().value(QStringLiteral("a")).toInteger(), 3);
    }

    void byteOrderMarkIsSkipped()
    {
        QString error;
        const auto value = OrderedJson::read("\xEF\xBB\xBF{\"deviceModel\":\"m\"}", &error);
        QVERIFY2(value, qPrintable(error));
        QCOMPARE(value->toMap().value(QStringLiteral("deviceModel")).toString(),
                 QStringLiteral("m"));
        // The byte an error names counts the mark, as an editor shows the file.
        QString plain;
        QVERIFY(!OrderedJson::read("{\"a\":}", &plain));
        QVERIFY(!OrderedJson::read("\xEF\xBB\xBF{\"a\":}", &error));
        // Takes the last word of the message as the byte number. If the message ended in something
        // else, both would be 0 and the comparison below would fail, as the mark is 3 bytes long.
        const auto byte = [](const QString &text) {
            return text.section(u' ', -1).toInt();
        };
        QCOMPARE(byte(error), byte(plain) + 3);
    }

    // The bound itself is accepted and one more is refused, for objects and lists alike.
    void widthIsBounded_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("read");
        QTest::newRow("object at the bound") << wideObject(OrderedJson::MaxMembers) << true;
        QTest::newRow("object past it") << wideObject(OrderedJson::MaxMembers + 1) << false;
        QTest::newRow("50,000 members") << wideObject(50000) << false;
        // MaxMembers zeros with commas and one last zero make MaxMembers + 1 elements, one too
        // many.
        QByteArray list = "[" + QByteArray("0,").repeated(OrderedJson::MaxMembers) + "0]";
        QTest::newRow("list past it") << list << false;
        // The outer object and the list hold one element each, so this is refused only if the
        // width is checked at every depth.
        QTest::newRow("nested past it")
            << "{\"a\":[" + wideObject(OrderedJson::MaxMembers + 1) + "]}" << false;
    }
    void widthIsBounded()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, read);
        QString error;
        const auto value = OrderedJson::read(text, &error);
        QCOMPARE(bool(value), read);
        if (read) {
            QCOMPARE(value->toMap().size(), OrderedJson::MaxMembers);
            QCOMPARE(OrderedJson::write(*value), text);
        } else {
            // The number is written out here, so a change of MaxMembers needs a change of this
            // text too.
            QVERIFY2(error.contains(QLatin1String("more than 1024 members")), qPrintable(error));
        }
    }
};

QTEST_GUILESS_MAIN(TestOrderedJson)
#include "test_ordered_json.moc"
