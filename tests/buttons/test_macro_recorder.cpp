// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/macro_recorder.h"

#include <QSignalSpy>
#include <QTest>

using namespace zt;

namespace {

using Kind = RecorderEvent::Kind;

// Feeds made-up key and mouse events with chosen time stamps to a MacroRecorder and checks the
// action list it builds. A recorder is given an earlier list, a delay mode and a starting time by
// start(), then adds actions as handleEvent() is called, until stop(). describe() turns the result
// into short strings that the rows can spell out. As the times, in milliseconds, come from the
// test, no case depends on the clock, and each makes its own recorder.
RecorderEvent keyEvent(Kind kind, const char *code, double t, bool repeat = false,
                       const char *key = "")
{
    RecorderEvent e;
    e.kind = kind;
    e.code = QString::fromLatin1(code);
    e.key = QString::fromLatin1(key);
    e.repeat = repeat;
    e.timeStamp = t;
    return e;
}

RecorderEvent mouseEvent(Kind kind, int button, double t, bool onControl = false)
{
    RecorderEvent e;
    e.kind = kind;
    e.button = button;
    e.timeStamp = t;
    e.onControl = onControl;
    return e;
}

// "K:KeyA:down", "M:0:up", "D:120" for a compact view of an action list.
// A member of the stored form, as the recorder's actions are stored (a button as text).
QString stored(const MacroAction &a, const char *member)
{
    // A member that is missing or not a string gives a text no row expects, so a recorded button
    // stored as a number fails the comparison.
    const QJsonValue v = a.toJson().value(QLatin1String(member));
    return v.isString() ? v.toString() : QStringLiteral("<not text>");
}

QStringList describe(const QList<MacroAction> &actions)
{
    QStringList out;
    for (const auto &a : actions) {
        switch (a.type) {
        case MacroActionType::Key:
            out << QStringLiteral("K:%1:%2").arg(stored(a, "webCode"), stored(a, "action"));
            break;
        case MacroActionType::MouseButton:
            out << QStringLiteral("M:%1:%2").arg(stored(a, "webCode"), stored(a, "action"));
            break;
        case MacroActionType::Delay:
            // -1 marks an unset delay. A fraction would be printed, so "D:149" also shows that it
            // was dropped.
            out << QStringLiteral("D:%1").arg(a.delay.value_or(-1));
            break;
        }
    }
    return out;
}

} // namespace

// Lets the events travel in a QVariant, which the test columns need. It has to stand outside any
// namespace, hence the full type name.
Q_DECLARE_METATYPE(zt::RecorderEvent)

