// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/tab_key.h"

#include <array>
#include <functional>

class QWidget;

namespace zt {

class PageDocument;
class ResultPresenter;
class StateStore;

/// What a panel of the device page is made with.
struct PanelContext
{
    StateStore *store;      ///< the page's own store: the panel reads it and writes through it
    PageDocument *document; ///< language, assets, native bridge and dialogs of the load
    QWidget *page;          ///< the device page, the panel's first parent
    /// Shows the results of the panel's operations and its messages in the window.
    const ResultPresenter *presenter;
};

/// Makes one panel; the device page owns what it yields (null leaves the place empty).
using PanelFactory = std::function<QWidget *(const PanelContext &context)>;

/// The panels registered with the device page: one factory per tab and one for the content of
/// the side panel. A tab without a factory stays empty.
class DevicePanels
{
public:
    /// Registers the panel of a tab, replacing an earlier one.
    void setTabPanel(TabKey key, PanelFactory factory);
    /// Registers the side panel's content (below the device's name), replacing an earlier one.
    void setSidePanel(PanelFactory factory);

    /// The factory of a tab; empty when none was registered.
    const PanelFactory &tabPanel(TabKey key) const;
    /// The factory of the side panel's content; empty when none was registered.
    const PanelFactory &sidePanel() const { return m_side; }

private:
    std::array<PanelFactory, TAB_KEYS.size()> m_tabs;
    PanelFactory m_side;
};

} // namespace zt
