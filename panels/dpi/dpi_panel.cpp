// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/dpi/dpi_panel.h"

#include "i18n/language_service.h"
#include "panels/dpi/dpi_tile.h"
#include "panels/dpi/marked_slider.h"
#include "panels/dpi/restore_icon.h"
#include "panels/dpi/round_selector.h"
#include "state/state_store.h"
#include "ui/device_panels.h"
#include "ui/page_document.h"
#include "ui/result_presenter.h"
#include "ui/theme.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// Shows the DPI groups as columns of a selector and a tile above a slider, and sends the user's
// changes to the mouse through the store. DpiGroups holds the state: each handler changes it
// first, then calls refresh(), which brings the widgets in line, and only then sends a record.
// Data from the store arrives by signals and takes the same way without the sending. The slider
// reports moves made by refresh() too, so a flag tells these from the user's.
Q_LOGGING_CATEGORY(lcDpiPanel, "zt.ui.dpi")

namespace zt {

namespace {

constexpr int SliderWidth = 600;
constexpr int RestoreIconSize = 18;

} // namespace

DpiPanel::DpiPanel(const PanelContext &context)
    : QWidget(context.page), m_store(context.store), m_language(context.document->language()),
      m_presenter(context.presenter)
{
    setObjectName(QStringLiteral("dpiPanel"));
    // Has to come first: the slots connected below use the widgets it creates.
    buildLayout();
    connect(m_store, &StateStore::mouseDPIGroupsChanged, this, &DpiPanel::takeProductLists);
    connect(m_store, &StateStore::mouseDPIInfoChanged, this, &DpiPanel::takeProductLists);
    connect(m_store, &StateStore::mouseConfigInfoChanged, this, &DpiPanel::applyRecordIfSynced);
    connect(m_store, &StateStore::dpiSyncDataChanged, this, &DpiPanel::applyRecordIfSynced);
    connect(m_store, &StateStore::mouseDpiChanged, this, &DpiPanel::followMouse);
    // Another configuration brings its own groups: take them from its record again.
    connect(m_store, &StateStore::profileIndexChanged, this,
            [this] { m_store->setDpiSyncData(true); });
    connect(m_language, &LanguageService::languageChanged, this, &DpiPanel::retranslate);
    retranslate();
    // The lists go before the record, because taking them replaces the groups and with them any
    // values already applied from a record.
    takeProductLists();
    applyRecordIfSynced();
}

void DpiPanel::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 24);
    layout->setSpacing(32);

    auto *top = new QHBoxLayout;
    top->addStretch();
    m_restore = new QPushButton(this);
    m_restore->setObjectName(QStringLiteral("dpiRestoreButton"));
    m_restore->setIcon(restoreIcon(Theme::TEXT_COLOR, RestoreIconSize));
    m_restore->setIconSize(QSize(RestoreIconSize, RestoreIconSize));
    m_restore->setCursor(Qt::PointingHandCursor);
    connect(m_restore, &QPushButton::clicked, this, &DpiPanel::restoreDefaults);
    top->addWidget(m_restore);
    layout->addLayout(top);

    m_groupRow = new QWidget(this);
    m_groupRow->setObjectName(QStringLiteral("dpiGroupRow"));
    auto *row = new QHBoxLayout(m_groupRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    // Two stretches with nothing between them yet; rebuildColumns() inserts the columns before the
    // second, which keeps them centred.
    row->addStretch();
    row->addStretch();
    m_selectorGroup = new QButtonGroup(this);
    // The button ids are the group positions. idClicked comes only from a user's click, not from
    // the setChecked() in refresh(), so showing a selection never sends one.
    connect(m_selectorGroup, &QButtonGroup::idClicked, this, &DpiPanel::selectGroup);
    layout->addWidget(m_groupRow);

    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("dpiEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_empty);

    layout->addWidget(buildSliderRow());
    layout->addStretch();

    m_tips = new QLabel(this);
    m_tips->setObjectName(QStringLiteral("dpiTips"));
    m_tips->setAlignment(Qt::AlignCenter);
    m_tips->setWordWrap(true);
    layout->addWidget(m_tips);
}

QWidget *DpiPanel::buildSliderRow()
{
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("dpiSliderRow"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_slow = new QLabel(box);
    m_slow->setObjectName(QStringLiteral("dpiSlow"));
    m_fast = new QLabel(box);
    m_fast->setObjectName(QStringLiteral("dpiFast"));
    m_slider = new MarkedSlider(box);
    m_slider->setFixedWidth(SliderWidth);
    // A drag only updates the display; the value is committed and sent once, on release.
    connect(m_slider, &QSlider::sliderMoved, this, [this](int value) {
        m_groups.drag(value);
        refresh();
    });
    connect(m_slider, &QSlider::sliderReleased, this,
            [this] { commitValue(QString::number(m_slider->value())); });
    // Also fires during drags and for moves made by refresh(); onSliderValue() sorts these out.
    connect(m_slider, &QSlider::valueChanged, this, &DpiPanel::onSliderValue);
    row->addStretch();
    row->addWidget(m_slow, 0, Qt::AlignBottom);
    row->addWidget(m_slider);
    row->addWidget(m_fast, 0, Qt::AlignBottom);
    row->addStretch();
    return box;
}

void DpiPanel::takeProductLists()
{
    m_groups.takeProductLists(m_store->mouseDPIGroups(), m_store->mouseDPIInfo());
    refresh();
}

// Runs when either the record or the flag changes, so their order of arrival does not matter. The
// record is taken once per request.
void DpiPanel::applyRecordIfSynced()
{
    const auto &record = m_store->mouseConfigInfo();
    if (!record || !m_store->dpiSyncData())
        return;
    m_groups.applyRecord(*record);
    refresh();
    // Cleared after use, so that later changes of the stored record, such as those from this
    // panel's own sending, do not overwrite what is shown.
    m_store->setDpiSyncData(false);
}

void DpiPanel::followMouse(int position)
{
    // The mouse's own DPI button: only what is shown follows; the store keeps the record.
    m_groups.follow(position);
    refresh();
}

void DpiPanel::selectGroup(int position)
{
    m_groups.select(position);
    refresh();
    // This is a copy, so the store is untouched until the record is sent. Only the index changes
    // in it; the group values stay those of the stored record.
    if (auto record = m_store->mouseConfigInfo()) {
        record->dpi_index = position;
        sendDpiRecord(*record);
    }
}

// The limits decide what value the text becomes, so the refresh shows the accepted one in tile and
// slider. The record then carries the active index and the groups' values. Without a stored record
// the change is only shown.
void DpiPanel::commitValue(const QString &text)
{
    m_groups.commit(text);
    refresh();
    if (const auto &record = m_store->mouseConfigInfo())
        sendDpiRecord(m_groups.recordFrom(*record));
}

void DpiPanel::restoreDefaults()
{
    // Both lists are checked before anything changes, so the restore() below, which refuses only
    // empty lists, goes through.
    if (m_store->mouseDPIGroups().isEmpty()) {
        qCInfo(lcDpiPanel) << "mouseDPIGroups is empty or not loaded, cannot reset to defaults.";
        return;
    }
    if (m_store->mouseDPIInfo().isEmpty()) {
        qCInfo(lcDpiPanel) << "mouseDPIInfo is not loaded, cannot reset to defaults.";
        return;
    }
    m_groups.restore(m_store->mouseDPIGroups(), m_store->mouseDPIInfo());
    // The defaults are shown even if there is no record to send.
    refresh();
    const auto &record = m_store->mouseConfigInfo();
    if (!record) {
        qCInfo(lcDpiPanel) << "mouseConfigInfo is null, cannot update device settings on reset.";
        return;
    }
    DeviceSettings restored = m_groups.recordFrom(*record);
    // recordFrom() does not write the count, but a restore can change it.
    restored.dpi_count = m_groups.count();
    sendDpiRecord(restored);
}

void DpiPanel::commitActiveTile()
{
    // Leaving any tile, also a read-only one, commits what the active tile shows.
    const int selected = m_groups.selected();
    // Only shown groups have a column. When the active position has none, the displayed edit value
    // is committed instead.
    const QString text = selected >= 0 && selected < m_columns.size()
                             ? m_columns.at(selected).tile->text()
                             : QString::number(m_groups.editValue());
    commitValue(text);
}

void DpiPanel::onSliderValue(int value)
{
    // Moves the panel makes itself and drags wait; a step by the keyboard or a click on the
    // track commits at once, as a release does.
    if (m_showing || m_slider->isSliderDown())
        return;
    commitValue(QString::number(value));
}

void DpiPanel::sendDpiRecord(const DeviceSettings &record)
{
    // Without a connected mouse nothing is stored either, because storing and writing are one step
    // of the store.
    if (!m_store->connectedMouse()) {
        qCInfo(lcDpiPanel) << "connectedMouse is null, updateMouseConfigData skipped.";
        return;
    }
    // The store puts the record into itself and the configuration, then writes it; the panel
    // does not wait for the mouse.
    m_presenter->presentWhenDone(this, m_store->applyMouseConfig(record)); // not awaited
}

// Columns are rebuilt only when their number or a selector colour differs. Changed values alone
// keep the widgets, and so the focus and the tile a user is typing in.
void DpiPanel::syncColumns()
{
    const int shown = m_groups.shownCount();
    bool same = m_columns.size() == shown;
    for (int i = 0; same && i < shown; ++i)
        same = m_columns.at(i).selector->color() == m_groups.groups().at(i).color;
    if (!same)
        rebuildColumns();
}

void DpiPanel::rebuildColumns()
{
    // The cast holds because buildLayout() gives this row a QHBoxLayout.
    auto *row = static_cast<QHBoxLayout *>(m_groupRow->layout());
    for (const Column &column : m_columns) {
        // Taken out at once, since the new selectors reuse the same ids while the old ones still
        // await deletion.
        m_selectorGroup->removeButton(column.selector);
        // Hidden at once, so the old column takes no room in the row until it is deleted.
        column.box->hide();
        // Later: a tile may be in the middle of its own focus-out signal.
        column.box->deleteLater();
    }
    m_columns.clear();
    for (int i = 0; i < m_groups.shownCount(); ++i) {
        // In range, because shownCount() never exceeds the size of the list.
        const DpiGroups::Group &group = m_groups.groups().at(i);
        auto *box = new QWidget(m_groupRow);
        box->setObjectName(QStringLiteral("dpiGroupColumn"));
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        auto *selector = new RoundSelector(box);
        selector->setObjectName(QStringLiteral("dpiSelector"));
        selector->setColor(group.color);
        m_selectorGroup->addButton(selector, i);
        auto *tile = new DpiTile(box);
        tile->setColors(group.color, group.background);
        connect(tile, &DpiTile::committed, this, &DpiPanel::commitActiveTile);
        column->addWidget(selector, 0, Qt::AlignHCenter);
        column->addWidget(tile, 0, Qt::AlignHCenter);
        // The last item is the closing stretch, so this index appends the column just before it.
        row->insertWidget(row->count() - 1, box);
        m_columns.append(Column{box, selector, tile});
    }
    retranslate();
}

void DpiPanel::refresh()
{
    // Must come first: the loop below gives each column the group at the same position.
    syncColumns();
    const DpiLimits &limits = m_groups.limits();
    const int selected = m_groups.selected();
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column &column = m_columns.at(i);
        const bool active = i == selected;
        column.selector->setChecked(active);
        column.tile->setActive(active);
        column.tile->setBounds(limits.min, limits.max, limits.step);
        // The active tile follows the edit value, which moves along with a drag; the others show
        // their stored values.
        column.tile->showValue(active ? m_groups.editValue() : m_groups.groups().at(i).value);
    }
    m_groupRow->setVisible(!m_groups.groups().isEmpty());
    // Without text while hidden: a screen reader lists hidden widgets too.
    m_empty->setText(m_groups.groups().isEmpty() ? QStringLiteral("No DPI groups available.")
                                                 : QString());
    m_empty->setVisible(m_groups.groups().isEmpty());

    // A new range can clamp the slider's value and setValue() can change it; both emit
    // valueChanged. The flag makes onSliderValue() ignore that, where it would otherwise commit
    // and send a value the user never chose.
    m_showing = true;
    m_slider->setRange(limits.min, limits.max);
    m_slider->setSingleStep(limits.step);
    // Page keys move ten steps at once: a step of 50 gives 500.
    m_slider->setPageStep(limits.step * 10);
    m_slider->setMarks(limits.sliderMarks);
    m_slider->setFillColor(m_groups.activeColor());
    // While the user holds the handle its position is theirs, and refresh() runs on every move of
    // a drag.
    if (!m_slider->isSliderDown())
        m_slider->setValue(m_groups.sliderValue());
    m_showing = false;
    // Needed on every refresh, not only for a new language, because the texts depend on which
    // group is active.
    retranslate();
}

void DpiPanel::retranslate()
{
    m_restore->setText(m_language->t(QStringLiteral("restDefaultSetting")));
    m_slow->setText(m_language->t(QStringLiteral("slow")));
    m_fast->setText(m_language->t(QStringLiteral("fast")));
    m_tips->setText(m_language->punctuated(QStringLiteral("Tips：") +
                                           m_language->t(QStringLiteral("dpiTips"))));
    m_slider->setAccessibleName(m_language->t(QStringLiteral("dpi")));
    const QString level = m_language->t(QStringLiteral("dpiLevel"));
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column &column = m_columns.at(i);
        const bool active = i == m_groups.selected();
        // Levels are counted from 1 for the user: position 0 is named 1.
        const QString name = level + QLatin1Char(' ') + QString::number(i + 1);
        column.selector->setText(active ? m_language->t(QStringLiteral("currentDpi")) : QString());
        // The active state is part of the spoken name, so that it does not depend on colour or
        // place alone.
        column.selector->setAccessibleName(active ? name + QStringLiteral(", ") +
                                                        m_language->t(QStringLiteral("currentDpi"))
                                                  : name);
        column.tile->setAccessibleName(name);
        // The text, and with it the width needed, may have changed; this makes the layout ask for
        // the size again.
        column.selector->updateGeometry();
    }
}

// Registers a function rather than a panel; each call creates a new panel, whose parent is the
// context's page.
void registerDpiPanel(DevicePanels &panels)
{
    panels.setTabPanel(TabKey::MouseDpi, [](const PanelContext &context) -> QWidget * {
        return new DpiPanel(context);
    });
}

} // namespace zt
