// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace zt {

/// An unreadable text that the store kept aside instead of losing it: the store file itself
/// (moved to another file) or the text under one key (kept under another key).
struct StorageRecovery
{
    enum class Kind
    {
        File, ///< the store file could not be parsed and was moved aside; the store began empty
        Key,  ///< the text under a key could not be read and was kept under another key
    };

    Kind kind = Kind::Key;
    /// The file path or the key that held the unreadable text.
    QString unreadable;
    /// The file path or the key the text is kept as.
    QString keptAs;
    /// Why it could not be read.
    QString reason;

    /// One English sentence for the user naming where the text is kept.
    QString message() const;
    friend bool operator==(const StorageRecovery &, const StorageRecovery &) = default;
};

/// How a change of the store ended: written, nothing to write, or refused with the reason.
struct StorageUpdate
{
    enum class Outcome
    {
        Written,   ///< the file was replaced with the change
        Unchanged, ///< the change asked for nothing new; the file was not touched
        Failed,    ///< the change was not kept; error says why
    };

    Outcome outcome = Outcome::Unchanged;
    /// Why the change was not kept; empty otherwise.
    QString error;

    /// Whether what was asked for is on disk now.
    bool kept() const { return outcome != Outcome::Failed; }
};

/// The texts of the store as they are on disk, while one update holds the store's lock. The
/// update writes what they are when its change returns.
class StorageItems
{
public:
    explicit StorageItems(QJsonObject items) : m_items(std::move(items)) {}

    /// The text under `key`, or nothing when the key is absent or holds no text.
    std::optional<QString> value(const QString &key) const;
    /// Puts `text` under `key`.
    void setValue(const QString &key, const QString &text);
    /// Removes `key`.
    void remove(const QString &key);
    /// Moves the unreadable text under `key` to key + ".corrupt" (".corrupt2", ... when that
    /// holds another text; the key that already holds the same text is reused), so that nothing
    /// is lost, and notes the recovery; a member that holds no text is kept as its JSON text.
    /// Yields the key it is kept under.
    QString keepAside(const QString &key, const QString &reason);

    /// Every member of the file, the ones that hold no text included.
    const QJsonObject &object() const { return m_items; }
    /// The texts kept aside by this update.
    const QList<StorageRecovery> &keptAside() const { return m_keptAside; }

private:
    QJsonObject m_items;
    QList<StorageRecovery> m_keptAside;
};

} // namespace zt
