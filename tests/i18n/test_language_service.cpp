// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/asset_store.h"
#include "i18n/language_service.h"
#include "storage/storage.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using zt::AssetStore;
using zt::LanguageService;
using zt::Storage;

// Checks how the language is chosen, stored and applied to texts, labels and punctuation. Each
// test, and each row of a table, starts with a new directory and store from init(), so no language
// carries over from one to the next. Tests of texts build a LanguageService over that store and
// the shared `m_assets`; the one on missing tables writes a small asset tree of its own. Storage
// is opened a second time on the same path where a test must see what another process would.
class TestLanguageService : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds its functions as private slots. It calls init() by name before each test and
    // each row, and takes the rows from the slot with the same name plus "_data".
    void init();
    void normalizeLanguage_data();
    void normalizeLanguage();
    void startTakesAndRewritesTheStoredLanguage_data();
    void startTakesAndRewritesTheStoredLanguage();
    void startLeavesAStandardStoredLanguageAlone();
    void lookup_data();
    void lookup();
    void placeholders_data();
    void placeholders();
    void placeholderValuesAreNotExpandedAgain();
    void display_data();
    void display();
    void punctuation_data();
    void punctuation();
    void changeIsAnnouncedAndKept();
    void missingTableFallsBackToEnglishThenKey();
    void trayQuitLabelFor_data();
    void trayQuitLabelFor();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after `m_dir`, so it is destroyed first, while its directory still exists.
    std::unique_ptr<Storage> m_storage;
    // Built without a root of its own, so the expected texts below depend on the program's real
    // tables and must change along with them.
    AssetStore m_assets;
    // One path for all, so that a test can open a second Storage on the same file.
    QString storagePath() const { return m_dir->filePath(QStringLiteral("storage.json")); }
};

void TestLanguageService::init()
{
    // Replacing the old object also removes the directory of the test before.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The directory is new and holds no storage.json, so no language is stored yet.
    m_storage = std::make_unique<Storage>(storagePath());
}

// The rule behind the rows: a short code (en, tr, zh) becomes its full form, a full form stays as
// it is, and anything else becomes en_US.
void TestLanguageService::normalizeLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en") << "en"
                        << "en_US";
    QTest::newRow("en_US") << "en_US"
                           << "en_US";
    QTest::newRow("tr") << "tr"
                        << "tr_TR";
    QTest::newRow("tr_TR") << "tr_TR"
                           << "tr_TR";
    QTest::newRow("zh") << "zh"
                        << "zh_CN";
    QTest::newRow("zh_CN") << "zh_CN"
                           << "zh_CN";
    QTest::newRow("empty") << ""
                           << "en_US";
    // Letter case counts: "TR_tr" is not put right to tr_TR but treated as unknown.
    QTest::newRow("other letter case") << "TR_tr"
                                       << "en_US";
    // Only the underscore form is known here, although trayQuitLabelFor() below does take some
    // codes with a hyphen.
    QTest::newRow("hyphen") << "tr-TR"
                            << "en_US";
    // The language part alone does not decide: zh_TW gives English, not zh_CN.
    QTest::newRow("other region") << "zh_TW"
                                  << "en_US";
    QTest::newRow("table without a choice") << "de_DE"
                                            << "en_US";
    // Codes are not trimmed: with a leading space even "tr" is unknown.
    QTest::newRow("padded") << " tr"
                            << "en_US";
}

void TestLanguageService::normalizeLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(LanguageService::normalizeLanguage(code), expected);
}

// Covers both halves of the start: which language the service takes, and that the store then holds
// the full code.
void TestLanguageService::startTakesAndRewritesTheStoredLanguage_data()
{
    // The optional keeps "nothing stored" apart from any stored string, so the test can skip
    // setItem() altogether.
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<QString>("expected");
    // Even with nothing stored, the start is expected to write en_US.
    QTest::newRow("nothing stored") << std::optional<QString>() << "en_US";
    QTest::newRow("tr") << std::optional<QString>("tr") << "tr_TR";
    QTest::newRow("zh") << std::optional<QString>("zh") << "zh_CN";
    QTest::newRow("zh_CN") << std::optional<QString>("zh_CN") << "zh_CN";
    // An unknown code is replaced in the store too: fr_FR is gone after the start.
    QTest::newRow("unknown") << std::optional<QString>("fr_FR") << "en_US";
}

