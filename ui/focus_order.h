// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

namespace zt {

/// The order of the Tab key over a page, read from the page itself each time it is asked:
/// the widgets a layout places come in the layout's order (top to bottom, left to right as the
/// layout runs), the ones placed by hand (hot spots, views laid over the page) after them in
/// the order their owner chained them. Rows, tiles and panels made later take their place in
/// the page, not at the end of the window's chain where Qt puts every new widget.
class FocusOrder
{
public:
    /// Makes the Tab key visit `sections` (children of `container`) first, in
    /// this order, then the rest of `container`: for a page whose reading order is not the
    /// order of its layout (the side panel left of the tabs, visited after them).
    static void setSections(QWidget *container, const QList<QWidget *> &sections);
    /// The shown widgets under `root` that the Tab key stops at, in page order.
    static QList<QWidget *> stops(QWidget *root);
    /// Chains the focus of `root`'s stops in page order (QWidget::setTabOrder).
    static void apply(QWidget *root);
};

} // namespace zt
