#pragma once

#include <QString>
#include <QVariantMap>

namespace zt {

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

    bool ok() const { return kind == Kind::Done; }
    explicit operator bool() const { return ok(); }

    /// The stable name of a kind, as the command line's JSON gives it ("done", "refused",
    /// "not-stored", "not-confirmed", "no-mouse").
    static QString kindName(Kind kind);

    static OperationResult done(int position = -1);
    static OperationResult refused(QString messageKey, QString detail, QVariantMap args = {});
    static OperationResult notStored(QString detail);
    /// The mouse did not confirm `write`; `what` names the change ("the settings").
    static OperationResult notConfirmed(const WriteResult &write, const QString &what);
    static OperationResult noMouse();
};

} // namespace zt
