// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panels/dpi/dpi_groups.h"
#include "ui/device_panels.h"

#include <QList>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QPushButton;

namespace zt {

class DevicePanels;

class DpiTile;
class LanguageService;
class MarkedSlider;
class RoundSelector;
class ResultPresenter;
class StateStore;

/// The DPI tab: the DPI groups of the mouse with their selectors and tiles, the slider of the
/// active group's value, the restore button and the tips line. It shows the page's store and
/// writes every change as the whole settings record through StateStore::applyMouseConfig.
class DpiPanel : public QWidget
{
    Q_OBJECT
public:
    explicit DpiPanel(const PanelContext &context);

    /// Makes `position` the active group and writes the record with that dpi_index to the
    /// connected mouse (not waited for). Without a mouse or a record only the panel changes.
    void selectGroup(int position);
    /// Commits `text` as the active group's value (DpiLimits::commit) and writes every group's
    /// value to the connected mouse (not waited for).
    void commitValue(const QString &text);
    /// Restores the product's default groups, count and active group and writes them to the
    /// connected mouse (not waited for); logs and does nothing while the product is not loaded.
    void restoreDefaults();

private:
    void buildLayout();
    QWidget *buildSliderRow();
    void takeProductLists();
    void applyRecordIfSynced();
    void followMouse(int position);
    void commitActiveTile();
    void onSliderValue(int value);
    void sendDpiRecord(const DeviceSettings &record);
    void syncColumns();
    void rebuildColumns();
    void refresh();
    void retranslate();

    /// One group's place in the row.
    struct Column
    {
        QWidget *box;
        RoundSelector *selector;
        DpiTile *tile;
    };

    StateStore *m_store;
    LanguageService *m_language;
    const ResultPresenter *m_presenter;
    DpiGroups m_groups;
    QList<Column> m_columns;
    QButtonGroup *m_selectorGroup = nullptr;
    QWidget *m_groupRow = nullptr;
    QLabel *m_empty = nullptr;
    QPushButton *m_restore = nullptr;
    MarkedSlider *m_slider = nullptr;
    QLabel *m_slow = nullptr;
    QLabel *m_fast = nullptr;
    QLabel *m_tips = nullptr;
    bool m_showing = false;
};

/// Registers the DPI tab ("mousedpi") with the device page.
void registerDpiPanel(DevicePanels &panels);

} // namespace zt
