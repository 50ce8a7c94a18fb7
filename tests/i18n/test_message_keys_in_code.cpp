// SPDX-License-Identifier: GPL-3.0-or-later
// Every message key that the program's code looks up has an English text: a mistyped key would
// otherwise show the key itself to the user.
#include "assets/asset_store.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace zt;

namespace {

/// The first argument of the call whose opening parenthesis is at `open`, or nothing when the
/// call does not close in this file.
std::optional<QString> firstArgument(const QString &text, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'(' || c == u'{' || c == u'[')
            ++depth;
        else if (c == u')' || c == u'}' || c == u']')
            --depth;
        if (depth == 0 || (depth == 1 && c == u','))
            return text.mid(open + 1, i - open - 1);
    }
    return std::nullopt;
}

struct KeyUse
{
    QString key;
    QString where;
};

/// Keys named as literals in the first argument of the translation calls `t(...)` (the
/// language service) and `tr(QStringLiteral(...))` (the command-line tool's wrapper).
QList<KeyUse> keysInSources(const QString &root)
{
    static const QRegularExpression call(QStringLiteral(R"((?:\bt|\btr)\((?=\s*[^")\s]))"));
    static const QRegularExpression literal(QStringLiteral(R"re(QStringLiteral\("([^"]+)"\))re"));
    QList<KeyUse> uses;
    for (const QString folder : {"ui", "src", "cli", "state", "buttons", "firmware", "protocol"}) {
        QDirIterator files(root + u'/' + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = call.globalMatch(text); match.hasNext();) {
                const auto found = match.next();
                const auto argument = firstArgument(text, found.capturedEnd() - 1);
                if (!argument)
                    continue;
                for (auto key = literal.globalMatch(*argument); key.hasNext();)
                    uses.append({key.next().captured(1), file.fileName()});
            }
        }
    }
    return uses;
}

} // namespace

class TestMessageKeysInCode : public QObject
{
    Q_OBJECT
private slots:
    void everyKeyHasAnEnglishText();
};

void TestMessageKeysInCode::everyKeyHasAnEnglishText()
{
    const auto english = AssetStore().readJson(QStringLiteral("/locales/en_US.json"));
    const auto own = AssetStore().readJson(QStringLiteral("/locales/program/en_US.json"));
    QVERIFY(english && english->isObject() && own && own->isObject());
    QJsonObject table = english->object();
    const QJsonObject ownTexts = own->object();
    for (auto it = ownTexts.constBegin(); it != ownTexts.constEnd(); ++it)
        table.insert(it.key(), it.value());

    const QList<KeyUse> uses = keysInSources(QStringLiteral(ZT_SOURCE_DIR));
    // The scan must see the code's lookups, or it would pass on nothing.
    QVERIFY2(uses.size() >= 20, qPrintable(QString::number(uses.size())));
    for (const KeyUse &use : uses)
        QVERIFY2(table.contains(use.key), qPrintable(use.key + QStringLiteral(" in ") + use.where));
}

QTEST_GUILESS_MAIN(TestMessageKeysInCode)
#include "test_message_keys_in_code.moc"
