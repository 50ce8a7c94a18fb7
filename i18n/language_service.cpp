// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/language_service.h"

#include "assets/asset_store.h"
#include "i18n/punctuation.h"
#include "storage/storage.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>

namespace zt {

Q_LOGGING_CATEGORY(lcI18n, "zt.i18n")

namespace {

const QString LANGUAGE_KEY = QStringLiteral("language");
const QString DEFAULT_LANGUAGE = QStringLiteral("en_US");

// The tray's Quit label by language code, compared exactly, case included. Ukrainian's regional
// form is written with a hyphen ("uk-UA"); "uk_UA" is not in the table.
struct QuitLabel
{
    const char16_t *code;
    const char16_t *label;
};

constexpr QuitLabel QUIT_LABELS[] = {
    {u"en", u"Quit"},       {u"fr", u"Quitter"},   {u"ja", u"終了"},         {u"ko", u"종료"},
    {u"pl", u"Zakończ"},    {u"ru", u"Выйти"},     {u"pt", u"Sair"},         {u"de", u"Beenden"},
    {u"zh", u"退出"},       {u"nl", u"Afsluiten"}, {u"sv", u"Avsluta"},      {u"da", u"Afslut"},
    {u"it", u"Esci"},       {u"es", u"Salir"},     {u"fi", u"Lopeta"},       {u"no", u"Avslutt"},
    {u"cs", u"Ukončit"},    {u"el", u"Έξοδος"},    {u"uk", u"Вийти"},        {u"tr", u"Çıkış"},
    {u"ar", u"الخروج"},     {u"en_US", u"Quit"},   {u"fr_FR", u"Quitter"},   {u"fr_CA", u"Quitter"},
    {u"fr_BE", u"Quitter"}, {u"ja_JP", u"終了"},   {u"ko_KR", u"종료"},      {u"pl_PL", u"Zakończ"},
    {u"ru_RU", u"Выйти"},   {u"it_IT", u"Esci"},   {u"pt_PT", u"Sair"},      {u"pt_BR", u"Sair"},
    {u"es_ES", u"Salir"},   {u"es_MX", u"Salir"},  {u"de_DE", u"Beenden"},   {u"zh_CN", u"退出"},
    {u"zh_TW", u"離開"},    {u"zh_HK", u"離開"},   {u"nl_NL", u"Afsluiten"}, {u"sv_SE", u"Avsluta"},
    {u"da_DK", u"Afslut"},  {u"fi_FI", u"Lopeta"}, {u"nb_NO", u"Avslutt"},   {u"nn_NO", u"Avslutt"},
    {u"cs_CZ", u"Ukončit"}, {u"el_GR", u"Έξοδος"}, {u"uk-UA", u"Вийти"},     {u"tr_TR", u"Çıkış"},
    {u"ar_SA", u"الخروج"},  {u"zh-Hant", u"離開"},
};
constexpr const char16_t *DEFAULT_QUIT_LABEL = u"退出";

} // namespace

LanguageService::LanguageService(Storage *storage, const AssetStore *assets, QObject *parent)
    : QObject(parent), m_storage(storage), m_assets(assets)
{
    const std::optional<QString> stored =
        m_storage ? m_storage->getItem(LANGUAGE_KEY) : std::nullopt;
    m_language = normalizeLanguage(stored.value_or(QString()));
    // A missing or non-standard stored value is replaced by the code in use. A stored code
    // that is already standard is left alone: the store is not locked on every start.
    if (m_storage && stored != m_language)
        m_storage->setItem(LANGUAGE_KEY, m_language);
}

LanguageService::LanguageService(Storage *storage, const AssetStore *assets,
                                 const QString &unstored, QObject *parent)
    : QObject(parent), m_storage(storage), m_assets(assets)
{
    const std::optional<QString> stored =
        m_storage ? m_storage->getItem(LANGUAGE_KEY) : std::nullopt;
    m_language = normalizeLanguage(stored.value_or(unstored));
    if (m_storage && stored && stored != m_language)
        m_storage->setItem(LANGUAGE_KEY, m_language);
}

QString LanguageService::environmentLanguage()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (value.isEmpty())
            continue;
        // "tr_TR.UTF-8", "tr_TR@euro", "tr": the language decides, the region does not.
        const QString language = value.section(QLatin1Char('.'), 0, 0)
                                     .section(QLatin1Char('@'), 0, 0)
                                     .section(QLatin1Char('_'), 0, 0);
        return normalizeLanguage(language);
    }
    return DEFAULT_LANGUAGE;
}