class TestMacroRecorder : public QObject
{
    Q_OBJECT

private slots:
    void records_data()
    {
        QTest::addColumn<bool>("standardDelay");
        QTest::addColumn<QList<RecorderEvent>>("events");
        QTest::addColumn<QStringList>("expected");

        // 1250.2 - 1100.7 = 149.5, and the fraction is dropped to give 149. Cutting each stamp to
        // a whole number first would give 150.
        QTest::newRow("first event gets no delay, the next the time between")
            << false
            << QList{keyEvent(Kind::KeyDown, "KeyA", 1100.7), keyEvent(Kind::KeyUp, "KeyA", 1250.2)}
            << QStringList{"K:KeyA:keydown", "D:149", "K:KeyA:keyup"};
        // Repeats leave the time reference alone too: the pause is 1100 - 1010 = 90, not the 30
        // since the last repeat.
        QTest::newRow("held key records one press")
            << false
            << QList{keyEvent(Kind::KeyDown, "KeyB", 1010),
                     keyEvent(Kind::KeyDown, "KeyB", 1040, true),
                     keyEvent(Kind::KeyDown, "KeyB", 1070, true),
                     keyEvent(Kind::KeyUp, "KeyB", 1100)}
            << QStringList{"K:KeyB:keydown", "D:90", "K:KeyB:keyup"};
        // The code is empty here, so the key name alone decides.
        QTest::newRow("shift without code is the right shift")
            << false << QList{keyEvent(Kind::KeyDown, "", 1000, false, "Shift")}
            << QStringList{"K:ShiftRight:keydown"};
        // The events are 7500 ms apart, but the pause is the 25 that records() hands to start().
        QTest::newRow("standard delay replaces measured time")
            << true
            << QList{mouseEvent(Kind::MouseDown, 2, 1500), mouseEvent(Kind::MouseUp, 2, 9000)}
            << QStringList{"M:2:mousedown", "D:25", "M:2:mouseup"};
        // The ignored release at 1400 must not count as the last event: 1450 - 1300 = 150, where
        // measuring from it would give 50.
        QTest::newRow("clicks on controls are not recorded")
            << false
            << QList{mouseEvent(Kind::MouseDown, 0, 1200, true),
                     mouseEvent(Kind::MouseDown, 0, 1300), mouseEvent(Kind::MouseUp, 0, 1400, true),
                     mouseEvent(Kind::MouseUp, 0, 1450)}
            << QStringList{"M:0:mousedown", "D:150", "M:0:mouseup"};
        // 200000 ms have passed, but 65535 is the longest pause a macro record accepts, so a
        // recorded wait can still be read back.
        QTest::newRow("a long wait is held at 65535 ms")
            << false
            << QList{keyEvent(Kind::KeyDown, "KeyA", 1000), keyEvent(Kind::KeyUp, "KeyA", 201000)}
            << QStringList{"K:KeyA:keydown", "D:65535", "K:KeyA:keyup"};
    }
    void records()
    {
        QFETCH(bool, standardDelay);
        QFETCH(QList<RecorderEvent>, events);
        QFETCH(QStringList, expected);
        MacroRecorder recorder;
        // Connected before start() so that no signal is missed.
        QSignalSpy changed(&recorder, &MacroRecorder::actionsChanged);
        recorder.start({}, standardDelay, 25, 1000);
        for (const auto &e : events)
            recorder.handleEvent(e);
        QCOMPARE(describe(recorder.actions()), expected);
        // The signal carries the whole list, not just what was added, so the last one must equal
        // the recorder's own.
        QCOMPARE(describe(changed.last().at(0).value<QList<MacroAction>>()), expected);
    }

    void resumingMeasuresFromTheNewStart()
    {
        MacroRecorder recorder;
        recorder.start({}, false, 0, 1000);
        recorder.handleEvent(keyEvent(Kind::KeyDown, "KeyA", 1100));
        recorder.stop();
        // After stop() an event is turned down with false and leaves no action, which the final
        // list confirms.
        QVERIFY(!recorder.handleEvent(keyEvent(Kind::KeyUp, "KeyA", 1200)));
        // Handing the recorder its own actions goes on with that list instead of clearing it.
        recorder.start(recorder.actions(), false, 0, 5000);
        recorder.handleEvent(keyEvent(Kind::KeyUp, "KeyA", 5300));
        // The first event after resuming does get a pause, because the list is not empty. It is
        // 5300 - 5000 = 300, so the time spent stopped does not count.
        QCOMPARE(describe(recorder.actions()),
                 (QStringList{"K:KeyA:keydown", "D:300", "K:KeyA:keyup"}));
    }

    void everyActionGetsItsOwnId()
    {
        MacroRecorder recorder;
        recorder.start({}, false, 0, 0);
        recorder.handleEvent(keyEvent(Kind::KeyDown, "KeyA", 10));
        recorder.handleEvent(keyEvent(Kind::KeyUp, "KeyA", 20));
        const auto &a = recorder.actions();
        QCOMPARE(a.size(), 3);
        QVERIFY(!a[0].id.isEmpty());
        // Checks each pair of the three, with the pause in the middle included.
        QVERIFY(a[0].id != a[1].id && a[1].id != a[2].id && a[0].id != a[2].id);
        // A recorded pause has an empty action, the form the record tests store for it; one
        // inserted by hand would say "time".
        QCOMPARE(a[1].toJson().value("action"), QJsonValue(QString()));
    }
};

QTEST_GUILESS_MAIN(TestMacroRecorder)
#include "test_macro_recorder.moc"