void TestLanguageService::startTakesAndRewritesTheStoredLanguage()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(QString, expected);
    if (stored)
        m_storage->setItem(QStringLiteral("language"), *stored);
    // No setLanguage() follows, so whatever the store holds afterwards was written by the
    // constructor.
    LanguageService service(m_storage.get(), &m_assets);
    QCOMPARE(service.language(), expected);
    // Asks a new Storage on the same path, so the value must have reached the file and not just
    // the memory of `m_storage`.
    QCOMPARE(Storage(storagePath()).getItem(QStringLiteral("language")), expected);
}

void TestLanguageService::startLeavesAStandardStoredLanguageAlone()
{
    m_storage->setItem(QStringLiteral("language"), QStringLiteral("tr_TR"));
    // Another program holds the store: a start that wrote the language again would fail.
    QLockFile otherWriter(storagePath() + QStringLiteral(".lock"));
    // The lock must be held before the service starts, or the test would prove nothing. The 0
    // means not to wait for it.
    QVERIFY(otherWriter.tryLock(0));
    Storage store(storagePath(), nullptr, std::chrono::milliseconds(0));
    LanguageService service(&store, &m_assets);
    QCOMPARE(service.language(), QStringLiteral("tr_TR"));
    // This is the real check: the language would be tr_TR even if the start had tried to write and
    // failed, but then an error would be left here.
    QCOMPARE(store.lastError(), QString());
}

// The rows follow the order of the search: the chosen language's text, then the English one, then
// the key itself. Some texts come from the program and not from a table, and are found the same
// way.
void TestLanguageService::lookup_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en text") << "en_US"
                             << "dpiLevel"
                             << "DPI level";
    // An entry that exists but has no text counts as found, so the key must not be shown in its
    // place.
    QTest::newRow("en empty text is no miss") << "en_US"
                                              << "moveLight"
                                              << "";
    // Keys are strings even when they look like numbers; "52" is a name, not a position.
    QTest::newRow("en numeric key") << "en_US"
                                    << "52"
                                    << "Lighting Settings";
    // English is the last table asked, so a key it lacks comes back as it is, whatever the other
    // languages have.
    QTest::newRow("en key it lacks") << "en_US"
                                     << "111_dpiadd"
                                     << "111_dpiadd";
    QTest::newRow("en unknown key") << "en_US"
                                    << "noSuchKey"
                                    << "noSuchKey";
    // "dpiLevel" has a text above; in capitals it is another key, and an unknown one.
    QTest::newRow("keys are case-sensitive") << "en_US"
                                             << "DPILEVEL"
                                             << "DPILEVEL";
    QTest::newRow("tr text") << "tr_TR"
                             << "onboardConfig"
                             << "Taşınabilir Yapılandırma";
    QTest::newRow("tr version") << "tr_TR"
                                << "mouseFirmwareVersion"
                                << "Fare Donanım Sürümü:";
    QTest::newRow("tr latest") << "tr_TR"
                               << "latestVersion"
                               << "En son sürüm algılandı";
    QTest::newRow("tr own key") << "tr_TR"
                                << "wColor"
                                << "Beyaz";
    // Once the escapes are read and the two literals joined, the text holds a plain double quote
    // and a single backslash.
    QTest::newRow("tr program's own text") << "tr_TR"
                                           << "nameNoSpecial"
                                           << "Yapılandırma adı \" < > : / \\ | ? * ya da "
                                              "denetim karakterleri içeremez";
    QTest::newRow("zh program's own text") << "zh_CN"
                                           << "nameNoSpecial"
                                           << "配置名称不能包含特殊字符";
    // Has to give the Turkish text although the Turkish table has no such key, so the program's
    // own text goes before the English fallback.
    QTest::newRow("tr program's text for a key the table lacks") << "tr_TR"
                                                                 << "confirmUpgrade"
                                                                 << "Güncellemeyi onayla";
    // With no Turkish text for the key, the English one is shown.
    QTest::newRow("tr falls back: 10_name") << "tr_TR"
                                            << "10_name"
                                            << "TALVEN Brivo A";
    QTest::newRow("tr unknown key") << "tr_TR"
                                    << "noSuchKey"
                                    << "noSuchKey";
    QTest::newRow("zh text") << "zh_CN"
                             << "onboardConfig"
                             << "板载配置";
    // The full-width colon stays in Chinese, while the Turkish text for the same key ends in a
    // Latin one.
    QTest::newRow("zh version") << "zh_CN"
                                << "mouseFirmwareVersion"
                                << "鼠标固件版本：";
    QTest::newRow("zh latest") << "zh_CN"
                               << "latestVersion"
                               << "检测到最新版本";
    QTest::newRow("zh own key") << "zh_CN"
                                << "111_dpisubtract"
                                << "DPI -";
    QTest::newRow("zh falls back: loading") << "zh_CN"
                                            << "loading"
                                            << "Loading...";
    // A missing text is not borrowed from a third language: Chinese, then English, and then the
    // key.
    QTest::newRow("zh lacks tr's own key") << "zh_CN"
                                           << "bColor"
                                           << "bColor";
}

