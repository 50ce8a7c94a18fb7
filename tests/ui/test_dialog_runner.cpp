// SPDX-License-Identifier: GPL-3.0-or-later
// The seam of the panels' confirm and rename questions: queued answers stand in for the user,
// and without one the real modal dialog is shown.
#include "ui/dialog_runner.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <qcoro/qcorotask.h>

using namespace zt;

namespace {

/// Runs `act` on the modal dialog as soon as it is shown.
void whenModalShown(std::function<void(QWidget *)> act)
{
    // Polls every 10 ms because the question is shown later, from the event loop that the caller
    // enters while it waits. So this must be called before the question is asked. The timer is
    // also the context of its own connection, so the lambda goes when the timer does.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped before `act` runs, so that an event loop entered inside `act` cannot fire it
            // a second time. The deletion is deferred because this lambda, which holds the copy of
            // `act`, is still running.
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start();
}

} // namespace

// Each test makes its own runner, so no queued answer or logged question passes from one test to
// the next. A slot ending in `_data` fills the rows that its namesake runs through, once per row.
class TestDialogRunner : public QObject
{
    Q_OBJECT
private slots:
    void queuedAnswersStandInForTheUser();
    void confirmShowsTheQuestion_data();
    void confirmShowsTheQuestion();
    void askTextShowsTheField_data();
    void askTextShowsTheField();
    void questionGoesWithItsParent_data();
    void questionGoesWithItsParent();
};

void TestDialogRunner::queuedAnswersStandInForTheUser()
{
    DialogRunner runner;
    // The four answers are counted together over both kinds. A queued `nullopt` is an answer too:
    // it stands for a cancelled text question.
    runner.queueConfirm(true);
    runner.queueConfirm(false);
    runner.queueText(QStringLiteral("Match"));
    runner.queueText(std::nullopt);
    QCOMPARE(runner.pendingAnswers(), 4);

    // Each kind takes its own answers, in order, whatever the order of the questions.
    QCOMPARE(QCoro::waitFor(
                 runner.askText(nullptr, {QStringLiteral("Rename"), {}, QStringLiteral("A"), 10})),
             std::optional<QString>(QStringLiteral("Match")));
    QVERIFY(QCoro::waitFor(
        runner.confirm(nullptr, {QStringLiteral("Delete"), QStringLiteral("Sure?"), {}, {}})));
    QVERIFY(!QCoro::waitFor(runner.confirm(nullptr, {QStringLiteral("Reset"), {}, {}, {}})));
    // This `nullopt` is the second queued text. The count falling to 0 shows that it came from the
    // queue and not from a dialog.
    QCOMPARE(QCoro::waitFor(runner.askText(nullptr, {})), std::nullopt);
    QCOMPARE(runner.pendingAnswers(), 0);

    // Questions are logged by kind, in the order asked: "Sure?" and "Reset" are entries 0 and 1 of
    // the confirms although a text question came before them.
    QCOMPARE(runner.confirmsAsked().size(), 2);
    QCOMPARE(runner.confirmsAsked()[0].text, QStringLiteral("Sure?"));
    QCOMPARE(runner.confirmsAsked()[1].title, QStringLiteral("Reset"));
    QCOMPARE(runner.textsAsked().size(), 2);
    QCOMPARE(runner.textsAsked()[0].text, QStringLiteral("A"));
}

