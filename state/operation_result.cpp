// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/operation_result.h"

#include "i18n/language_service.h"
#include "protocol/write_result.h"

namespace zt {

// Builds the results of operations and turns them into a translated message or JSON. The factory
// methods pair a kind with its message key and an English detail, and toJson() leaves out empty
// texts and negative positions. The names given here are what toJson() writes under "kind"; a
// value outside the listed kinds gives an empty string.
QString OperationResult::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Done:
        return QStringLiteral("done");
    case Kind::Refused:
        return QStringLiteral("refused");
    case Kind::NotStored:
        return QStringLiteral("not-stored");
    case Kind::NotConfirmed:
        return QStringLiteral("not-confirmed");
    case Kind::NoMouse:
        return QStringLiteral("no-mouse");
    }
    return {};
}

QString OperationResult::message(const LanguageService *language) const
{
    if (messageKey.isEmpty())
        return {};
    // Without a language service the bare key is returned and the arguments are dropped.
    return language ? language->t(messageKey, messageArgs) : messageKey;
}

QJsonObject OperationResult::toJson() const
{
    QJsonObject json{{QStringLiteral("kind"), kindName()}};
    if (!rule.isEmpty())
        json.insert(QStringLiteral("rule"), rule);
    if (!messageKey.isEmpty())
        json.insert(QStringLiteral("messageKey"), messageKey);
    if (!detail.isEmpty())
        json.insert(QStringLiteral("detail"), detail);
    // 0 is a real position, so only a negative one means that there is none.
    if (position >= 0)
        json.insert(QStringLiteral("position"), position);
    return json;
}

OperationResult OperationResult::done(int position)
{
    OperationResult result;
    result.position = position;
    return result;
}

OperationResult OperationResult::refused(QString messageKey, QString rule, QString detail,
                                         int position, QVariantMap args)
{
    // The values follow the order of the members, not of the parameters: `rule` goes last. It has
    // the same type as `detail`, so a swap would still compile.
    return {Kind::Refused, std::move(messageKey), std::move(args), std::move(detail),
            position,      std::move(rule)};
}

OperationResult OperationResult::notStored(QString detail)
{
    return {Kind::NotStored, QStringLiteral("saveFail"), {}, std::move(detail), -1, {}};
}

OperationResult OperationResult::notConfirmed(const WriteResult &write, const QString &what)
{
    // The write's description is used twice: as the "write" argument for the translated message
    // and inside the English detail.
    return {Kind::NotConfirmed,
            QStringLiteral("notConfirmed"),
            {{QStringLiteral("write"), write.describe()}},
            QStringLiteral("the mouse did not confirm %1 (%2)").arg(what, write.describe()),
            -1,
            {}};
}

OperationResult OperationResult::notConfirmed(const MacroWriteResult &write, const QString &what)
{
    // Only the first failure is reported, through the overload above, so both kinds of write give
    // the same key and wording.
    return notConfirmed(write.firstFailure(), what);
}

OperationResult OperationResult::noMouse()
{
    return {Kind::NoMouse,
            QStringLiteral("noMouseConnected"),
            {},
            QStringLiteral("no mouse is connected"),
            -1,
            {}};
}

} // namespace zt
