// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buttons/button_action.h"
#include "buttons/key_vocabulary.h"
#include "buttons/macro.h"
#include "cli/messages.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace zt::cli {

/// An action that `assign` gives a button: the label stored with it and its four bytes.
struct ResolvedAction
{
    QString keyName;
    ButtonAction action;
};

/// Finds the action a user names: an entry of the system, keyboard or command list by its
/// message key or its label in the current language (`tr`), "macro:K" or a macro's name, or
/// raw "TYPE:CODE1:CODE2:CODE3". Exact matches win over ones that ignore case and spaces.
/// `label` names a raw action the way the window names one read from the mouse.
class ActionResolver
{
public:
    using LabelFn = std::function<QString(const ButtonAction &)>;

    ActionResolver(const KeyVocabulary &vocabulary, Translate tr, QList<Macro> macros,
                   LabelFn label);

    /// The action, or nothing with a message for the user in `error`.
    std::optional<ResolvedAction> resolve(const QString &text, Message *error) const;

    /// The macro action of macro `position` as a button plays it.
    static ButtonAction macroAction(int position, const Macro &macro);

private:
    std::optional<ResolvedAction> fromRaw(const QString &text, Message *error) const;
    std::optional<ResolvedAction> fromMacro(const QString &text, bool exact, Message *error) const;
    std::optional<ResolvedAction> fromLists(const QString &text, bool exact) const;

    const KeyVocabulary &m_vocabulary;
    Translate m_tr;
    QList<Macro> m_macros;
    LabelFn m_label;
};

} // namespace zt::cli