void TestLanguageService::lookup()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    LanguageService service(m_storage.get(), &m_assets);
    // This writes to the store as well, which does not matter to the next row, as init() makes a
    // new one.
    service.setLanguage(language);
    QCOMPARE(service.t(key), expected);
}

// A placeholder is a name in double braces, filled from the map entry of that name: "Found
// {{count}} devices" with count 2 gives "Found 2 devices".
void TestLanguageService::placeholders_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en count") << "en_US"
                              << "findDevice" << QVariantMap{{"count", 2}} << "Found 2 devices";
    QTest::newRow("tr count") << "tr_TR"
                              << "findDevice" << QVariantMap{{"count", 2}} << "2 cihaz bulundu";
    // The count form where the table has one: English for one, Turkish and Chinese have none.
    QTest::newRow("en count one") << "en_US"
                                  << "findDevice" << QVariantMap{{"count", 1}} << "Found 1 device";
    // Turkish uses one form for every number: "1 cihaz bulundu" here, "2 cihaz bulundu" above.
    QTest::newRow("tr count one") << "tr_TR"
                                  << "findDevice" << QVariantMap{{"count", 1}} << "1 cihaz bulundu";
    QTest::newRow("zh count one") << "zh_CN"
                                  << "findDevice" << QVariantMap{{"count", 1}} << "发现 1 个设备";
    QTest::newRow("zh val") << "zh_CN"
                            << "lessThan" << QVariantMap{{"val", 50}} << "小于 50";
    // Values may be strings as well as numbers. The text has no {{count}}, so the 3 is dropped
    // without a trace.
    QTest::newRow("value without placeholder ignored")
        << "en_US"
        << "lessThan" << QVariantMap{{"val", "100"}, {"count", 3}} << "Less than 100";
    // A name without a value stays visible, braces included. The 1 does not pick the singular
    // either, since it is given as `val` and not as `count`.
    QTest::newRow("no value leaves the placeholder")
        << "en_US"
        << "findDevice" << QVariantMap{{"val", 1}} << "Found {{count}} devices";
    QTest::newRow("text without placeholders")
        << "en_US"
        << "dpiLevel" << QVariantMap{{"count", 2}} << "DPI level";
    // A key without a text is its own text and is filled like any other: "nope {{count}}" with 7
    // gives "nope 7".
    QTest::newRow("missing key with values")
        << "en_US"
        << "nope {{count}}" << QVariantMap{{"count", 7}} << "nope 7";
}

void TestLanguageService::placeholders()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QVariantMap, params);
    QFETCH(QString, expected);
    LanguageService service(m_storage.get(), &m_assets);
    service.setLanguage(language);
    QCOMPARE(service.t(key, params), expected);
}

// Values must go in during a single pass. Here {{a}} turns into "{{b}}", which stays, while the
// {{b}} of the message turns into "x". Replacing one name after the other in the whole text would
// give "x and x". The message is no known key, so it serves as its own text.
void TestLanguageService::placeholderValuesAreNotExpandedAgain()
{
    LanguageService service(m_storage.get(), &m_assets);
    // A device or macro name typed by the user may look like a placeholder itself.
    QCOMPARE(service.t(QStringLiteral("{{a}} and {{b}}"),
                       {{QStringLiteral("a"), QStringLiteral("{{b}}")},
                        {QStringLiteral("b"), QStringLiteral("x")}}),
             QStringLiteral("{{b}} and x"));
}

// display() takes either a key or a finished text: a key is translated, with the English fallback,
// and anything else comes back unchanged.
void TestLanguageService::display_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("key en") << "en_US"
                            << "leftButton"
                            << "Left Button";
    QTest::newRow("key tr") << "tr_TR"
                            << "leftButton"
                            << "Sol Tuş";
    QTest::newRow("key only in English") << "tr_TR"
                                         << "10_name"
                                         << "TALVEN Brivo A";
    // A key combination is no key of a table, so it must pass through even in another language.
    QTest::newRow("plain text") << "tr_TR"
                                << "CTRL+SHIFT+A"
                                << "CTRL+SHIFT+A";
    QTest::newRow("empty") << "en_US"
                           << ""
                           << "";
}

