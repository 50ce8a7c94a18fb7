// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/flow_layout.h"

#include <QWidget>

namespace zt {

FlowLayout::FlowLayout(QWidget *parent, int spacing) : QLayout(parent), m_gap(spacing) {}

// Deletes the layout items only: a widget item does not own its widget, which stays with its
// parent.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

// The caller owns the item it gets; null past the end is what stops loops that call takeAt(0).
QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

// A dry run of the row breaking that setGeometry() applies, so the height matches the rows placed.
int FlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), false);
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Yields the height used, margins included, and moves items only when `apply` is set. Three 100x50
// items with a gap of 10 in a width of 250 and no margins: two fit (210), the third would need 320
// and wraps; the first row starts at x = 20 and the height is 110.
int FlowLayout::doLayout(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.top();
    int index = 0;
    while (index < m_items.size()) {
        // Gather one row, then centre it.
        int rowWidth = 0;
        int rowHeight = 0;
        int end = index;
        while (end < m_items.size()) {
            const QSize hint = m_items[end]->sizeHint();
            const int needed = rowWidth + (end > index ? m_gap : 0) + hint.width();
            // A row takes its first item even when that is too wide; otherwise `end` would stay at
            // `index` and the outer loop would never finish.
            if (end > index && needed > area.width())
                break;
            rowWidth = needed;
            rowHeight = std::max(rowHeight, hint.height());
            ++end;
        }
        if (apply) {
            int x = area.left() + std::max(0, (area.width() - rowWidth) / 2);
            for (int i = index; i < end; ++i) {
                const QSize hint = m_items[i]->sizeHint();
                m_items[i]->setGeometry(QRect(QPoint(x, y), hint));
                x += hint.width() + m_gap;
            }
        }
        y += rowHeight + (end < m_items.size() ? m_gap : 0);
        index = end;
    }
    return y - rect.top() + contentsMargins().bottom();
}

} // namespace zt
