// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons/key_vocabulary.h"

#include "buttons/key_codes.h"

#include <QJsonArray>

namespace zt {

namespace {

// Turns two JSON key lists into four lists of groups and finds the label of a four-byte action in
// them. Loading hands both files to fromJson, which runs readGroups once per list and gives up at
// the first list that fails, so a vocabulary it returns has all four. actionLabel then searches
// these lists in a fixed order through findAction. Where the first three hold no match, it
// composes a text for keyboard and macro actions, and other types go to the fallback list.
constexpr int MACRO_TYPE = 112;
constexpr int KEYBOARD_TYPE = 16;

std::optional<int> byteMember(const QJsonObject &object, const char *name)
{
    const QJsonValue v = object.value(QLatin1String(name));
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // The range test comes before the conversion, because converting a double outside the range of
    // int is undefined. 255 passes, 256 does not, and 4.5 is refused because int(4.5) is 4.
    if (d < 0 || d > 255 || int(d) != d)
        return std::nullopt;
    return int(d);
}

std::optional<QList<KeyGroup>> readGroups(const QJsonObject &file, const char *list,
                                          const QString &fileName, QString *error)
{
    // Writes the message only if the caller passed an `error`, and returns the empty result so
    // that each check can end in a single return.
    const auto fail = [&](const QString &what) -> std::optional<QList<KeyGroup>> {
        if (error)
            *error = QStringLiteral("%1: %2").arg(fileName, what);
        return std::nullopt;
    };
    const QJsonValue groupsValue = file.value(QLatin1String(list));
    if (!groupsValue.isArray())
        return fail(QStringLiteral("no list \"%1\"").arg(QLatin1String(list)));

    QList<KeyGroup> groups;
    const QJsonArray groupArray = groupsValue.toArray();
    for (qsizetype g = 0; g < groupArray.size(); ++g) {
        // An element that is not an object turns into an empty one here, so the check for name and
        // keycodes below refuses it too.
        const QJsonObject groupObject = groupArray.at(g).toObject();
        const QJsonValue keycodes = groupObject.value(QLatin1String("keycodes"));
        if (!groupObject.value(QLatin1String("name")).isString() || !keycodes.isArray())
            return fail(QStringLiteral("group %1 of \"%2\" lacks a name or its keycodes")
                            .arg(g)
                            .arg(QLatin1String(list)));
        KeyGroup group;
        group.name = groupObject.value(QLatin1String("name")).toString();
        const QJsonArray entries = keycodes.toArray();
        for (qsizetype e = 0; e < entries.size(); ++e) {
            const QJsonObject o = entries.at(e).toObject();
            const auto type = byteMember(o, "type");
            const auto code1 = byteMember(o, "code1");
            const auto code2 = byteMember(o, "code2");
            const auto code3 = byteMember(o, "code3");
            // Tests whether each byte was read, not its value: a code of 0 is valid.
            if (!type || !code1 || !code2 || !code3)
                return fail(QStringLiteral("entry %1 of group \"%2\" has no valid action bytes")
                                .arg(e)
                                .arg(group.name));
            // The three texts may be absent, in which case toString gives an empty string; only
            // the four bytes are required.
            group.keycodes.append(KeyEntry{o.value(QLatin1String("name")).toString(),
                                           o.value(QLatin1String("desc")).toString(),
                                           o.value(QLatin1String("lang")).toString(), *type, *code1,
                                           *code2, *code3});
        }
        groups.append(group);
    }
    return groups;
}

// The first match in list order wins if two entries carry the same bytes. The pointer refers into
// `groups`, so it must not outlive that list or a change to it.
const KeyEntry *findAction(const QList<KeyGroup> &groups, int type, int c1, int c2, int c3)
{
    for (const KeyGroup &group : groups) {
        for (const KeyEntry &entry : group.keycodes) {
            if (entry.hasAction(type, c1, c2, c3))
                return &entry;
        }
    }
    return nullptr;
}

// The key of a keyboard action, named as the keyboard list names it; keys that list does not
// offer take their macro tile label.
QString keyName(const KeyVocabulary &vocabulary, int usage)
{
    // No key: an action made of modifiers alone then gets no trailing part in actionLabel.
    if (usage == 0)
        return {};
    // Searches with code1 as 0 because the modifiers are named separately; usage 4 looks for the
    // entry 16, 0, 4, 0.
    if (const KeyEntry *entry = findAction(vocabulary.keyboard(), KEYBOARD_TYPE, 0, usage, 0))
        return entry->name;
    return keyLabelFromUsage(usage);
}

} // namespace

std::optional<KeyVocabulary> KeyVocabulary::fromJson(const QJsonObject &assignment,
                                                     const QJsonObject &fallback, QString *error)
{
    const QString assignmentFile = QStringLiteral("/newKeyInfos.json");
    const QString fallbackFile = QStringLiteral("/keys.json");
    auto systemKey = readGroups(assignment, "systemKey", assignmentFile, error);
    // Each list is read only if the one before it succeeded. That keeps the first failure's
    // message in `error`, and makes the test of `system` alone enough to dereference all four
    // below.
    auto keyboard =
        systemKey ? readGroups(assignment, "Keyboard", assignmentFile, error) : std::nullopt;
    auto other = keyboard ? readGroups(assignment, "Other", assignmentFile, error) : std::nullopt;
    auto system = other ? readGroups(fallback, "system", fallbackFile, error) : std::nullopt;
    if (!system)
        return std::nullopt;
    KeyVocabulary vocabulary;
    vocabulary.m_systemKey = std::move(*systemKey);
    vocabulary.m_keyboard = std::move(*keyboard);
    vocabulary.m_other = std::move(*other);
    vocabulary.m_fallback = std::move(*system);
    return vocabulary;
}

std::optional<KeyVocabulary> KeyVocabulary::load(const AssetStore &assets, QString *error)
{
    const auto assignment = assets.readJson(QStringLiteral("/newKeyInfos.json"), error);
    if (!assignment)
        return std::nullopt;
    const auto fallback = assets.readJson(QStringLiteral("/keys.json"), error);
    if (!fallback)
        return std::nullopt;
    return fromJson(assignment->object(), fallback->object(), error);
}

QString actionLabel(const KeyVocabulary &vocabulary, const Translate &tr, int type, int code1,
                    int code2, int code3)
{
    // Calling an empty std::function throws, so without a translator the key itself is the text.
    const auto translate = [&tr](const QString &key) {
        return tr ? tr(key) : key;
    };

    if (const KeyEntry *e = findAction(vocabulary.systemKey(), type, code1, code2, code3))
        return translate(e->name);
    if (const KeyEntry *e = findAction(vocabulary.other(), type, code1, code2, code3))
        return translate(e->name);
    if (const KeyEntry *e = findAction(vocabulary.keyboard(), type, code1, code2, code3))
        return e->name;
    // Reached when no list holds the exact bytes, as with a key plus modifiers. This branch
    // returns even an empty text, so a keyboard action does not reach the fallback list.
    if (type == KEYBOARD_TYPE) {
        QStringList parts = modifierNames(code1);
        const QString key = keyName(vocabulary, code2);
        if (!key.isEmpty())
            parts.append(key);
        return parts.join(QLatin1Char('+'));
    }
    // code1 counts macros from 0 while the label counts from 1: code1 4 ends in "5".
    if (type == MACRO_TYPE)
        return translate(QStringLiteral("530")) + QString::number(code1 + 1);
    if (const KeyEntry *e = findAction(vocabulary.fallback(), type, code1, code2, code3))
        return translate(e->lang);
    return {};
}

} // namespace zt