void TestLanguageService::display()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    LanguageService service(m_storage.get(), &m_assets);
    service.setLanguage(language);
    QCOMPARE(service.display(text), expected);
}

// In the Latin-script languages full-width marks become their Latin counterparts, with the spaces
// that the wide marks made needless. Chinese texts keep theirs.
void TestLanguageService::punctuation_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("colon between") << "en_US"
                                   << "Tips：DPI"
                                   << "Tips: DPI";
    // A colon gets a space only if text follows, so none trails at the end.
    QTest::newRow("colon at the end") << "tr_TR"
                                      << "Hex value："
                                      << "Hex value:";
    // The opening parenthesis gets a space before it; the closing one ends the text and gets none
    // after it.
    QTest::newRow("parentheses") << "en_US"
                                 << "Hibernate setting（minutes）"
                                 << "Hibernate setting (minutes)";
    // The text already has spaces around the parentheses, so none are added.
    QTest::newRow("no doubled space") << "en_US"
                                      << "Rate （Hz） ok"
                                      << "Rate (Hz) ok";
    // Marks in a row: "（" gives " (", "）：" gives "): " with no space in between, both "，" and "、"
    // give ", ", and the final "。" gives a bare full stop.
    QTest::newRow("closing then colon") << "en_US"
                                        << "A（b）：c，d、e。"
                                        << "A (b): c, d, e.";
    // Latin marks are left as they are, including the space before the parenthesis.
    QTest::newRow("Latin text unchanged") << "tr_TR"
                                          << "Sürüm: V1 (Hz)"
                                          << "Sürüm: V1 (Hz)";
    QTest::newRow("Chinese keeps its marks") << "zh_CN"
                                             << "最新版本：V3.2.2，请更新"
                                             << "最新版本：V3.2.2，请更新";
}

// Checks where punctuation is changed and where not. For the value "Tips：DPI" in English,
// punctuated() gives "Tips: DPI", but as a value in the message "{{a}}（x）" it stays: the result is
// "Tips：DPI (x)". So the message's marks are changed and not those of the values put into it.
void TestLanguageService::punctuation()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    LanguageService service(m_storage.get(), &m_assets);
    service.setLanguage(language);
    QCOMPARE(service.punctuated(text), expected);
    // A message is shown punctuated, the values put into it and other names as given.
    QCOMPARE(service.t(QStringLiteral("{{a}}（x）"), {{QStringLiteral("a"), text}}),
             text + (language == QLatin1String("zh_CN") ? QStringLiteral("（x）")
                                                        : QStringLiteral(" (x)")));
    // display() leaves the marks alone, as the text may be a name someone typed.
    QCOMPARE(service.display(text), text);
    // The shipped table's own full-width colon is shown the Latin way.
    if (language == QLatin1String("en_US"))
        QCOMPARE(service.t(QStringLiteral("hexValue")), QStringLiteral("Hex value:"));
}

void TestLanguageService::changeIsAnnouncedAndKept()
{
    LanguageService service(m_storage.get(), &m_assets);
    QCOMPARE(service.trayQuitLabel(), QStringLiteral("Quit"));
    // Set up after the constructor, so it counts only the changes made by setLanguage().
    QSignalSpy spy(&service, &LanguageService::languageChanged);

    service.setLanguage(QStringLiteral("tr"));
    QCOMPARE(spy.size(), 1);
    // The first index is the emission, the second its argument. The signal carries the full code,
    // although "tr" was passed in.
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("tr_TR"));
    QCOMPARE(service.language(), QStringLiteral("tr_TR"));
    QCOMPARE(service.trayQuitLabel(), QStringLiteral("Çıkış"));
    QCOMPARE(service.t(QStringLiteral("cancel")), QStringLiteral("İptal"));

    // The other page, or the next run, starts in the language chosen here.
    Storage otherProcess(storagePath());
    // A second service on a second store must start in Turkish without being told, so
    // setLanguage() has already saved the choice by the time it returns.
    LanguageService nextPage(&otherProcess, &m_assets);
    QCOMPARE(nextPage.language(), QStringLiteral("tr_TR"));

    // An unknown code does not keep the current language: it switches to en_US, and that is
    // announced and stored like any other change.
    service.setLanguage(QStringLiteral("klingon"));
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("en_US"));
    // `otherProcess` was opened while tr_TR was stored, yet it must give the new value, so a store
    // may not rely on what it read when it was opened.
    QCOMPARE(otherProcess.getItem(QStringLiteral("language")), QStringLiteral("en_US"));
}

