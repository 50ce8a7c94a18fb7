// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/action_resolver.h"

#include "cli/commands.h"

#include <QRegularExpression>

namespace zt::cli {

namespace {

QString loose(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (!c.isSpace())
            out += c.toCaseFolded();
    return out;
}

bool same(const QString &a, const QString &b, bool exact)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return exact ? a == b : loose(a) == loose(b);
}

std::optional<int> byteValue(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    const int value = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                          ? t.mid(2).toInt(&ok, 16)
                          : t.toInt(&ok, 10);
    if (!ok || value < 0 || value > 255)
        return std::nullopt;
    return value;
}

} // namespace

ActionResolver::ActionResolver(const KeyVocabulary &vocabulary, Translate tr, QList<Macro> macros,
                               LabelFn label)
    : m_vocabulary(vocabulary), m_tr(std::move(tr)), m_macros(std::move(macros)),
      m_label(std::move(label))
{
}

ButtonAction ActionResolver::macroAction(int position, const Macro &macro)
{
    const int mode = macro.type < 0 ? MacroLoopMode::Repeat : macro.type;
    return {ButtonActionType::Macro, position, macro.repeatCount(), mode};
}

std::optional<ResolvedAction> ActionResolver::resolve(const QString &text, Message *error) const
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) {
        *error = {QStringLiteral("actionEmpty"), {}};
        return std::nullopt;
    }
    static const QRegularExpression raw(QStringLiteral("^[^:]+:[^:]+:[^:]+:[^:]+$"));
    if (raw.match(wanted).hasMatch() && !wanted.startsWith(QLatin1String("macro:")))
        return fromRaw(wanted, error);
    if (wanted.startsWith(QLatin1String("macro:")))
        return fromMacro(wanted, true, error);
    for (const bool exact : {true, false}) {
        if (auto hit = fromLists(wanted, exact))
            return hit;
        Message ignored;
        if (auto hit = fromMacro(wanted, exact, &ignored))
            return hit;
    }
    *error = {QStringLiteral("noSuchAction"), {wanted, QLatin1String(PROGRAM)}};
    return std::nullopt;
}

std::optional<ResolvedAction> ActionResolver::fromRaw(const QString &text, Message *error) const
{
    const QStringList parts = text.split(QLatin1Char(':'));
    int bytes[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto v = byteValue(parts.at(i));
        if (!v) {
            *error = {QStringLiteral("badRawAction"), {text}};
            return std::nullopt;
        }
        bytes[i] = *v;
    }
    const ButtonAction action{bytes[0], bytes[1], bytes[2], bytes[3]};
    if (action.type == ButtonActionType::Macro) {
        if (action.code1 < m_macros.size())
            return ResolvedAction{m_macros.at(action.code1).name, action};
        *error = {QStringLiteral("rawMacroMissing"),
                  {text, QString::number(action.code1), QString::number(m_macros.size())}};
        return std::nullopt;
    }
    QString label = m_label ? m_label(action) : QString();
    if (label.isEmpty())
        label = text;
    return ResolvedAction{label, action};
}

std::optional<ResolvedAction> ActionResolver::fromMacro(const QString &text, bool exact,
                                                        Message *error) const
{
    if (text.startsWith(QLatin1String("macro:"))) {
        bool ok = false;
        const int k = text.mid(6).toInt(&ok, 10);
        if (!ok || k < 0 || k >= m_macros.size()) {
            if (m_macros.isEmpty())
                *error = {QStringLiteral("macroRefNone"), {text}};
            else
                *error = {QStringLiteral("macroRefRange"),
                          {text, QString::number(m_macros.size() - 1)}};
            return std::nullopt;
        }
        return ResolvedAction{m_macros.at(k).name, macroAction(k, m_macros.at(k))};
    }
    for (int k = 0; k < m_macros.size(); ++k)
        if (same(m_macros.at(k).name, text, exact))
            return ResolvedAction{m_macros.at(k).name, macroAction(k, m_macros.at(k))};
    return std::nullopt;
}

std::optional<ResolvedAction> ActionResolver::fromLists(const QString &text, bool exact) const
{
    const auto action = [](const KeyEntry &e) {
        return ButtonAction{e.type, e.code1, e.code2, e.code3};
    };
    // The system list stores the label translated at the moment of the change, the keyboard
    // and command lists their entry's name as it stands.
    for (const auto &group : m_vocabulary.systemKey())
        for (const auto &e : group.keycodes)
            if (same(e.name, text, exact) || same(m_tr(e.name), text, exact))
                return ResolvedAction{m_tr(e.name), action(e)};
    for (const auto &group : m_vocabulary.keyboard())
        for (const auto &e : group.keycodes)
            if (same(e.name, text, exact))
                return ResolvedAction{e.name, action(e)};
    for (const auto &group : m_vocabulary.other())
        for (const auto &e : group.keycodes)
            if (same(e.name, text, exact) || same(m_tr(e.name), text, exact))
                return ResolvedAction{e.name, action(e)};
    // A command is also found by what it does ("undo" for Ctrl + Z).
    for (const auto &group : m_vocabulary.other())
        for (const auto &e : group.keycodes)
            if (!e.desc.isEmpty() && (same(e.desc, text, exact) || same(m_tr(e.desc), text, exact)))
                return ResolvedAction{e.name, action(e)};
    return std::nullopt;
}

} // namespace zt::cli
