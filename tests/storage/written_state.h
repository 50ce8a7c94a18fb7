// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The states that state_writer stores one after another and that the kill test expects to find:
// state n is a configuration list and a macro list under the keys the program uses, both
// carrying n, the macro list of a size that varies with n (from a few hundred bytes to about
// 200 KB), so that kills land in short writes and in long ones.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace zt::test {

inline const QString STATE_PROFILES_KEY = QStringLiteral("tvn_mouse_profiles_ZT460RX");
inline const QString STATE_MACROS_KEY = QStringLiteral("macro_ZT460RX");

inline QString compactText(const QJsonArray &list)
{
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

inline QJsonObject stateProfile(qint64 n, int position)
{
    QJsonArray keys;
    for (int index = 0; index < 10; ++index)
        keys.append(QJsonObject{{QStringLiteral("index"), index},
                                {QStringLiteral("keyValue"), index},
                                {QStringLiteral("type"), 32},
                                {QStringLiteral("code1"), int((n + index) % 256)}});
    const QJsonObject config{{QStringLiteral("report_rate"), int(n % 4)},
                             {QStringLiteral("dpi_index"), position},
                             {QStringLiteral("dpi1_value"), int(100 + n % 12000)}};
    return {{QStringLiteral("name"), QStringLiteral("state %1 config %2").arg(n).arg(position)},
            {QStringLiteral("active"), position == 0},
            {QStringLiteral("mouseKeys"), keys},
            {QStringLiteral("defaultConfig"), config}};
}

inline QJsonObject stateMacro(qint64 n, int position, int actionCount)
{
    QJsonArray actions;
    for (int a = 0; a < actionCount; ++a)
        actions.append(QJsonObject{
            {QStringLiteral("id"), QStringLiteral("%1-%2").arg(n).arg(a)},
            {QStringLiteral("type"), 1},
            {QStringLiteral("action"), a % 2 ? QStringLiteral("keyup") : QStringLiteral("keydown")},
            {QStringLiteral("webCode"), QStringLiteral("KeyA")},
            {QStringLiteral("delay"), int((n + a) % 1000)}});
    return {{QStringLiteral("name"), QStringLiteral("state %1 macro %2").arg(n).arg(position)},
            {QStringLiteral("type"), int(n % 3)},
            {QStringLiteral("actions"), actions}};
}

/// The texts of state n, key by key.
inline QJsonObject writtenState(qint64 n)
{
    QJsonArray profiles;
    for (int p = 0; p <= n % 6; ++p)
        profiles.append(stateProfile(n, p));
    QJsonArray macros;
    const int actionCount = int((n * 37) % 100);
    for (int m = 0; m <= (n * 13) % 32; ++m)
        macros.append(stateMacro(n, m, actionCount));
    return {{STATE_PROFILES_KEY, compactText(profiles)}, {STATE_MACROS_KEY, compactText(macros)}};
}

/// The n of the state whose configuration list is `profiles`, or -1 when it is none.
inline qint64 stateNumber(const QString &profiles)
{
    const QJsonArray list = QJsonDocument::fromJson(profiles.toUtf8()).array();
    const QString name = list.first().toObject().value(QStringLiteral("name")).toString();
    bool ok = false;
    const qint64 n = name.section(u' ', 1, 1).toLongLong(&ok);
    return ok ? n : -1;
}

} // namespace zt::test
