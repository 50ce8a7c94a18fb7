#pragma once

#include <QString>

namespace zt {

/// How a change of the configuration list ended: done, or why nothing changed.
struct ProfileChange
{
    enum class Outcome
    {
        Done,
        NoSuchPosition, ///< the position lies outside the list
        MaxLimit,       ///< the list already holds ProfileStore::MaxProfiles configurations
        NameRefused,    ///< the name breaks a rule; messageKey says which
        OnBoard,        ///< the first configuration is never renamed or deleted
        InUse,          ///< the active configuration is never deleted
        AlreadyActive,  ///< switching to the configuration in use writes nothing
        NotStored,      ///< the store refused the change; message says why; nothing was sent
    };

    Outcome outcome = Outcome::Done;
    /// The message key of a refusal ("maxLimit", "noAllowDel", a name rule's key); empty when
    /// done or when no message exists.
    QString messageKey;
    /// The configuration concerned; after a create, the new one's position.
    int position = -1;
    /// Why the store refused (NotStored), in English; empty otherwise.
    QString message;

    bool ok() const { return outcome == Outcome::Done; }
};

} // namespace zt
