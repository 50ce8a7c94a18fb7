#pragma once

#include <QString>

namespace zt {

/// How an operation that stores a change and then writes it to the mouse ended: done, or why
/// nothing was stored or sent.
struct EditResult
{
    enum class Error
    {
        None,
        Refused,    ///< the change breaks a rule (a slot that keeps its action, no such macro)
        NoDefaults, ///< the product's factory values cannot be loaded
        NotStored,  ///< the store refused the change; nothing was sent to the mouse
    };

    Error error = Error::None;
    /// What went wrong, in English, for the log and the command line; empty when done.
    QString message;

    bool ok() const { return error == Error::None; }
    explicit operator bool() const { return ok(); }
};

} // namespace zt
