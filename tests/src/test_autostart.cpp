// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/asset_store.h"
#include "src/autostart.h"
#include "src/shell.h"
#include "src/tray_icon.h"
#include "ui/native_bridge.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace zt;

class TestAutostart : public QObject
{
    Q_OBJECT
private slots:
    void entryIsWrittenAndRemoved_data();
    void entryIsWrittenAndRemoved();
    void unwritableFolderIsReported();
    void trayEntrySwitchesTheSession();
};

void TestAutostart::entryIsWrittenAndRemoved_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << QStringLiteral("/usr/bin/zt460rx")
                           << QStringLiteral("Exec=/usr/bin/zt460rx --hidden");
    // Quoted as desktop entries want, the backslash of the quoting written twice.
    QTest::newRow("blank and quote")
        << QStringLiteral("/opt/My Tools/zt\"460rx")
        << QStringLiteral("Exec=\"/opt/My Tools/zt\\\\\"460rx\" --hidden");
}

void TestAutostart::entryIsWrittenAndRemoved()
{
    QFETCH(QString, executable);
    QFETCH(QString, exec);
    QTemporaryDir dir;
    Autostart autostart(AppIdentity::demo(), executable, dir.filePath(QStringLiteral("autostart")));
    QVERIFY(!autostart.isEnabled());
    QCOMPARE(autostart.entryPath(), dir.filePath(QStringLiteral("autostart/zt460rx-demo.desktop")));

    QCOMPARE(autostart.setEnabled(true), QString());
    QVERIFY(autostart.isEnabled());
    QFile file(autostart.entryPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QVERIFY(lines.contains(exec));
    QVERIFY(lines.contains(QStringLiteral("Name=ZT460RX demo (simulated mouse)")));
    QVERIFY(lines.contains(QStringLiteral("Icon=zt460rx-demo")));

    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.start(validator, {autostart.entryPath()});
        QVERIFY(validate.waitForFinished(30000));
        const QByteArray said = validate.readAllStandardOutput() + validate.readAllStandardError();
        QVERIFY2(validate.exitCode() == 0 && said.isEmpty(), said.constData());
    }

    // Writing again replaces it; switching off removes it, twice without complaint.
    QCOMPARE(autostart.setEnabled(true), QString());
    QCOMPARE(autostart.setEnabled(false), QString());
    QVERIFY(!autostart.isEnabled());
    QVERIFY(!QFile::exists(autostart.entryPath()));
    QCOMPARE(autostart.setEnabled(false), QString());
}

void TestAutostart::unwritableFolderIsReported()
{
    QTemporaryDir dir;
    // A file where the folder should be.
    QFile blocker(dir.filePath(QStringLiteral("autostart")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Autostart autostart(AppIdentity::program(), QStringLiteral("/usr/bin/zt460rx"),
                        blocker.fileName());
    const QString error = autostart.setEnabled(true);
    QVERIFY(error.contains(blocker.fileName()));
    QVERIFY(!autostart.isEnabled());
}

void TestAutostart::trayEntrySwitchesTheSession()
{
    QTemporaryDir dir;
    AssetStore assets;
    Shell shell(&assets);
    QVERIFY(!shell.tray()->autostartAction()); // offered only where the shell knows the place
    shell.setAutostart(std::make_unique<Autostart>(AppIdentity::program(),
                                                   QStringLiteral("/usr/bin/zt460rx"), dir.path()));
    const QString entry = dir.filePath(QStringLiteral("zt460rx.desktop"));

    QAction *action = shell.tray()->autostartAction();
    QVERIFY(action && action->isCheckable() && !action->isChecked());
    action->trigger();
    QVERIFY(QFile::exists(entry));
    // The menu is rebuilt with the state the session now has, in the page's language.
    QVERIFY(shell.tray()->autostartAction()->isChecked());
    shell.tray()->updateTrayLanguage(QStringLiteral("tr_TR"));
    QCOMPARE(shell.tray()->autostartAction()->text(), QStringLiteral("Oturumla birlikte başlat"));
    QVERIFY(shell.tray()->autostartAction()->isChecked());
    shell.tray()->autostartAction()->trigger();
    QVERIFY(!QFile::exists(entry));
    QVERIFY(!shell.tray()->autostartAction()->isChecked());
}

QTEST_MAIN(TestAutostart)
#include "test_autostart.moc"
