// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zt {

/// The file operations of the store, safe against other users of the same computer and
/// against files that are not what they seem: a link is never followed, only a regular file
/// of the user is read, a read takes at most the size cap once, and the only files ever
/// deleted are the ones this writer names (leftovers of a writer that was stopped).
class StoreFile
{
public:
    /// What a read found.
    struct Read
    {
        enum class Outcome
        {
            Ok,       ///< data holds the whole file
            Missing,  ///< there is no file
            TooLarge, ///< larger than the cap; nothing was read
            Refused,  ///< a link, a special file or a file of another user: never read
            Failed,   ///< it could not be read
        };
        Outcome outcome = Outcome::Missing;
        QByteArray data;
        /// Why it was refused or could not be read.
        QString error;
    };

    /// Reads the regular file at `path`, without following a link and without waiting on a
    /// special file; refuses a file of another user.
    static Read read(const QString &path, qint64 cap);

    /// Why `folder` may not hold a store (it belongs to another user or others can write to
    /// it; its group counts as others unless it is the user's own group), or an empty text
    /// when it may. A missing folder may.
    static QString folderRefusal(const QString &folder);
    /// Makes `folder` (only the user may enter it) and its missing parents.
    static bool makeFolder(const QString &folder);

    /// Replaces the file at `path` whole with `data` (modified at `modified`): a new file of
    /// the user only, beside it, synced and renamed over it, so that a kill at any moment leaves
    /// the old file or the new one. A link at `path` is replaced, never written through.
    static bool replace(const QString &path, const QByteArray &data, const QDateTime &modified,
                        QString *error);

    /// Whether `fileName` is a new file that replace() began for the file named `storeName`
    /// in the same folder: a leading dot, the store's name, ".zt-", six letters or digits and
    /// ".partial". No other name is one.
    static bool isLeftover(const QString &fileName, const QString &storeName);
    /// Deletes the leftovers of stopped writers beside `path`; only the lock's holder may.
    static void removeLeftovers(const QString &path);

    /// A reason for an error number of the system, for messages: a full disk says so.
    static QString reason(int error);
};

} // namespace zt
