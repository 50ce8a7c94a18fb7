#include "state/operation_result.h"

#include "protocol/write_result.h"

namespace zt {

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

OperationResult OperationResult::done(int position)
{
    OperationResult result;
    result.position = position;
    return result;
}

OperationResult OperationResult::refused(QString messageKey, QString detail, QVariantMap args)
{
    return {Kind::Refused, std::move(messageKey), std::move(args), std::move(detail)};
}

OperationResult OperationResult::notStored(QString detail)
{
    return {Kind::NotStored, QStringLiteral("saveFail"), {}, std::move(detail)};
}

OperationResult OperationResult::notConfirmed(const WriteResult &write, const QString &what)
{
    return {Kind::NotConfirmed,
            QStringLiteral("notConfirmed"),
            {},
            QStringLiteral("the mouse did not confirm %1 (%2)").arg(what, write.describe())};
}

OperationResult OperationResult::noMouse()
{
    return {Kind::NoMouse,
            QStringLiteral("noMouseConnected"),
            {},
            QStringLiteral("no mouse is connected")};
}

} // namespace zt
