// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

namespace zt {

class LanguageService;
struct MacroWriteResult;
struct WriteResult;

/// How an operation of the state store ended, the one result every operation yields: the
/// window shows it through its presenter, the command line prints it.
struct OperationResult
{
    enum class Kind
    {
        Done,         ///< stored and, where the operation writes to the mouse, confirmed by it
        Refused,      ///< the change breaks a rule; nothing was stored or sent
        NotStored,    ///< the store refused the change; nothing was sent to the mouse
        NotConfirmed, ///< stored, but the mouse did not confirm the write
        NoMouse,      ///< the operation needs the connected mouse and there is none
    };

    Kind kind = Kind::Done;
    /// The message for the user: a key of the message tables and its {{arguments}}; empty for
    /// a plain success.
    QString messageKey;
    QVariantMap messageArgs;
    /// What happened, in English, for the log and the command line's JSON; empty when done.
    QString detail;
    /// The configuration or macro concerned (after a create, the new configuration's
    /// position; the macro that broke a name or loop-mode rule); -1 when none.
    int position = -1;
    /// The rule a refusal broke, a stable name ("leftButton", "dpiLimits", "macroTooLarge",
    /// "onBoard", ...: see the operations), so that a caller can tell refusals that share a
    /// message key apart; empty for every other kind.
    QString rule;

    bool ok() const { return kind == Kind::Done; }
    explicit operator bool() const { return ok(); }
    bool is(Kind k) const { return kind == k; }
    /// Whether a refusal broke `name`.
    bool broke(const QString &name) const { return kind == Kind::Refused && rule == name; }

    /// The stable name of a kind, as the command line's JSON gives it ("done", "refused",
    /// "not-stored", "not-confirmed", "no-mouse").
    static QString kindName(Kind kind);
    QString kindName() const { return kindName(kind); }
    /// The message in `language`'s current language, with its arguments; the key itself
    /// without a language service, and empty for a plain success.
    QString message(const LanguageService *language) const;
    /// The result for a script: kind, rule, messageKey, detail and position (the members that
    /// are set).
    QJsonObject toJson() const;

    static OperationResult done(int position = -1);
    /// A refusal of rule `rule`, shown as `messageKey`; `detail` says what broke it.
    static OperationResult refused(QString messageKey, QString rule, QString detail,
                                   int position = -1, QVariantMap args = {});
    static OperationResult notStored(QString detail);
    /// The mouse did not confirm `write`; `what` names the change ("the settings").
    static OperationResult notConfirmed(const WriteResult &write, const QString &what);
    /// The same for a macro write: its first failed chunk or its closing frame.
    static OperationResult notConfirmed(const MacroWriteResult &write, const QString &what);
    static OperationResult noMouse();
};

} // namespace zt
