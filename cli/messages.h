// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace zt::cli {

/// One message of the tool: its key in the tool's message table and the values of its %1, %2,
/// ... (texts of the libraries' message tables already translated, names, numbers).
struct Message
{
    QString key;
    QStringList args;
    /// The number the text counts, where it counts one: 1 picks the key's "_one" form.
    int count = -1;
};

/// The tool's own messages (errors, notes, confirmations) in the languages of the message
/// tables, so that a run speaks the language the store holds, as the window does.
class Messages
{
public:
    /// The text of `message` in `language` ("en_US", "tr_TR" or "zh_CN"; English when that
    /// language lacks it), with every %N replaced by the N-th value in one pass; the key itself
    /// for a key the table lacks.
    static QString text(const QString &language, const Message &message);
    /// Whether the table holds `key`.
    static bool has(const QString &key);
};

} // namespace zt::cli
