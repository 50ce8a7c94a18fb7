// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/asset_store.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace zt {

/// Looks up the text of a message key in the current language (the key itself when none).
using Translate = std::function<QString(const QString &key)>;

/// One assignable function: its label and the four action bytes sent to the mouse.
struct KeyEntry
{
    QString name; ///< a message key or a literal label, by list
    QString desc; ///< command list: message key of the description, or empty
    QString lang; ///< fallback vocabulary: message key of the label
    int type = 0;
    int code1 = 0;
    int code2 = 0;
    int code3 = 0;

    /// Whether this entry carries exactly these four action bytes.
    bool hasAction(int t, int c1, int c2, int c3) const
    {
        return type == t && code1 == c1 && code2 == c2 && code3 == c3;
    }
};

/// A titled group of entries, in display order.
struct KeyGroup
{
    QString name; ///< message key of the group header
    QList<KeyEntry> keycodes;
};

/// The assignment lists (system, keyboard, command) and the fallback vocabulary, as the data
/// files "/newKeyInfos.json" and "/keys.json" hold them.
class KeyVocabulary
{
public:
    /// Reads both data files from the assets; sets `error` and yields nothing when one is
    /// missing or malformed.
    static std::optional<KeyVocabulary> load(const AssetStore &assets, QString *error = nullptr);
    /// Builds the vocabulary from the two files' contents.
    static std::optional<KeyVocabulary>
    fromJson(const QJsonObject &assignment, const QJsonObject &fallback, QString *error = nullptr);

    /// The system list (`systemKey`): labels are message keys.
    const QList<KeyGroup> &systemKey() const { return m_systemKey; }
    /// The keyboard list (`Keyboard`): labels are shown unchanged.
    const QList<KeyGroup> &keyboard() const { return m_keyboard; }
    /// The command list (`Other`).
    const QList<KeyGroup> &other() const { return m_other; }
    /// The fallback vocabulary (`system` of keys.json), used only to name values read back.
    const QList<KeyGroup> &fallback() const { return m_fallback; }

private:
    QList<KeyGroup> m_systemKey;
    QList<KeyGroup> m_keyboard;
    QList<KeyGroup> m_other;
    QList<KeyGroup> m_fallback;
};

/// The label of a four-byte action read from the mouse, in the language of `tr`: the system,
/// command and keyboard lists first, then modifier names with the key's label for a keyboard
/// action ("CTRL+SHIFT+A"), "Macro" + number for a macro, the fallback vocabulary, else empty.
QString actionLabel(const KeyVocabulary &vocabulary, const Translate &tr, int type, int code1,
                    int code2, int code3);

} // namespace zt
