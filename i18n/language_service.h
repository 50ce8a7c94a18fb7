// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace zt {

class AssetStore;
class Storage;

/// A language the home page's menu offers, with its label in that language.
struct OfferedLanguage
{
    QString code;
    QString label;
};

/// The current language of one page: its choice, kept under "language" in Storage, and the
/// lookup of every visible text in the message tables (current language, then English, then the
/// key itself).
class LanguageService : public QObject
{
    Q_OBJECT

public:
    /// Takes the stored language (normalised; English when none) and stores it back normalised.
    LanguageService(Storage *storage, const AssetStore *assets, QObject *parent = nullptr);
    /// As above, but with nothing stored takes `unstored` (normalised) for this run only and
    /// stores nothing, so that a tool following the system's language never changes the
    /// window's.
    LanguageService(Storage *storage, const AssetStore *assets, const QString &unstored,
                    QObject *parent = nullptr);

    /// The language the system's locale variables ask for (LC_ALL, LC_MESSAGES, LANG, the
    /// first one set), normalised; English for one without a table.
    static QString environmentLanguage();

    /// Maps "en"/"en_US", "tr"/"tr_TR", "zh"/"zh_CN" to the full code; anything else to "en_US".
    static QString normalizeLanguage(const QString &code);
    /// The languages the home page's menu offers (Chinese is reached only through a stored value).
    static QList<OfferedLanguage> offeredLanguages();
    /// The tray's Quit label for a language code, compared exactly; "退出" for an unknown code.
    static QString trayQuitLabelFor(const QString &code);

    /// The current language: "en_US", "tr_TR" or "zh_CN".
    QString language() const;
    /// Normalises code, makes it current, stores it under "language" and emits languageChanged.
    void setLanguage(const QString &code);
    /// The text of key in the current language, else in English, else the key itself; every
    /// "{{name}}" whose name is in params is replaced by that value. With a "count" among the
    /// params, the key's count form (key_one for 1, key_other else) is taken where there is one.
    QString t(const QString &key, const QVariantMap &params = {}) const;
    /// A label held as a message key is shown translated, any other text unchanged.
    QString display(const QString &text) const;
    /// The text as the current language punctuates it: unchanged in Chinese, with Latin
    /// punctuation in every other language (the tables write full-width marks even in English,
    /// and a Latin font has none of them). Texts the code glues together go through here.
    QString punctuated(const QString &text) const;
    /// Whether key has a text in the current language or in English.
    bool hasText(const QString &key) const;
    /// The tray's Quit label for the current language.
    QString trayQuitLabel() const;

signals:
    /// Emitted on every setLanguage, so that every visible text and the tray can follow.
    void languageChanged(const QString &code);

private:
    using Table = QHash<QString, QString>;

    const Table &table(const QString &code) const;
    void readTable(const QString &path, Table *texts) const;
    std::optional<QString> lookup(const QString &key) const;
    bool chinese() const;

    Storage *m_storage;
    const AssetStore *m_assets;
    QString m_language;
    mutable QHash<QString, Table> m_tables;
};

} // namespace zt
