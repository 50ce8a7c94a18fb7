// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocol/device_settings.h"
#include "ui/device_panels.h"

#include <QWidget>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QSlider;

namespace zt {

class DevicePanels;

class LanguageService;
class ResultPresenter;
class StateStore;

/// The performance tab: four cards for the sleep time, the report rate, the wake-up method and
/// the wheel direction. It shows the store's settings record and writes each change as the
/// whole record through StateStore::applyMouseConfig, only when a mouse is connected and a
/// record exists; otherwise only the panel's display changes.
class PerformancePanel : public QWidget
{
    Q_OBJECT
public:
    explicit PerformancePanel(const PanelContext &context);

    /// The sleep slider let go at `minutes`: remembered (10 for 0) and written to the mouse
    /// (not waited for).
    void releaseSleepSlider(int minutes);
    /// "Never sleep" set or cleared: writes 0 or the remembered time (not waited for).
    void setNeverSleep(bool never);

private:
    QFrame *card(const QString &object, QLabel **title, QLabel **tip);
    QWidget *buildSleepCard();
    QWidget *buildRateCard();
    QWidget *buildChoiceCard(const QString &object, QButtonGroup **group, QLabel **title,
                             QLabel **tip);
    void rebuildRateChoices();
    void chooseRate(int value);
    void applyRecord();
    void followReportRate(int rate);
    void writeRecord(const std::function<void(DeviceSettings &)> &change);
    void showState();
    void retranslate();

    StateStore *m_store;
    LanguageService *m_language;
    const ResultPresenter *m_presenter;
    int m_sleepTime = 10;
    int m_remembered = 10;
    bool m_neverSleep = false;
    int m_reportRate = 3;
    int m_direction = 0;
    int m_wakeUp = 1;
    bool m_showing = false;

    QSlider *m_sleepSlider = nullptr;
    QLabel *m_sleepValue = nullptr;
    QCheckBox *m_neverSleepBox = nullptr;
    QButtonGroup *m_rates = nullptr;
    QHBoxLayout *m_rateRow = nullptr;
    QButtonGroup *m_wakeUps = nullptr;
    QButtonGroup *m_directions = nullptr;
    QLabel *m_sleepTitle = nullptr;
    QLabel *m_sleepTip = nullptr;
    QLabel *m_rateTitle = nullptr;
    QLabel *m_rateTip = nullptr;
    QLabel *m_wakeUpTitle = nullptr;
    QLabel *m_wakeUpTip = nullptr;
    QLabel *m_directionTitle = nullptr;
    QLabel *m_directionTip = nullptr;
};

/// Registers the performance tab ("mouseconfig") with the device page.
void registerPerformancePanel(DevicePanels &panels);

} // namespace zt
