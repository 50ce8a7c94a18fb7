// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/tray_labels.h"

#include <array>

namespace zt {

namespace {

// Finds the text of three tray menu entries by scanning constant tables for a language code. The
// Quit lookup compares the whole code with the table for its length. The Show and autostart
// lookups first answer the traditional Chinese codes, then cut the code down to its language and
// search one table. A code without a row gets a fixed fallback text, and nothing is kept between
// calls.
struct Label
{
    const char *code;
    const char *text;
};

// Two-letter, five-character and seven-character codes. "uk-UA" keeps its hyphen: the form
// with an underscore is not in the table.
constexpr auto TWO_LETTER = std::to_array<Label>({
    {"en", "Quit"},    {"de", "Beenden"}, {"fi", "Lopeta"},    {"fr", "Quitter"}, {"zh", "退出"},
    {"no", "Avslutt"}, {"ja", "終了"},    {"nl", "Afsluiten"}, {"cs", "Ukončit"}, {"ko", "종료"},
    {"sv", "Avsluta"}, {"el", "Έξοδος"},  {"pl", "Zakończ"},   {"da", "Afslut"},  {"uk", "Вийти"},
    {"ru", "Выйти"},   {"it", "Esci"},    {"tr", "Çıkış"},     {"pt", "Sair"},    {"es", "Salir"},
    {"ar", "الخروج"},
});

constexpr auto FIVE_CHARACTER = std::to_array<Label>({
    {"en_US", "Quit"},   {"fr_FR", "Quitter"},   {"fr_CA", "Quitter"}, {"fr_BE", "Quitter"},
    {"ja_JP", "終了"},   {"ko_KR", "종료"},      {"pl_PL", "Zakończ"}, {"ru_RU", "Выйти"},
    {"it_IT", "Esci"},   {"pt_PT", "Sair"},      {"pt_BR", "Sair"},    {"es_ES", "Salir"},
    {"es_MX", "Salir"},  {"de_DE", "Beenden"},   {"zh_CN", "退出"},    {"zh_TW", "離開"},
    {"zh_HK", "離開"},   {"nl_NL", "Afsluiten"}, {"sv_SE", "Avsluta"}, {"da_DK", "Afslut"},
    {"fi_FI", "Lopeta"}, {"nb_NO", "Avslutt"},   {"nn_NO", "Avslutt"}, {"cs_CZ", "Ukončit"},
    {"el_GR", "Έξοδος"}, {"uk-UA", "Вийти"},     {"tr_TR", "Çıkış"},   {"ar_SA", "الخروج"},
});

// "zh-Hans" has seven characters too, but no row here, so its Quit label is the fallback "退出".
constexpr auto SEVEN_CHARACTER = std::to_array<Label>({
    {"zh-Hant", "離開"},
});

// Keys must be bare lower-case languages, as languageOf() produces them. "nb" and "nn" need rows
// of their own because "nb_NO" is cut to "nb", not "no".
constexpr auto SHOW_LABELS = std::to_array<Label>({
    {"en", "Show"},     {"de", "Anzeigen"}, {"fi", "Näytä"},    {"fr", "Afficher"},
    {"zh", "显示"},     {"no", "Vis"},      {"nb", "Vis"},      {"nn", "Vis"},
    {"ja", "表示"},     {"nl", "Tonen"},    {"cs", "Zobrazit"}, {"ko", "표시"},
    {"sv", "Visa"},     {"el", "Εμφάνιση"}, {"pl", "Pokaż"},    {"da", "Vis"},
    {"uk", "Показати"}, {"ru", "Показать"}, {"it", "Mostra"},   {"tr", "Göster"},
    {"pt", "Mostrar"},  {"es", "Mostrar"},  {"ar", "إظهار"},
});

constexpr auto AUTOSTART_LABELS = std::to_array<Label>({
    {"en", "Start with the session"},
    {"tr", "Oturumla birlikte başlat"},
    {"zh", "登录时启动"},
    {"de", "Mit der Sitzung starten"},
    {"fr", "Démarrer avec la session"},
    {"es", "Iniciar con la sesión"},
});

// Returns the first matching row's text, a literal that outlives the call, or null so that the
// caller picks its own fallback.
template <std::size_t N> const char *find(const std::array<Label, N> &table, const QByteArray &code)
{
    for (const Label &label : table) {
        if (code == label.code)
            return label.text;
    }
    return nullptr;
}

} // namespace

QString trayQuitLabel(const QString &lang)
{
    const QByteArray code = lang.toUtf8();
    const char *text = nullptr;
    switch (lang.size()) {
    case 2:
        text = find(TWO_LETTER, code);
        break;
    case 5:
        text = find(FIVE_CHARACTER, code);
        break;
    case 7:
        text = find(SEVEN_CHARACTER, code);
        break;
    default:
        break;
    }
    return QString::fromUtf8(text ? text : "退出");
}

namespace {

bool traditionalChinese(const QString &lang)
{
    // Callers must ask this before languageOf(), which cuts "zh_TW" to "zh" and would give the
    // simplified text. The comparison is exact: "zh_tw" fails here and gets "显示".
    return lang == QLatin1String("zh_TW") || lang == QLatin1String("zh_HK") ||
           lang == QLatin1String("zh-Hant");
}

QByteArray languageOf(const QString &lang)
{
    // Cuts at the first "_", then at the first "-": "pt_BR" gives "pt" and "zh-Hant" gives "zh".
    // An empty code stays empty and matches no row.
    return lang.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower().toUtf8();
}

} // namespace

QString trayShowLabel(const QString &lang)
{
    if (traditionalChinese(lang))
        return QStringLiteral("顯示");
    const char *text = find(SHOW_LABELS, languageOf(lang));
    return QString::fromUtf8(text ? text : "Show");
}

QString trayAutostartLabel(const QString &lang)
{
    if (traditionalChinese(lang))
        return QStringLiteral("登入時啟動");
    const char *text = find(AUTOSTART_LABELS, languageOf(lang));
    return QString::fromUtf8(text ? text : "Start with the session");
}

} // namespace zt