QString LanguageService::normalizeLanguage(const QString &code)
{
    if (code == u"tr" || code == u"tr_TR")
        return QStringLiteral("tr_TR");
    if (code == u"zh" || code == u"zh_CN")
        return QStringLiteral("zh_CN");
    return DEFAULT_LANGUAGE;
}

QList<OfferedLanguage> LanguageService::offeredLanguages()
{
    return {{QStringLiteral("en_US"), QStringLiteral("English")},
            {QStringLiteral("tr_TR"), QStringLiteral("Türkçe")}};
}

QString LanguageService::trayQuitLabelFor(const QString &code)
{
    for (const QuitLabel &row : QUIT_LABELS) {
        if (code == QStringView(row.code))
            return QString::fromUtf16(row.label);
    }
    return QString::fromUtf16(DEFAULT_QUIT_LABEL);
}

QString LanguageService::language() const
{
    return m_language;
}

void LanguageService::setLanguage(const QString &code)
{
    m_language = normalizeLanguage(code);
    table(m_language); // load it now, so that the first texts after the signal are translated
    if (m_storage)
        m_storage->setItem(LANGUAGE_KEY, m_language);
    emit languageChanged(m_language);
}

QString LanguageService::t(const QString &key, const QVariantMap &params) const
{
    // A count picks the table's count form where it has one (key_one, key_other); Chinese has
    // the one form only.
    // A count form is taken from the current language's table only: an English "_one" must not
    // replace a language's own generic text.
    std::optional<QString> found;
    if (const auto count = params.constFind(QStringLiteral("count")); count != params.constEnd()) {
        const bool one = count->toInt() == 1 && !chinese();
        const Table &texts = table(m_language);
        const auto it =
            texts.constFind(key + (one ? QStringLiteral("_one") : QStringLiteral("_other")));
        if (it != texts.constEnd())
            found = *it;
    }
    // The table's text is punctuated, the values put into it are not: a name the user typed
    // stays as typed.
    const QString text = punctuated(found ? *found : lookup(key).value_or(key));
    if (params.isEmpty() || !text.contains(u"{{"))
        return text;

    // One pass over the text, so that a value that itself contains "{{name}}" stays as it is.
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{\\s*([^{}]+?)\\s*\\}\\}"));
    QString result;
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const auto value = params.constFind(match.captured(1));
        if (value == params.constEnd())
            continue;
        result += QStringView(text).sliced(last, match.capturedStart() - last);
        result += value->toString();
        last = match.capturedEnd();
    }
    result += QStringView(text).sliced(last);
    return result;
}

QString LanguageService::display(const QString &text) const
{
    // Only a message is punctuated: any other text is a name, shown as it was given.
    const std::optional<QString> found = lookup(text);
    return found ? punctuated(*found) : text;
}

QString LanguageService::punctuated(const QString &text) const
{
    return chinese() ? text : latinPunctuation(text);
}

bool LanguageService::chinese() const
{
    return m_language.startsWith(QLatin1String("zh"));
}

bool LanguageService::hasText(const QString &key) const
{
    return lookup(key).has_value();
}

QString LanguageService::trayQuitLabel() const
{
    return trayQuitLabelFor(m_language);
}

std::optional<QString> LanguageService::lookup(const QString &key) const
{
    for (const QString &code : {m_language, DEFAULT_LANGUAGE}) {
        const Table &texts = table(code);
        if (const auto it = texts.constFind(key); it != texts.constEnd())
            return *it;
    }
    return std::nullopt;
}

// Loads a table the first time its language is used: the described message table, then the
// program's own texts (assets/locales/program/) for keys the described table does not have. A
// table that cannot be read counts as empty, so its keys fall back to English and then to the
// key itself.
const LanguageService::Table &LanguageService::table(const QString &code) const
{
    if (const auto it = m_tables.constFind(code); it != m_tables.constEnd())
        return *it;

    Table texts;
    readTable(QStringLiteral("/locales/%1.json").arg(code), &texts);
    readTable(QStringLiteral("/locales/program/%1.json").arg(code), &texts);
    return *m_tables.insert(code, texts);
}

void LanguageService::readTable(const QString &path, Table *texts) const
{
    QString error;
    const std::optional<QJsonDocument> doc =
        m_assets ? m_assets->readJson(path, &error) : std::nullopt;
    if (!doc || !doc->isObject()) {
        qCWarning(lcI18n).noquote()
            << "cannot load message table" << path
            << (error.isEmpty() ? QStringLiteral("(not a JSON object)") : error);
        return;
    }
    const QJsonObject object = doc->object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it->isString() && !texts->contains(it.key()))
            texts->insert(it.key(), it->toString());
    }
}

} // namespace zt
