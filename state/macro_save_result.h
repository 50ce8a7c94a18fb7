#pragma once

#include <QString>

namespace zt {

/// How a macro save ended: saved, or the first rule it broke. Every refusal comes before
/// anything is stored or sent, except NotWritten, after which the stored list is the one from
/// before the save (unless another program changed it meanwhile).
struct MacroSaveResult
{
    enum class Error
    {
        None,
        Position,   ///< the position lies outside the list (0 to its length)
        Name,       ///< a name is blank or longer than Macro::MaxNameLength
        LoopMode,   ///< a loop mode that does not exist
        LoopMode4,  ///< loop mode 4 on firmware before 2.0.0
        TooLarge,   ///< more than 32 macros, or an area larger than one bank of macro memory
        NotWritten, ///< the mouse's macro memory was not written
        NotStored,  ///< the store refused the list; nothing was sent
    };

    Error error = Error::None;
    /// The macro of the given list the error is about (Name, LoopMode, LoopMode4), else -1.
    int macro = -1;
    /// The message key the window shows for a refusal ("saveFail"); empty after a save.
    QString messageKey;
    /// What was refused, in English, for the log and the command line; empty after a save.
    QString message;

    bool ok() const { return error == Error::None; }
};

} // namespace zt
