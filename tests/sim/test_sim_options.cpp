// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sim_options.h"

#include <QTest>

using zt::SimOptions;

class TestSimOptions : public QObject
{
    Q_OBJECT
private slots:
    void parsesGoodForms_data();
    void parsesGoodForms();
    void refusesBadForms_data();
    void refusesBadForms();
    void textFormRoundTrips();
    void namesTheKeysGiven_data();
    void namesTheKeysGiven();
};

void TestSimOptions::parsesGoodForms_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<SimOptions>("expected");

    // Builds the expected value from the defaults plus the stated change, so each row also checks
    // that parsing left the other options alone.
    auto with = [](auto change) {
        SimOptions o;
        change(o);
        return o;
    };
    QTest::newRow("nothing") << QStringList{} << SimOptions{};
    QTest::newRow("bare flags") << QStringList{"mouse-off", "push-before-answer", "blank-settings"}
                                << with([](SimOptions &o) {
                                       o.mouseOff = true;
                                       o.pushBeforeAnswer = true;
                                       o.blankSettings = true;
                                   });
    // Assignments are applied in order: "yes" switches the flag on and "0" switches it off again,
    // which brings the result back to the defaults.
    QTest::newRow("flag with value, later wins")
        << QStringList{"mouse-off=yes", "mouse-off=0"} << SimOptions{};
    QTest::newRow("numbers") << QStringList{"answer-delay-ms=20", "drop-answers=3",
                                            "unplug-after-frames=7", "usb-frame-ms=1"}
                             << with([](SimOptions &o) {
                                    o.answerDelayMs = 20;
                                    o.dropAnswers = 3;
                                    o.unplugAfterFrames = 7;
                                    o.usbFrameMs = 1;
                                });
    // One text may hold several options separated by commas, and spaces around keys, values and
    // the equals sign are dropped.
    QTest::newRow("comma list and spaces")
        << QStringList{" version = 2.0.0 , mouse-off"} << with([](SimOptions &o) {
               o.version = "2.0.0";
               o.mouseOff = true;
           });
    // Keys beginning with "ota-" go into a map under their full name with the value still as text,
    // so "12" is not converted. A bare key is stored with an empty value.
    QTest::newRow("ota keys kept as given")
        << QStringList{"ota-fail-at-block=12", "ota-pause"} << with([](SimOptions &o) {
               o.ota.insert("ota-fail-at-block", "12");
               o.ota.insert("ota-pause", "");
           });
}

void TestSimOptions::parsesGoodForms()
{
    QFETCH(QStringList, input);
    QFETCH(SimOptions, expected);
    QString error;
    const auto options = SimOptions::parse(input, &error);
    QVERIFY2(options, qPrintable(error));
    QCOMPARE(*options, expected);
}

// errorPart is a fragment of the message, not the whole text, so a row pins down which fault was
// found without fixing the full wording.
void TestSimOptions::refusesBadForms_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("errorPart");

    QTest::newRow("unknown key") << "mouse-of"
                                 << "unknown simulator option \"mouse-of\"";
    QTest::newRow("number missing") << "answer-delay-ms"
                                    << "answer-delay-ms";
    QTest::newRow("not a number") << "drop-answers=many"
                                  << "\"many\"";
    QTest::newRow("negative") << "answer-delay-ms=-5"
                              << "from 0 to";
    QTest::newRow("too large") << "usb-frame-ms=5000"
                               << "usb-frame-ms";
    // Here the lower bound is 1, unlike the delay above, where 0 is allowed.
    QTest::newRow("unplug after no frame") << "unplug-after-frames=0"
                                           << "from 1 to";
    QTest::newRow("bad flag value") << "blank-settings=maybe"
                                    << "\"maybe\"";
    QTest::newRow("version two parts") << "version=3.1"
                                       << "three digits";
    // Each part of a version is a single digit, so 3.10.1 is refused although it has three parts.
    QTest::newRow("version two-digit part") << "version=3.10.1"
                                            << "three digits";
    // The prefix alone is not a key: something must follow "ota-" even though the names themselves
    // are not fixed.
    QTest::newRow("ota without name") << "ota-=1"
                                      << "needs a name";
    QTest::newRow("empty key") << "=3"
                               << "empty";
}

void TestSimOptions::refusesBadForms()
{
    QFETCH(QString, input);
    QFETCH(QString, errorPart);

    SimOptions options;
    // A value set beforehand makes the check below meaningful: a failed apply must leave the
    // object as it was, not reset it to defaults.
    options.answerDelayMs = 9;
    const SimOptions before = options;
    QString error;
    QVERIFY(!options.apply(input, &error));
    QVERIFY2(error.contains(errorPart), qPrintable(error));
    QCOMPARE(options, before);

    // One bad entry fails the complete list, even after a valid one.
    QVERIFY(!SimOptions::parse({"mouse-off", input}, &error));
}

void TestSimOptions::textFormRoundTrips()
{
    SimOptions options;
    options.mouseOff = true;
    options.answerDelayMs = 15;
    options.version = "2.1.0";
    options.unplugAfterFrames = 4;
    options.ota.insert("ota-drop-status", "3");
    QString error;
    // toStrings must give texts that parse accepts, so options can be handed on as text. The
    // values mix a flag, numbers, a version and an ota entry to cover the different forms.
    const auto again = SimOptions::parse(options.toStrings(), &error);
    QVERIFY2(again, qPrintable(error));
    QCOMPARE(*again, options);
}

void TestSimOptions::namesTheKeysGiven_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("keys");
    // A version given as the default's value is still given; a key that only holds the word
    // is another key.
    QTest::newRow("version at its default")
        << QStringList{"version=3.1.9"} << QStringList{"version"};
    // The keys come back trimmed and in the order given, across several texts. The comma at the
    // end of the first text adds no empty key.
    QTest::newRow("several in one text")
        << QStringList{" mouse-off , version = 2.0.0,", "ota-refuse"}
        << QStringList{"mouse-off", "version", "ota-refuse"};
    QTest::newRow("an ota key naming a version")
        << QStringList{"ota-new-version=3.3.3"} << QStringList{"ota-new-version"};
}

void TestSimOptions::namesTheKeysGiven()
{
    QFETCH(QStringList, input);
    QFETCH(QStringList, keys);
    // keysOf works on the texts and not on a parsed SimOptions, since equal values could not tell
    // a given default from an absent option.
    QCOMPARE(SimOptions::keysOf(input), keys);
}

QTEST_GUILESS_MAIN(TestSimOptions)
#include "test_sim_options.moc"
