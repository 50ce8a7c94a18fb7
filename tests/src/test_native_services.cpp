// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/asset_store.h"
#include "src/main_window.h"
#include "src/native_services.h"
#include "src/shell.h"
#include "src/tray_icon.h"
#include "storage/storage.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

using namespace zt;

namespace {

/// A file dialog that answers `path` at once.
NativeServices::Dialog choosing(const QString &path)
{
    return [path](QWidget *, FileDialogOptions) -> QCoro::Task<std::optional<QString>> {
        co_return path;
    };
}

/// A desktop that tells the application in front, with one running application.
class TellingWatcher : public ForegroundWatcher
{
public:
    bool isAvailable() const override { return true; }
    QString unavailableKey() const override { return {}; }
    ForegroundApplication current() const override { return {}; }
    QList<RunningApplication> runningApplications() const override
    {
        RunningApplication game;
        game.application.path = QStringLiteral("/usr/games/quake");
        return {game};
    }
};

} // namespace

class TestNativeServices : public QObject
{
    Q_OBJECT
private slots:
    void refusesUnknownCommands_data();
    void refusesUnknownCommands();
    void trayLanguageFollowsEveryReport();
    void trayLanguageNeedsTextArgument();
    void quitEntryWorksAfterRebuilds();
    void cancelledDialogWritesNothing();
    void fileDialogsStartInTheLastFolder();
    void writeReplacesChosenFile();
    void writeRefusesPathNotChosen();
    void writeFailureIsReported();
    void fileDialogBelongsToItsOwner_data();
    void fileDialogBelongsToItsOwner();
    void openWithSystemRefusesOtherSchemes_data();
    void openWithSystemRefusesOtherSchemes();
    void undecodableTrayPictureStillBuildsIcon();
    void followingComesFromTheWatcher();

private:
    AssetStore m_assets;
};

void TestNativeServices::refusesUnknownCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("other") << QStringLiteral("read_dir");
    QTest::newRow("case") << QStringLiteral("Update_Tray_Language");
    QTest::newRow("empty") << QString();
}

void TestNativeServices::refusesUnknownCommands()
{
    QFETCH(QString, command);
    Shell shell(&m_assets);
    const CommandResult result = shell.services()->invoke(command, {});
    QVERIFY(!result.ok());
    QVERIFY(result.error.contains(command));
    QCOMPARE(shell.services()->commandNames(), QStringList{QStringLiteral("update_tray_language")});
}

void TestNativeServices::trayLanguageFollowsEveryReport()
{
    Shell shell(&m_assets);
    QCOMPARE(shell.tray()->quitAction()->text(), QStringLiteral("退出"));
    for (const auto &[lang, label] : QList<QPair<QString, QString>>{
             {"tr_TR", "Çıkış"}, {"en", "Quit"}, {"zh-Hans", "退出"}, {"en_US", "Quit"}}) {
        const CommandResult result = shell.services()->invoke(
            QStringLiteral("update_tray_language"), {{QStringLiteral("lang"), lang}});
        QVERIFY(result.ok());
        QVERIFY(result.value.isNull());
        QCOMPARE(shell.tray()->quitAction()->text(), label);
        QCOMPARE(shell.tray()->icon()->contextMenu(), shell.tray()->menu());
        // Show first, Quit last, whatever the language.
        QCOMPARE(shell.tray()->menu()->actions().constFirst(), shell.tray()->showAction());
        QCOMPARE(shell.tray()->menu()->actions().constLast(), shell.tray()->quitAction());
    }
}

void TestNativeServices::trayLanguageNeedsTextArgument()
{
    Shell shell(&m_assets);
    shell.services()->invoke(QStringLiteral("update_tray_language"),
                             {{QStringLiteral("lang"), QStringLiteral("tr")}});
    const CommandResult result = shell.services()->invoke(QStringLiteral("update_tray_language"),
                                                          {{QStringLiteral("lang"), 5}});
    QVERIFY(!result.ok());
    // The previous menu stays.
    QCOMPARE(shell.tray()->quitAction()->text(), QStringLiteral("Çıkış"));
}

