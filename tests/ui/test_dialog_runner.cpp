// The seam of the panels' confirm and rename questions: queued answers stand in for the user,
// and without one the real modal dialog is shown.
#include "ui/dialog_runner.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace zt;

namespace {

/// Runs `act` on the modal dialog as soon as it is shown.
void whenModalShown(std::function<void(QWidget *)> act)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start();
}

} // namespace

class TestDialogRunner : public QObject
{
    Q_OBJECT
private slots:
    void queuedAnswersStandInForTheUser();
    void confirmShowsTheQuestion_data();
    void confirmShowsTheQuestion();
    void askTextShowsTheField_data();
    void askTextShowsTheField();
};

void TestDialogRunner::queuedAnswersStandInForTheUser()
{
    DialogRunner runner;
    runner.queueConfirm(true);
    runner.queueConfirm(false);
    runner.queueText(QStringLiteral("Match"));
    runner.queueText(std::nullopt);
    QCOMPARE(runner.pendingAnswers(), 4);

    // Each kind takes its own answers, in order, whatever the order of the questions.
    QCOMPARE(runner.askText(nullptr, {QStringLiteral("Rename"), {}, QStringLiteral("A"), 10}),
             std::optional<QString>(QStringLiteral("Match")));
    QVERIFY(runner.confirm(nullptr, {QStringLiteral("Delete"), QStringLiteral("Sure?"), {}, {}}));
    QVERIFY(!runner.confirm(nullptr, {QStringLiteral("Reset"), {}, {}, {}}));
    QCOMPARE(runner.askText(nullptr, {}), std::nullopt);
    QCOMPARE(runner.pendingAnswers(), 0);

    QCOMPARE(runner.confirmsAsked().size(), 2);
    QCOMPARE(runner.confirmsAsked()[0].text, QStringLiteral("Sure?"));
    QCOMPARE(runner.confirmsAsked()[1].title, QStringLiteral("Reset"));
    QCOMPARE(runner.textsAsked().size(), 2);
    QCOMPARE(runner.textsAsked()[0].text, QStringLiteral("A"));
}

void TestDialogRunner::confirmShowsTheQuestion_data()
{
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
    const bool answer = runner.confirm(nullptr, {QStringLiteral("Configurations"),
                                                 QStringLiteral("Delete this configuration?"),
                                                 QStringLiteral("Delete"), QStringLiteral("Keep")});
    QCOMPARE(answer, clickConfirm);
    QCOMPARE(shownText, QStringLiteral("Delete this configuration?"));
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
        auto *field = dialog ? dialog->findChild<QLineEdit *>() : nullptr;
        if (!field) {
            modal->close();
            return;
        }
        proposed = field->text();
        field->clear();
        QTest::keyClicks(field, QStringLiteral("Tournament 2025"));
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    const auto text = runner.askText(nullptr, {QStringLiteral("Rename"), QStringLiteral("Name"),
                                               QStringLiteral("Config 1"), 12});
    QCOMPARE(proposed, QStringLiteral("Config 1"));
    QCOMPARE(text, accept ? std::optional<QString>(QStringLiteral("Tournament 2")) : std::nullopt);
}

QTEST_MAIN(TestDialogRunner)
#include "test_dialog_runner.moc"
