// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/focus_order.h"

#include <QHash>
#include <QLayout>
#include <QPointer>
#include <QSet>

namespace zt {

namespace {

// The dynamic property in which setSections() leaves its list on the container and
// Walk::children() finds it.
const char *const SECTIONS = "ztFocusSections";

using Sections = QList<QPointer<QWidget>>;

/// Every widget of `layout`, in its order, sub-layouts included.
void collectLayout(const QLayout *layout, QList<QWidget *> &out)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget())
            out.append(widget);
        else if (const QLayout *inner = item->layout())
            collectLayout(inner, out);
    }
}

// One depth-first pass under a root: visit() records a widget before its children, and children()
// decides their order.
class Walk
{
public:
    explicit Walk(QWidget *root) : m_root(root)
    {
        // Where each widget stands in the window's chain now: the order of hand-placed ones.
        int index = 0;
        // The focus chain is a ring through the whole window, so the loop ends when it is back at
        // its start.
        QWidget *first = root->window();
        QWidget *widget = first;
        do {
            m_chain.insert(widget, index++);
            widget = widget->nextInFocusChain();
        } while (widget && widget != first);
    }

    void visit(QWidget *widget)
    {
        // Visibility is judged relative to the root, so a page not shown yet can be walked; a
        // hidden widget takes its whole subtree out.
        if (!widget->isVisibleTo(m_root) && widget != m_root)
            return;
        QWidget *proxy = widget->focusProxy();
        // A proxy inside the widget makes the two one stop, judged by the proxy's focus policy. A
        // widget whose proxy lies elsewhere is no stop itself, but its children are still visited.
        const bool compound = proxy && widget->isAncestorOf(proxy);
        const QWidget *policy = compound ? proxy : widget;
        if ((!proxy || compound) && (policy->focusPolicy() & Qt::TabFocus) && widget != m_root)
            m_stops.append(widget);
        // A control's own children (a spin box's editor) are its business, not the page's.
        if (compound)
            return;
        for (QWidget *child : children(widget))
            visit(child);
    }

    QList<QWidget *> stops() const { return m_stops; }

private:
    QList<QWidget *> children(QWidget *widget) const
    {
        QList<QWidget *> ordered;
        const auto sections = widget->property(SECTIONS).value<Sections>();
        for (const QPointer<QWidget> &section : sections)
            if (section)
                ordered.append(section);
        if (const QLayout *layout = widget->layout())
            collectLayout(layout, ordered);
        // A section is not visited again where its layout places it.
        QList<QWidget *> unique;
        QSet<const QWidget *> seen;
        // The first mention wins, which keeps sections ahead of their place in the layout; a
        // section that is not a direct child is dropped.
        for (QWidget *child : std::as_const(ordered))
            if (child->parentWidget() == widget && !seen.contains(child)) {
                seen.insert(child);
                unique.append(child);
            }
        QList<QWidget *> loose;
        for (QObject *object : widget->children())
            if (object->isWidgetType() && !static_cast<QWidget *>(object)->isWindow() &&
                !seen.contains(static_cast<QWidget *>(object)))
                loose.append(static_cast<QWidget *>(object));
        // A widget missing from the chain gets -1 and comes first; equal ones keep their child
        // order.
        std::stable_sort(loose.begin(), loose.end(), [this](QWidget *a, QWidget *b) {
            return m_chain.value(a, -1) < m_chain.value(b, -1);
        });
        return unique + loose;
    }

    QWidget *m_root;
    QHash<const QWidget *, int> m_chain;
    QList<QWidget *> m_stops;
};

} // namespace

void FocusOrder::setSections(QWidget *container, const QList<QWidget *> &sections)
{
    // Held as QPointers because a section may be deleted before a later walk reads the list.
    Sections kept;
    for (QWidget *section : sections)
        kept.append(section);
    container->setProperty(SECTIONS, QVariant::fromValue(kept));
}

QList<QWidget *> FocusOrder::stops(QWidget *root)
{
    Walk walk(root);
    walk.visit(root);
    return walk.stops();
}

void FocusOrder::apply(QWidget *root)
{
    const QList<QWidget *> order = stops(root);
    // Chained front to back, since setTabOrder() moves the second widget behind the first: for A,
    // B, C it links A to B, then B to C.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace zt