void TestDialogRunner::confirmShowsTheQuestion_data()
{
    // The value is both what the handler does and the answer expected, so one comparison serves
    // both rows.
    QTest::addColumn<bool>("clickConfirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("escaped") << false;
}

void TestDialogRunner::confirmShowsTheQuestion()
{
    QFETCH(bool, clickConfirm);
    DialogRunner runner;
    QString shownText;
    QStringList buttons;
    // Whatever it finds, the handler closes the dialog, so that a failure cannot hang the test.
    whenModalShown([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        shownText = box->text();
        // The button is found by its label. If no label matches, Escape is sent even in the
        // "confirmed" row, which then fails on the answer.
        QAbstractButton *confirm = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            buttons << button->text();
            if (button->text() == QStringLiteral("Delete"))
                confirm = button;
        }
        if (clickConfirm && confirm)
            confirm->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    // Waiting here runs the event loop that lets the poll fire. It also keeps this function's
    // locals alive while the handler writes to them by reference.
    const bool answer = QCoro::waitFor(runner.confirm(
        nullptr, {QStringLiteral("Configurations"), QStringLiteral("Delete this configuration?"),
                  QStringLiteral("Delete"), QStringLiteral("Keep")}));
    QCOMPARE(answer, clickConfirm);
    QCOMPARE(shownText, QStringLiteral("Delete this configuration?"));
    // Sorted so that the check covers the two labels and not the order in which the box lists
    // them.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("Delete"), QStringLiteral("Keep")}));
}

void TestDialogRunner::askTextShowsTheField_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted, cut to the limit") << true;
    QTest::newRow("cancelled") << false;
}

void TestDialogRunner::askTextShowsTheField()
{
    QFETCH(bool, accept);
    DialogRunner runner;
    QString proposed;
    whenModalShown([&](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        // Null both for another kind of dialog and for an input dialog without a line edit; either
        // way the dialog is closed and the comparisons below fail.
        auto *field = dialog ? dialog->findChild<QLineEdit *>() : nullptr;
        if (!field) {
            modal->close();
            return;
        }
        // The proposal has to be read before the field is cleared for typing.
        proposed = field->text();
        field->clear();
        QTest::keyClicks(field, QStringLiteral("Tournament 2025"));
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    const auto text =
        QCoro::waitFor(runner.askText(nullptr, {QStringLiteral("Rename"), QStringLiteral("Name"),
                                                QStringLiteral("Config 1"), 12}));
    QCOMPARE(proposed, QStringLiteral("Config 1"));
    // With a limit of 12, "Tournament 2025" keeps its ten letters, the space and the first digit.
    // Cancelling gives `nullopt` although the same text was typed.
    QCOMPARE(text, accept ? std::optional<QString>(QStringLiteral("Tournament 2")) : std::nullopt);
}

void TestDialogRunner::questionGoesWithItsParent_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("confirm") << QStringLiteral("confirm");
    QTest::newRow("own dialog") << QStringLiteral("own");
    QTest::newRow("text") << QStringLiteral("text");
    QTest::newRow("choice") << QStringLiteral("choice");
}

void TestDialogRunner::questionGoesWithItsParent()
{
    QFETCH(QString, kind);
    DialogRunner runner;
    // On the heap, since the test deletes it while the question is still open.
    auto *page = new QWidget;
    page->show();
    // No loop of its own: the question is on screen while the caller's turn has returned.
    std::optional<QVariant> answer;
    // The captures live in this closure and not in the coroutine's frame, so `ask` must stay a
    // named local that outlives the suspended coroutine.
    const auto ask = [&]() -> QCoro::Task<> {
        if (kind == QLatin1String("text")) {
            auto asking = runner.askText(page, {QStringLiteral("Rename"), {}, {}, 0});
            const auto text = co_await asking;
            // Two levels of emptiness: an unset `answer` means that the caller has not resumed,
            // while an invalid QVariant inside it means that the text question was cancelled.
            answer = text ? QVariant(*text) : QVariant();
        } else if (kind == QLatin1String("choice")) {
            auto asking =
                runner.choose(page, {{}, {}, {QStringLiteral("Save"), QStringLiteral("Leave")}, 1});
            const int chosen = co_await asking;
            answer = chosen;
        } else {
            ConfirmRequest request{QStringLiteral("Delete"), {}, {}, {}};
            if (kind == QLatin1String("own"))
                request.dialog = [](QWidget *parent) {
                    // Made as a child of the page, so that it is found below and destroyed along
                    // with it.
                    return new QDialog(parent);
                };
            auto asking = runner.confirm(page, request);
            const bool confirmed = co_await asking;
            answer = confirmed;
        }
    };
    // The coroutine runs at once up to its first suspension, so the dialog can be looked up as
    // soon as this returns.
    ask();
    QVERIFY(!answer);
    // A QPointer turns null when the dialog is destroyed, which is what the check after the
    // deletion reads.
    QPointer<QDialog> dialog = page->findChild<QDialog *>();
    QVERIFY(dialog && dialog->isVisible());

    // The page goes inside the same turn: the caller hears no from the event loop, after it.
    delete page;
    QVERIFY(!dialog);
    QVERIFY(!answer);
    QTRY_VERIFY(answer.has_value());
    // Losing the parent counts as a refusal in each kind: no text, false for both confirms, and
    // for the choice the index 1 passed in the request, here "Leave".
    if (kind == QLatin1String("text"))
        QVERIFY(!answer->isValid());
    else if (kind == QLatin1String("choice"))
        QCOMPARE(answer->toInt(), 1);
    else
        QCOMPARE(answer->toBool(), false);
    QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
            std::none_of(QApplication::topLevelWidgets().cbegin(),
                         QApplication::topLevelWidgets().cend(),
                         [](const QWidget *w) { return w->isVisible(); }));
}

QTEST_MAIN(TestDialogRunner)
#include "test_dialog_runner.moc"
