// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_choice.h"

#include <QAbstractButton>
#include <QAccessibleObject>
#include <QGuiApplication>

namespace zt {

// Supplies screen readers with the name, state and press action of a button, and with the
// application's display name. Each override settles its own case and leaves the rest to the Qt
// base class. The button is read anew on each query, so no state is copied here that could go
// stale. Interfaces are handed to Qt by factories, where a null result means that this factory
// does not serve the object.
AccessibleChoice::AccessibleChoice(QAbstractButton *button, QAccessible::Role role)
    : QAccessibleWidget(button, role)
{
}

QAbstractButton *AccessibleChoice::button() const
{
    return static_cast<QAbstractButton *>(widget());
}

QString AccessibleChoice::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && button()->accessibleName().isEmpty())
        return button()->text();
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleChoice::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button()->isChecked();
    // Only a page tab also reports selection, taken from the same isChecked() as the check mark,
    // so the two cannot disagree.
    if (role() == QAccessible::PageTab) {
        state.selectable = true;
        state.selected = button()->isChecked();
    }
    return state;
}

QStringList AccessibleChoice::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void AccessibleChoice::doAction(const QString &actionName)
{
    if (actionName == pressAction()) {
        // A press on a disabled button ends here and is not passed on to the base class.
        if (button()->isEnabled())
            button()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QAccessibleInterface *accessible_choice::make(QObject *object, QAccessible::Role role)
{
    auto *button = qobject_cast<QAbstractButton *>(object);
    return button ? new AccessibleChoice(button, role) : nullptr;
}

namespace {

class AccessibleApplication : public QAccessibleApplication
{
public:
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && !QGuiApplication::applicationDisplayName().isEmpty())
            return QGuiApplication::applicationDisplayName();
        return QAccessibleApplication::text(t);
    }
};

} // namespace

void exposeApplicationDisplayName()
{
    // The static's initialiser runs once, so repeated calls leave a single factory installed.
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &, QObject *object) -> QAccessibleInterface * {
            // The pointer comparison limits this factory to the application object; for others it
            // returns null and Qt asks its other factories.
            return object && object == QCoreApplication::instance() ? new AccessibleApplication
                                                                    : nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace zt