void TestNativeServices::quitEntryWorksAfterRebuilds()
{
    Shell shell(&m_assets);
    QSignalSpy quit(&shell, &Shell::quitRequested);
    for (const char *lang : {"tr_TR", "de", "xx", "ja_JP"})
        shell.tray()->updateTrayLanguage(QString::fromLatin1(lang));
    QAction *entry = shell.tray()->quitAction();
    QVERIFY(entry);
    QCOMPARE(entry->data().toString(), QStringLiteral("quit"));
    QVERIFY(entry->isEnabled());
    QVERIFY(entry->shortcut().isEmpty());
    entry->trigger();
    QCOMPARE(quit.size(), 1);
}

void TestNativeServices::cancelledDialogWritesNothing()
{
    NativeServices services(nullptr);
    FileDialogOptions seen;
    services.setSaveDialog(
        [&](QWidget *, FileDialogOptions options) -> QCoro::Task<std::optional<QString>> {
            seen = options;
            co_return std::nullopt;
        });
    const FileDialogOptions options{{{QStringLiteral("JSON 文件"), {QStringLiteral("json")}}},
                                    QStringLiteral("profile.json")};
    QVERIFY(!QCoro::waitFor(services.saveFileDialog(nullptr, options)));
    QCOMPARE(QFileInfo(seen.defaultPath).fileName(), QStringLiteral("profile.json"));
    QCOMPARE(NativeServices::nameFilters(seen.filters), QStringLiteral("JSON 文件 (*.json)"));
}

void TestNativeServices::fileDialogsStartInTheLastFolder()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("exports")));
    const QString exports = dir.filePath(QStringLiteral("exports"));
    Storage storage(dir.filePath(QStringLiteral("storage.json")));
    QStringList starts;
    const auto answering = [&](std::optional<QString> path) {
        return [&starts, path](QWidget *,
                               FileDialogOptions options) -> QCoro::Task<std::optional<QString>> {
            starts.append(options.defaultPath);
            co_return path;
        };
    };
    // The working folder of the process is no place the user knows.
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    {
        NativeServices services(nullptr);
        services.setStorage(&storage);
        services.setSaveDialog(answering(exports + QStringLiteral("/profile.json")));
        services.setOpenDialog(answering(std::nullopt));
        QVERIFY(QCoro::waitFor(services.saveFileDialog(nullptr, {{}, QStringLiteral("a.json")})));
        QVERIFY(!QCoro::waitFor(services.openFileDialog(nullptr, {})));
    }
    // The next run of the program starts where the last file was chosen; a proposed path that
    // names its folder keeps it.
    NativeServices next(nullptr);
    next.setStorage(&storage);
    next.setOpenDialog(answering(std::nullopt));
    QVERIFY(!QCoro::waitFor(next.openFileDialog(nullptr, {{}, QStringLiteral("b.json")})));
    QVERIFY(!QCoro::waitFor(next.openFileDialog(nullptr, {{}, dir.filePath("c.json")})));
    // A folder that is gone no longer counts.
    QVERIFY(QDir(exports).removeRecursively());
    QVERIFY(!QCoro::waitFor(next.openFileDialog(nullptr, {})));
    QVERIFY(QDir::setCurrent(working));

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString first = QDir(documents).exists() ? documents : QDir::homePath();
    QCOMPARE(starts,
             (QStringList{QDir(first).filePath(QStringLiteral("a.json")), exports,
                          exports + QStringLiteral("/b.json"), dir.filePath("c.json"), first}));
    QCOMPARE(storage.getItem(NativeServices::lastFolderKey()), exports);
}

void TestNativeServices::writeReplacesChosenFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("profile.json"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }
    NativeServices services(nullptr);
    services.setSaveDialog(choosing(path));
    QCOMPARE(QCoro::waitFor(services.saveFileDialog(nullptr, {})), path);
    QString error;
    QVERIFY2(services.writeTextFile(path, QStringLiteral("{\"name\":\"Çıkış\"}"), &error),
             qPrintable(error));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QStringLiteral("{\"name\":\"Çıkış\"}").toUtf8());
}

