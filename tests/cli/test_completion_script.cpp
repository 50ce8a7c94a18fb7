// SPDX-License-Identifier: GPL-3.0-or-later
// The shell completions as a shell finds them: bash, with its completion framework, loads the
// built script from the data folder it would be installed in and completes command lines;
// every action word offered is one that assign takes.

#include "assets/asset_store.h"
#include "buttons/key_vocabulary.h"
#include "cli/action_resolver.h"
#include "cli/completion_script.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// Loads the completion as bash-completion does on the first TAB, shows how it is registered,
// then completes the words given as arguments (the last one is the word under the cursor).
const char DRIVER[] = R"(source /usr/share/bash-completion/bash_completion
__load_completion zt460rxctl || exit 3
complete -p zt460rxctl
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
_zt460rxctl zt460rxctl "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
printf '%s\n' "${COMPREPLY[@]}"
)";

// The DRIVER script sources the same path from a literal of its own, so the two have to be changed
// together. This copy lets the test report a missing framework by name before bash is started.
const QString FRAMEWORK = QStringLiteral("/usr/share/bash-completion/bash_completion");

} // namespace

// Two checks that need each other: the first runs the built script in a real bash, the second goes
// through the action words inside this process and asks the resolver about each one.
class TestCompletionScript : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the words after the program name, and the last of them is the one under the
    // cursor. An empty last word stands for a cursor after a space, with nothing typed yet.
    void bashCompletes_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("expected");
        // With true the offered words must equal the expected ones, order aside. With false the
        // expected words are only samples that must be among those offered.
        QTest::addColumn<bool>("exact");
        // The words as bash splits a command line: "=" is a word of its own.
        QTest::newRow("subcommand")
            << QStringList{QStringLiteral("se")}
            << QStringList{QStringLiteral("set"), QStringLiteral("settings")} << true;
        QTest::newRow("members of set")
            << QStringList{QStringLiteral("set"), QString()}
            << QStringList{QStringLiteral("dpi1_value="), QStringLiteral("report_rate="),
                           QStringLiteral("sleep_light=")}
            << false;
        // The assignment arrives as three words, so the word before the cursor is 800 and not a
        // member name. The completion still has to see that it is within set.
        QTest::newRow("a later member after an assignment")
            << QStringList{QStringLiteral("set"), QStringLiteral("dpi1_value"), QStringLiteral("="),
                           QStringLiteral("800"), QStringLiteral("dpi2")}
            << QStringList{QStringLiteral("dpi2_value=")} << true;
        QTest::newRow("slots of assign, never the left button")
            << QStringList{QStringLiteral("assign"), QString()}
            << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                           QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}
            << true;
        QTest::newRow("actions of assign")
            << QStringList{QStringLiteral("assign"), QStringLiteral("4"), QStringLiteral("Ctrl+Z")}
            << QStringList{QStringLiteral("Ctrl+Z")} << true;
        // The cursor word is the "=" itself and the word before it is --simulate. The modes are
        // offered bare, without the "=" in front.
        QTest::newRow("mode after --simulate=")
            << QStringList{QStringLiteral("--simulate"), QStringLiteral("=")}
            << QStringList{QStringLiteral("cable"), QStringLiteral("receiver"),
                           QStringLiteral("both")}
            << true;
        QTest::newRow("a word after --simulate is a subcommand")
            << QStringList{QStringLiteral("--simulate"), QStringLiteral("profile-s")}
            << QStringList{QStringLiteral("profile-switch")} << true;
        // The device value is deliberately spelt like a subcommand. If it were taken for one,
        // "sett" would be completed as a member of set instead of as settings.
        QTest::newRow("the value of --device is no subcommand")
            << QStringList{QStringLiteral("--device"), QStringLiteral("set"),
                           QStringLiteral("sett")}
            << QStringList{QStringLiteral("settings")} << true;
        QTest::newRow("options") << QStringList{QStringLiteral("info"), QStringLiteral("--js")}
                                 << QStringList{QStringLiteral("--json")} << true;
        QTest::newRow("subcommands of help")
            << QStringList{QStringLiteral("help"), QStringLiteral("firm")}
            << QStringList{QStringLiteral("firmware"), QStringLiteral("firmware-update")} << true;
        QTest::newRow("nothing after the last argument")
            << QStringList{QStringLiteral("profile-switch"), QStringLiteral("1"), QString()}
            << QStringList{} << true;
    }
    void bashCompletes()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, expected);
        QFETCH(bool, exact);
        // A machine without the framework fails here with a hint rather than being skipped.
        QVERIFY2(QFile::exists(FRAMEWORK), "bash-completion is not installed (scripts/setup)");
        QProcess bash;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Where the package installs it below the data folder, as bash-completion looks for it.
        env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral(ZT_DATA_DIR));
        // The framework searches the user's own completion folder before the data folders.
        // Pointing it at a folder that does not exist keeps a completion installed there from
        // being tested in place of the built one.
        env.insert(QStringLiteral("BASH_COMPLETION_USER_DIR"), QStringLiteral("/nonexistent"));
        bash.setProcessEnvironment(env);
        // After -c and the script, bash takes the next argument as $0, so "bash" fills that place
        // and "$@" begins with zt460rxctl. For the row "se" there are two arguments, which makes
        // COMP_CWORD 1, the index of "se".
        bash.start(QStringLiteral("bash"),
                   QStringList{QStringLiteral("-c"), QLatin1String(DRIVER), QStringLiteral("bash"),
                               QStringLiteral("zt460rxctl")} +
                       words);
        QVERIFY(bash.waitForFinished(30000));
        // The driver leaves with 3 when the framework finds no completion to load.
        QCOMPARE(bash.exitCode(), 0);
        // With no candidates printf still prints one empty line. Dropping empty parts turns that
        // into an empty list, which the last row compares against.
        QStringList lines = QString::fromUtf8(bash.readAllStandardOutput())
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        // The first line is the output of complete -p. Taking it off leaves only the candidates in
        // the list.
        QCOMPARE(lines.takeFirst(), QStringLiteral("complete -F _zt460rxctl zt460rxctl"));
        if (exact) {
            lines.sort();
            expected.sort();
            QCOMPARE(lines, expected);
            return;
        }
        for (const QString &word : std::as_const(expected))
            QVERIFY2(lines.contains(word), qPrintable(lines.join(QLatin1Char(' '))));
        QVERIFY(!lines.contains(QStringLiteral("dpi_flag="))); // read, never written
    }

    void everyActionWordIsOneAssignTakes()
    {
        const auto vocabulary = zt::KeyVocabulary::load(zt::AssetStore());
        QVERIFY(vocabulary);
        // The callback hands each key back unchanged and the last two arguments are empty, so
        // every word has to resolve with the vocabulary alone.
        const zt::cli::ActionResolver resolver(*vocabulary, [](const QString &key) { return key; },
                                               {}, {});
        const QStringList actions = zt::cli::completionWords().actions;
        // An empty or badly shortened list would let the loop below pass without proving much.
        QVERIFY(actions.size() > 100);
        for (const QString &word : actions) {
            zt::cli::Message error;
            QVERIFY2(resolver.resolve(word, &error), qPrintable(word));
        }
    }
};

QTEST_GUILESS_MAIN(TestCompletionScript)
#include "test_completion_script.moc"
