// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

class QAbstractButton;

namespace zt {

/// What a screen reader hears of a checkable button the program draws itself: the role it
/// plays (a page tab, a radio button) instead of Qt's check box, checked (and, for a tab,
/// selected) while it is chosen, its text as the name unless it has an accessible name, and the
/// press action.
class AccessibleChoice : public QAccessibleWidget
{
public:
    AccessibleChoice(QAbstractButton *button, QAccessible::Role role);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    QAbstractButton *button() const;
};

namespace accessible_choice {
QAccessibleInterface *make(QObject *object, QAccessible::Role role);
} // namespace accessible_choice

/// Makes every button of class `T` answer screen readers as `R` (once per class; call it from
/// the class's constructor, before any interface of it is asked for).
template <class T, QAccessible::Role R> void exposeChoiceAs()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &key, QObject *object) {
            return key == QLatin1String(T::staticMetaObject.className())
                       ? accessible_choice::make(object, R)
                       : nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

/// Makes the application's accessible name its display name (the product's name), which is
/// what AT-SPI reads for the program; Qt's own is the application's internal name.
void exposeApplicationDisplayName();

} // namespace zt