void TestNativeServices::writeRefusesPathNotChosen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.txt"));
    NativeServices services(nullptr);
    QString error;
    QVERIFY(!services.writeTextFile(path, QStringLiteral("x"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
    QVERIFY(!services.readFile(path, 1024, &error));
}

void TestNativeServices::writeFailureIsReported()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing-folder/profile.json"));
    NativeServices services(nullptr);
    services.setSaveDialog(choosing(path));
    QVERIFY(QCoro::waitFor(services.saveFileDialog(nullptr, {})));
    QString error;
    QVERIFY(!services.writeTextFile(path, QStringLiteral("x"), &error));
    QVERIFY(!error.isEmpty());
}

void TestNativeServices::fileDialogBelongsToItsOwner_data()
{
    QTest::addColumn<bool>("ownerGoes");
    QTest::newRow("answered") << false;
    QTest::newRow("owner gone first") << true;
}

void TestNativeServices::fileDialogBelongsToItsOwner()
{
    QFETCH(bool, ownerGoes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("profile.json"));
    NativeServices services(nullptr);
    auto *owner = new QWidget;
    owner->show();
    std::optional<std::optional<QString>> answer;
    const auto ask = [&]() -> QCoro::Task<> {
        auto asking = services.saveFileDialog(owner, {{}, path});
        answer = co_await asking;
    };
    ask();
    // Shown without a loop of its own, over the owner.
    QVERIFY(!answer);
    QPointer<QFileDialog> dialog = owner->findChild<QFileDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    if (ownerGoes) {
        delete owner;
        QVERIFY(!dialog);
    } else {
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    }
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(*answer, ownerGoes ? std::nullopt : std::optional<QString>(path));
    QString error;
    QCOMPARE(services.writeTextFile(path, QStringLiteral("{}"), &error), !ownerGoes);
    QTRY_VERIFY(!dialog);
    if (!ownerGoes)
        delete owner;
}

void TestNativeServices::openWithSystemRefusesOtherSchemes_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("script") << QStringLiteral("javascript:alert(1)");
    QTest::newRow("custom scheme") << QStringLiteral("ssh://host");
    QTest::newRow("missing file") << QStringLiteral("/no/such/file.txt");
}

void TestNativeServices::openWithSystemRefusesOtherSchemes()
{
    QFETCH(QString, target);
    NativeServices services(nullptr);
    QString error;
    QVERIFY(!services.openWithSystem(target, &error));
    QVERIFY(error.contains(target));
}

void TestNativeServices::undecodableTrayPictureStillBuildsIcon()
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("favicon.png"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    TrayIcon tray(broken);
    QVERIFY(!tray.hasPicture());
    QVERIFY(tray.quitAction());
    QCOMPARE(tray.icon()->toolTip(), QStringLiteral("ZT460RX Gaming Mouse"));

    TrayIcon real(Shell::TRAY_PICTURE);
    QVERIFY(real.hasPicture());
    QCOMPARE(real.icon()->icon().availableSizes().value(0), QSize(256, 256));
}

void TestNativeServices::followingComesFromTheWatcher()
{
    NativeServices services(nullptr);
    // Until the shell hands its watcher over, nothing tells the application in front.
    QCOMPARE(services.followUnavailableKey(), QStringLiteral("followUnavailable"));
    QVERIFY(services.runningApplications().isEmpty());

    UnavailableWatcher unavailable(QStringLiteral("followNoProtocol"));
    services.setForegroundWatcher(&unavailable);
    QCOMPARE(services.followUnavailableKey(), QStringLiteral("followNoProtocol"));

    {
        TellingWatcher telling;
        services.setForegroundWatcher(&telling);
        QCOMPARE(services.followUnavailableKey(), QString());
        QCOMPARE(services.runningApplications().size(), 1);
        QCOMPARE(services.runningApplications().first().application.path,
                 QStringLiteral("/usr/games/quake"));
    }
    // A watcher that went is not asked.
    QCOMPARE(services.followUnavailableKey(), QStringLiteral("followUnavailable"));
}

QTEST_MAIN(TestNativeServices)
#include "test_native_services.moc"
