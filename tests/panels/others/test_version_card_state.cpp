// SPDX-License-Identifier: GPL-3.0-or-later
// The version card's lines and button for each connection and version.

#include "panels/others/version_card_state.h"

#include <QTest>

using namespace zt;

// Feeds VersionCardState::of a connection flag, a version text and a function that turns keys into
// words, then checks the values it returns. Qt Test calls each test slot once for every row of the
// slot with the same name ending in _data, so the column names and types there must match the
// QFETCH lines. No window is made, which is why the main without a GUI is enough.
class TestVersionCardState : public QObject
{
    Q_OBJECT
private slots:
    void card_data()
    {
        QTest::addColumn<bool>("wired");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("buttonKey");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("accent");

        // Through the receiver the button stays disabled, whatever the version.
        QTest::newRow("receiver, older") << false << "3.1.9"
                                         << "toBeConnected" << false << false;
        QTest::newRow("receiver, not read yet") << false << "1.0.1"
                                                << "toBeConnected" << false << false;
        QTest::newRow("cable, latest") << true << "3.2.2"
                                       << "latest" << false << false;
        // The parts compare as numbers: as text "3.10.0" would sort before "3.2.2" and ask for an
        // upgrade.
        QTest::newRow("cable, two-digit minor") << true << "3.10.0"
                                                << "latest" << false << false;
        QTest::newRow("cable, two-digit major") << true << "10.0.0"
                                                << "latest" << false << false;
        QTest::newRow("cable, older") << true << "3.1.9"
                                      << "upgradeNow" << true << true;
        QTest::newRow("cable, not read yet") << true << "1.0.1"
                                             << "upgradeNow" << true << true;
    }
    void card()
    {
        QFETCH(bool, wired);
        QFETCH(QString, version);
        QFETCH(QString, buttonKey);
        QFETCH(bool, enabled);
        QFETCH(bool, accent);
        // Wrapping the key, "latest" to "<latest>", shows in the result which key was asked for,
        // without loading a language.
        const auto keys = [](const QString &key) {
            return QStringLiteral("<%1>").arg(key);
        };
        const VersionCardState card = VersionCardState::of(wired, version, keys);
        QCOMPARE(card.title, QStringLiteral("<mouseFirmwareVersion>") + version);
        QCOMPARE(card.buttonKey, buttonKey);
        QCOMPARE(card.buttonEnabled, enabled);
        QCOMPARE(card.accentTip, accent);
        // The newest version is written out here, so this text and the "latest" rows have to move
        // together with it.
        QCOMPARE(card.tip, accent ? QStringLiteral("<latestVersion>：V3.2.2，<pleaseUpdate>")
                                  : QStringLiteral("<noNeedUpdate>"));
    }

    // The version follows its label as the label's language writes it.
    void titleSpacing_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title");
        QTest::newRow("Latin colon") << "Fare Donanım Sürümü:"
                                     << "Fare Donanım Sürümü: 3.1.9";
        QTest::newRow("full-width colon") << "鼠标固件版本："
                                          << "鼠标固件版本：3.1.9";
    }
    void titleSpacing()
    {
        QFETCH(QString, label);
        QFETCH(QString, title);
        // Answers each key with the same label, so the title depends on how that label ends: a
        // space follows ":" but not "：".
        const auto keys = [&](const QString &) {
            return label;
        };
        QCOMPARE(VersionCardState::of(true, QStringLiteral("3.1.9"), keys).title, title);
    }
};

QTEST_GUILESS_MAIN(TestVersionCardState)
#include "test_version_card_state.moc"
