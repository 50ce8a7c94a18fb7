// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <source_location>

namespace zt::test {

/// The descendant of `root` of type `T` named `name` (the object name the theme selects it by).
/// A missing one ends the test run at once with a message naming it and the caller's line, as
/// a test that uses the widget could not go on.
template <class T>
T *child(const QObject *root, const char *name,
         std::source_location where = std::source_location::current())
{
    T *found = root ? root->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        qFatal("%s:%u: no %s named \"%s\" under %s", where.file_name(), unsigned(where.line()),
               T::staticMetaObject.className(), name,
               root ? root->metaObject()->className() : "(null)");
    return found;
}

/// All descendants of `root` of type `T` named `name`, in the order they were made.
template <class T> QList<T *> children(const QObject *root, const char *name)
{
    return root ? root->findChildren<T *>(QString::fromLatin1(name)) : QList<T *>{};
}

} // namespace zt::test
