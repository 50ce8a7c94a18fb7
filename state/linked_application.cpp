// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/linked_application.h"

#include <QDir>
#include <QFileInfo>

namespace zt {

namespace {

// Checks, compares, stores and reads back the text that names a linked application. A text with a
// folder separator is compared as a cleaned path, any other as a name without case or ".exe".
// Stored rules pass through the same check as typed ones when they are read.
const QString ApplicationKey = QStringLiteral("application");

bool sameName(const QString &a, const QString &b)
{
    // Two empty names must not count as equal, or a front without a window class would match a
    // rule such as ".exe", which withoutExe() empties.
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

QString withoutExe(const QString &name)
{
    return name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

bool samePath(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    return sameName(QDir::cleanPath(a), QDir::cleanPath(b));
#else
    // Cleaning makes "/opt/a/../b/app" equal "/opt/b/app"; case still counts here, unlike on
    // Windows.
    return !a.isEmpty() && QDir::cleanPath(a) == QDir::cleanPath(b);
#endif
}

} // namespace

bool LinkedApplication::isPathText(const QString &text)
{
    return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'));
}

QString LinkedApplication::displayName() const
{
    return isPath() ? QFileInfo(QDir::fromNativeSeparators(application)).fileName() : application;
}

bool LinkedApplication::matches(const ForegroundApplication &front) const
{
    // A path rule is decided by the path alone and never falls back to the names below.
    if (isPath())
        return samePath(application, front.path);
    const QString name = withoutExe(application);
    return sameName(name, withoutExe(front.name)) ||
           sameName(name, withoutExe(QFileInfo(front.path).fileName())) ||
           sameName(name, front.windowClass) || sameName(name, front.windowInstance);
}

bool LinkedApplication::sameAs(const QString &text) const
{
    // One path is enough to compare both as paths, so "game" and "/usr/bin/game" are different
    // applications.
    if (isPath() || isPathText(text))
        return samePath(application, text);
    return sameName(withoutExe(application), withoutExe(text));
}

std::optional<QString> LinkedApplication::accepted(const QString &text, QString *error,
                                                   QString *reasonKey)
{
    const auto refuse = [&](const char *key, const char *why) -> std::optional<QString> {
        if (error)
            *error = QString::fromLatin1(why);
        if (reasonKey)
            *reasonKey = QString::fromLatin1(key);
        return std::nullopt;
    };
    // Trimming comes first, so a line break at either end is dropped, while one inside the text is
    // refused below.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return refuse("applicationUnnamed", "no application is named");
    if (trimmed.size() > MaxLength)
        return refuse("applicationTooLong", "the application's name is too long");
    for (const QChar c : trimmed)
        if (c.category() == QChar::Other_Control)
            return refuse("applicationControlCharacters",
                          "the application's name holds control characters");
    if (isPathText(trimmed) && !QDir::isAbsolutePath(QDir::fromNativeSeparators(trimmed)))
        return refuse("applicationPathNotAbsolute", "a path must be absolute");
    return trimmed;
}

QCborMap LinkedApplication::toOrdered() const
{
    QCborMap o;
    o.insert(ApplicationKey, application);
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

std::optional<LinkedApplication> LinkedApplication::fromOrdered(const QCborValue &value)
{
    if (!value.isMap())
        return std::nullopt;
    QCborMap o = value.toMap();
    // Taking the key out leaves only the other members in the map, which become `extra`. A missing
    // or non-text value turns into an empty string, which accepted() refuses.
    const auto text = accepted(o.take(ApplicationKey).toString());
    if (!text)
        return std::nullopt;
    return LinkedApplication{*text, o};
}

} // namespace zt
