// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/tray_labels.h"

#include <QTest>

using zt::trayAutostartLabel;
using zt::trayQuitLabel;
using zt::trayShowLabel;

// Checks the tray's label functions, which turn a language code into a text, against tables of
// expected strings. The functions do not share one lookup rule: the quit label needs a code
// written exactly as its table has it and otherwise falls back to Chinese, while the show and
// autostart labels go by language and fall back to English. Qt Test pairs each test with the
// function of the same name ending in _data and runs it once per row.
class TestTrayLabels : public QObject
{
    Q_OBJECT
private slots:
    void label_data();
    void label();
    void showAndAutostartLabels_data();
    void showAndAutostartLabels();
};

void TestTrayLabels::label_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    // The lookup is by the whole code, with no trimming to the language and no change of case or
    // separator. So "uk-UA" gives the Ukrainian text but "uk_UA" gives the fallback, and "en_GB"
    // falls back although "en" and "en_US" are known. A change that makes the matching more
    // lenient breaks the last group of rows.
    const QList<QPair<const char *, const char *>> rows = {
        // two-letter codes
        {"en", "Quit"},
        {"de", "Beenden"},
        {"fi", "Lopeta"},
        {"fr", "Quitter"},
        {"zh", "退出"},
        {"no", "Avslutt"},
        {"ja", "終了"},
        {"nl", "Afsluiten"},
        {"cs", "Ukončit"},
        {"ko", "종료"},
        {"sv", "Avsluta"},
        {"el", "Έξοδος"},
        {"pl", "Zakończ"},
        {"da", "Afslut"},
        {"uk", "Вийти"},
        {"ru", "Выйти"},
        {"it", "Esci"},
        {"tr", "Çıkış"},
        {"pt", "Sair"},
        {"es", "Salir"},
        {"ar", "الخروج"},
        // five-character codes
        {"en_US", "Quit"},
        {"fr_FR", "Quitter"},
        {"fr_CA", "Quitter"},
        {"fr_BE", "Quitter"},
        {"ja_JP", "終了"},
        {"ko_KR", "종료"},
        {"pl_PL", "Zakończ"},
        {"ru_RU", "Выйти"},
        {"it_IT", "Esci"},
        {"pt_PT", "Sair"},
        {"pt_BR", "Sair"},
        {"es_ES", "Salir"},
        {"es_MX", "Salir"},
        {"de_DE", "Beenden"},
        {"zh_CN", "退出"},
        {"zh_TW", "離開"},
        {"zh_HK", "離開"},
        {"nl_NL", "Afsluiten"},
        {"sv_SE", "Avsluta"},
        {"da_DK", "Afslut"},
        {"fi_FI", "Lopeta"},
        {"nb_NO", "Avslutt"},
        {"nn_NO", "Avslutt"},
        {"cs_CZ", "Ukončit"},
        {"el_GR", "Έξοδος"},
        {"uk-UA", "Вийти"},
        {"tr_TR", "Çıkış"},
        {"ar_SA", "الخروج"},
        // seven-character codes
        {"zh-Hant", "離開"},
        // not in the table: case, hyphen and underscore forms, other regions and lengths
        {"TR_TR", "退出"},
        {"tr_tr", "退出"},
        {"TR", "退出"},
        {"En", "退出"},
        {"EN_US", "退出"},
        {"en_GB", "退出"},
        {"en-US", "退出"},
        {"tr-TR", "退出"},
        {"uk_UA", "退出"},
        {"zh-Hans", "退出"},
        {"zh-hant", "退出"},
        {"", "退出"},
        {"e", "退出"},
        {"eng", "退出"},
        {"en_US_", "退出"},
        {"zh-Hant-TW", "退出"},
    };
    // The code doubles as the row's name in the test log; the empty code, found by its first
    // character being the terminator, needs a readable name instead. Both texts are decoded as
    // UTF-8, since the labels go beyond Latin-1.
    for (const auto &[code, label] : rows)
        QTest::newRow(*code ? code : "(empty)")
            << QString::fromUtf8(code) << QString::fromUtf8(label);
}

void TestTrayLabels::label()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(trayQuitLabel(code), expected);
}

void TestTrayLabels::showAndAutostartLabels_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("show");
    QTest::addColumn<QString>("autostart");
    // By language, whatever the region and its separator; English where the table has none.
    QTest::newRow("en_US") << "en_US"
                           << "Show"
                           << "Start with the session";
    QTest::newRow("tr_TR") << "tr_TR"
                           << "Göster"
                           << "Oturumla birlikte başlat";
    // The bare language gives the same texts as "tr_TR" above, so the region plays no part.
    QTest::newRow("tr") << "tr"
                        << "Göster"
                        << "Oturumla birlikte başlat";
    QTest::newRow("zh_CN") << "zh_CN"
                           << "显示"
                           << "登录时启动";
    // Chinese needs more than the language: the Hant script selects the traditional characters,
    // where "zh_CN" gets the simplified ones.
    QTest::newRow("zh-Hant") << "zh-Hant"
                             << "顯示"
                             << "登入時啟動";
    // The fallback is taken per label, not per language: Norwegian has a text for "Show" but none
    // for the autostart entry, which therefore comes out in English.
    QTest::newRow("nb_NO") << "nb_NO"
                           << "Vis"
                           << "Start with the session";
    QTest::newRow("unknown") << "xx"
                             << "Show"
                             << "Start with the session";
    QTest::newRow("empty") << ""
                           << "Show"
                           << "Start with the session";
}

void TestTrayLabels::showAndAutostartLabels()
{
    QFETCH(QString, code);
    QFETCH(QString, show);
    QFETCH(QString, autostart);
    QCOMPARE(trayShowLabel(code), show);
    QCOMPARE(trayAutostartLabel(code), autostart);
}

// The labels are plain strings, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestTrayLabels)
#include "test_tray_labels.moc"