// Uses an asset tree with an English table, a damaged Chinese one and no Turkish one. Both faults
// must end in a warning and the English text, not in a failure.
void TestLanguageService::missingTableFallsBackToEnglishThenKey()
{
    const QString root = m_dir->filePath(QStringLiteral("assets"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/locales")));
    QFile english(root + QStringLiteral("/locales/en_US.json"));
    QVERIFY(english.open(QIODevice::WriteOnly));
    // "count" holds a number on purpose: only strings are texts, so a look-up must treat this
    // entry as missing.
    english.write(R"({"cancel": "Cancel", "count": 3})");
    // Closing writes out what QFile still buffers, before the service reads the file.
    english.close();
    QFile broken(root + QStringLiteral("/locales/zh_CN.json"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The JSON stops in the middle of an object, so it cannot be parsed.
    broken.write("{\"cancel\": ");
    broken.close();
    const AssetStore assets(root);

    m_storage->setItem(QStringLiteral("language"), QStringLiteral("tr_TR"));
    LanguageService service(m_storage.get(), &assets);
    // Qt Test fails if the announced message never comes. As this stands after the constructor,
    // the warning has to come from the first look-up, not from the start.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("tr_TR.json")));
    QCOMPARE(service.t(QStringLiteral("cancel")), QStringLiteral("Cancel"));
    QCOMPARE(service.t(QStringLiteral("count")), QStringLiteral("count")); // not a text
    // Neither table has "save", so the search ends at the key.
    QCOMPARE(service.t(QStringLiteral("save")), QStringLiteral("save"));

    // Announced before the switch, so the warning may come from setLanguage() or from the look-up
    // after it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("zh_CN.json")));
    service.setLanguage(QStringLiteral("zh"));
    QCOMPARE(service.t(QStringLiteral("cancel")), QStringLiteral("Cancel"));
}

// These codes follow other rules than normalizeLanguage(): many more languages are known, and an
// unknown code gets the simplified Chinese label instead of English.
void TestLanguageService::trayQuitLabelFor_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("label");
    QTest::newRow("tr_TR") << "tr_TR"
                           << "Çıkış";
    QTest::newRow("tr") << "tr"
                        << "Çıkış";
    // Letter case counts here too, so this code is unknown and gets the Chinese label.
    QTest::newRow("TR_tr") << "TR_tr"
                           << "退出";
    QTest::newRow("TR") << "TR"
                        << "退出";
    QTest::newRow("en") << "en"
                        << "Quit";
    QTest::newRow("en_US") << "en_US"
                           << "Quit";
    // The region is not simply cut off: en and en_US are known but en_GB is not, whereas fr_BE
    // below does get the French label.
    QTest::newRow("en_GB") << "en_GB"
                           << "退出";
    // The separator matters: Ukrainian is known with a hyphen, and the same code with an
    // underscore, in the next row, is not.
    QTest::newRow("uk-UA") << "uk-UA"
                           << "Вийти";
    QTest::newRow("uk_UA") << "uk_UA"
                           << "退出";
    // Chinese has two labels: zh-Hant and zh_TW get the traditional one, zh-Hans and zh_CN the
    // simplified one.
    QTest::newRow("zh-Hant") << "zh-Hant"
                             << "離開";
    QTest::newRow("zh-Hans") << "zh-Hans"
                             << "退出";
    QTest::newRow("zh_TW") << "zh_TW"
                           << "離開";
    QTest::newRow("zh_CN") << "zh_CN"
                           << "退出";
    QTest::newRow("fr_BE") << "fr_BE"
                           << "Quitter";
    // Two codes for Norwegian, nn_NO and the plain "no", lead to the same label.
    QTest::newRow("nn_NO") << "nn_NO"
                           << "Avslutt";
    QTest::newRow("no") << "no"
                        << "Avslutt";
    QTest::newRow("ar_SA") << "ar_SA"
                           << "الخروج";
    QTest::newRow("el") << "el"
                        << "Έξοδος";
    QTest::newRow("empty") << ""
                           << "退出";
}

// A static function, so no service, store or asset table takes part: the labels do not depend on
// the language files.
void TestLanguageService::trayQuitLabelFor()
{
    QFETCH(QString, code);
    QFETCH(QString, label);
    QCOMPARE(LanguageService::trayQuitLabelFor(code), label);
}

// Runs the tests with a QCoreApplication, so they need no display. The moc file is included below
// because the class with Q_OBJECT stands in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLanguageService)
#include "test_language_service.moc"
