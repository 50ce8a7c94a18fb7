// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace zt {

/// Makes a view laid over its parent (a full-window view over the device page) own the
/// keyboard while it is shown: the parent's other child widgets, which the view covers, are
/// disabled, so that they take no focus, no key and no click, and the focus moves into the
/// view. When the view is hidden or goes, the covered widgets are enabled again and the focus
/// returns where it was before the cover was made. The cover belongs to the view; made before
/// the view is shown (before it takes the focus), it covers from the view's showing.
class KeyboardCover : public QObject
{
    Q_OBJECT
public:
    /// Covers the siblings of `view` while it is shown.
    explicit KeyboardCover(QWidget *view);
    ~KeyboardCover() override;

    /// Whether `widget` is one of the widgets the view covers now.
    bool covers(const QWidget *widget) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cover();
    void uncover();

    QPointer<QWidget> m_view;
    QList<QPointer<QWidget>> m_covered; ///< the siblings this cover disabled
    QPointer<QWidget> m_focus;          ///< where the focus was before the view came
};

} // namespace zt
