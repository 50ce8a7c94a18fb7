// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/performance/performance_panel.h"

#include "i18n/language_service.h"
#include "state/state_store.h"
#include "ui/device_panels.h"
#include "ui/page_document.h"
#include "ui/result_presenter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <array>

namespace zt {

namespace {

/// The sleep slider: a click on the groove puts the handle there and holds it, as on the DPI
/// slider, rather than moving a page step; the value is taken when the button is let go.
class SleepSlider : public QSlider
{
public:
    explicit SleepSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent) {}

protected:
    // For a left press beside the handle, the handle is first moved under the pointer; the base
    // class then finds the press on the handle and begins an ordinary drag instead of a page step.
    // Other presses reach the base class unchanged.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && !handleRect().contains(event->pos())) {
            QStyleOptionSlider option;
            initStyleOption(&option);
            const QRect groove =
                style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
            const int handle = handleRect().width();
            // Half a handle is taken off so that the handle's centre lands under the pointer, and
            // the travel below is the groove less one whole handle. With a groove 220 wide
            // starting at 0, a handle 20 wide and a press at 110, x is 100 out of 200, which is 50
            // on a range of 0 to 100.
            const int x = event->position().toPoint().x() - groove.x() - handle / 2;
            // Held down first: the value goes out with the release, not at every step.
            setSliderDown(true);
            // A position outside the travel is clamped to an end of the range. As the handle is
            // already down, this emits sliderMoved, so the shown time follows at once.
            setSliderPosition(QStyle::sliderValueFromPosition(
                minimum(), maximum(), x, groove.width() - handle, option.upsideDown));
        }
        QSlider::mousePressEvent(event);
    }

private:
    // Depends on the slider's current position, so it is asked of the style on each call and not
    // kept.
    QRect handleRect() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    }
};

// Minutes that clearing "never sleep" brings back when no other time is remembered. applyRecord()
// replaces m_remembered only while it equals this number, so the member's initial value has to
// match it.
constexpr int DefaultSleep = 10;
// Upper end of the slider in minutes; its lower end, 0, stands for never sleeping.
constexpr int MaxSleep = 100;
constexpr int Spacing = 24;

/// The report-rate choices through the receiver: label and the index written.
constexpr std::array<std::pair<const char *, int>, 4> ReceiverRates{
    {{"125", 0}, {"250", 1}, {"500", 2}, {"1000", 3}}};

// The button's id in the group is the very number the settings record holds, so idClicked() hands
// its slot the value to write without a lookup.
QRadioButton *choice(QWidget *parent, QButtonGroup *group, int value)
{
    auto *button = new QRadioButton(parent);
    button->setObjectName(QStringLiteral("performanceChoice"));
    button->setCursor(Qt::PointingHandCursor);
    group->addButton(button, value);
    return button;
}

} // namespace

// A user's choice goes from a control into a member and through writeRecord() to the store.
// Changes in the store come back through applyRecord() or followReportRate() into the same
// members, and showState() puts the members on the controls.
PerformancePanel::PerformancePanel(const PanelContext &context)
    : QWidget(context.page), m_store(context.store), m_language(context.document->language()),
      m_presenter(context.presenter)
{
    setObjectName(QStringLiteral("performancePanel"));
    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(Spacing, Spacing, Spacing, Spacing);
    columns->setSpacing(Spacing);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    left->setSpacing(Spacing);
    right->setSpacing(Spacing);
    left->addWidget(buildSleepCard());
    left->addWidget(buildRateCard());
    left->addStretch();
    right->addWidget(
        buildChoiceCard(QStringLiteral("wakeUpCard"), &m_wakeUps, &m_wakeUpTitle, &m_wakeUpTip));
    right->addWidget(buildChoiceCard(QStringLiteral("directionCard"), &m_directions,
                                     &m_directionTitle, &m_directionTip));
    right->addStretch();
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    // idClicked comes from clicks and not from setChecked(), so showState() can select a button
    // without causing a write.
    connect(m_wakeUps, &QButtonGroup::idClicked, this, [this](int value) {
        m_wakeUp = value;
        writeRecord([value](DeviceSettings &r) { r.wakeup_flag = value; });
    });
    connect(m_directions, &QButtonGroup::idClicked, this, [this](int value) {
        m_direction = value;
        writeRecord([value](DeviceSettings &r) { r.scroll_flag = value; });
    });
    connect(m_store, &StateStore::mouseConfigInfoChanged, this, &PerformancePanel::applyRecord);
    connect(m_store, &StateStore::mouseReportRateChanged, this,
            &PerformancePanel::followReportRate);
    connect(m_store, &StateStore::connectionModeChanged, this,
            &PerformancePanel::rebuildRateChoices);
    connect(m_language, &LanguageService::languageChanged, this, &PerformancePanel::retranslate);
    // The signals above tell only of later changes, so the present state is read once here.
    // Without a record applyRecord() returns at once and the members' initial values stay on show.
    rebuildRateChoices();
    applyRecord();
    retranslate();
}

// Hands back the frame with title and tip already in its layout. The callers append their controls
// to that layout and cast it to QVBoxLayout, so its type must stay the same. `title` and `tip` are
// filled in and must not be null.
QFrame *PerformancePanel::card(const QString &object, QLabel **title, QLabel **tip)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(object);
    frame->setProperty("performanceCard", true);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(Spacing, Spacing, Spacing, Spacing);
    layout->setSpacing(0);
    *title = new QLabel(frame);
    (*title)->setObjectName(QStringLiteral("performanceCardTitle"));
    *tip = new QLabel(frame);
    (*tip)->setObjectName(QStringLiteral("performanceCardTip"));
    (*tip)->setWordWrap(true);
    layout->addWidget(*title);
    layout->addSpacing(8);
    layout->addWidget(*tip);
    layout->addSpacing(32);
    return frame;
}

QWidget *PerformancePanel::buildSleepCard()
{
    QFrame *frame = card(QStringLiteral("sleepCard"), &m_sleepTitle, &m_sleepTip);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    auto *sliderColumn = new QVBoxLayout;
    m_sleepSlider = new SleepSlider(frame);
    m_sleepSlider->setObjectName(QStringLiteral("sleepSlider"));
    m_sleepSlider->setRange(0, MaxSleep);
    m_sleepSlider->setSingleStep(1);
    m_sleepSlider->setPageStep(10);
    m_sleepValue = new QLabel(frame);
    m_sleepValue->setObjectName(QStringLiteral("sleepValue"));
    sliderColumn->addWidget(m_sleepSlider);
    sliderColumn->addWidget(m_sleepValue, 0, Qt::AlignLeft);
    m_neverSleepBox = new QCheckBox(frame);
    m_neverSleepBox->setObjectName(QStringLiteral("neverSleep"));
    row->addLayout(sliderColumn, 1);
    row->addWidget(m_neverSleepBox, 0, Qt::AlignTop);
    static_cast<QVBoxLayout *>(frame->layout())->addLayout(row);

    // While the handle is dragged only the members and the label follow it; the write waits for
    // the release, so one drag makes one write and not one for each minute passed.
    connect(m_sleepSlider, &QSlider::sliderMoved, this, [this](int value) {
        m_sleepTime = value;
        m_neverSleep = value == 0;
        showState();
    });
    connect(m_sleepSlider, &QSlider::sliderReleased, this,
            [this] { releaseSleepSlider(m_sleepSlider->value()); });
    // A step by the keyboard or a click on the groove counts as letting go there.
    connect(m_sleepSlider, &QSlider::valueChanged, this, [this](int value) {
        // valueChanged also comes from showState() and from a drag. m_showing keeps out the first,
        // which would send a record just read back to the mouse; isSliderDown() keeps out the
        // second, which is written on release.
        if (!m_showing && !m_sleepSlider->isSliderDown())
            releaseSleepSlider(value);
    });
    // Uses clicked and not toggled, since showState() calls setChecked(), which emits toggled when
    // the state changes.
    connect(m_neverSleepBox, &QCheckBox::clicked, this, &PerformancePanel::setNeverSleep);
    return frame;
}

QWidget *PerformancePanel::buildRateCard()
{
    QFrame *frame = card(QStringLiteral("rateCard"), &m_rateTitle, &m_rateTip);
    m_rates = new QButtonGroup(this);
    m_rateRow = new QHBoxLayout;
    m_rateRow->setSpacing(16);
    // The row holds just this stretch until rebuildRateChoices() inserts the buttons before it.
    // That method uses both m_rates and m_rateRow, so this card has to be built before its first
    // call.
    m_rateRow->addStretch();
    static_cast<QVBoxLayout *>(frame->layout())->addLayout(m_rateRow);
    connect(m_rates, &QButtonGroup::idClicked, this, &PerformancePanel::chooseRate);
    return frame;
}

QWidget *PerformancePanel::buildChoiceCard(const QString &object, QButtonGroup **group,
                                           QLabel **title, QLabel **tip)
{
    QFrame *frame = card(object, title, tip);
    *group = new QButtonGroup(this);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    // The ids 0 and 1 are the values written for wakeup_flag and scroll_flag; retranslate() finds
    // the buttons by the same ids to give them their texts.
    row->addWidget(choice(frame, *group, 0));
    row->addWidget(choice(frame, *group, 1));
    row->addStretch();
    static_cast<QVBoxLayout *>(frame->layout())->addLayout(row);
    return frame;
}

void PerformancePanel::rebuildRateChoices()
{
    // buttons() returns its own list, so the removals do not disturb the loop. Leaving the group
    // at once frees the id for the new button, while deleteLater() puts off the deletion until
    // control is back in the event loop.
    for (QAbstractButton *button : m_rates->buttons()) {
        m_rates->removeButton(button);
        button->deleteLater();
    }
    // The row lies in the card's layout, so this is the card's frame, which becomes the parent of
    // the new buttons.
    QWidget *frame = m_rateRow->parentWidget();
    const bool wired = m_store->isOnCable();
    int at = 0;
    for (const auto &[label, value] : ReceiverRates) {
        // On the cable only index 3, "1000", is offered; through the receiver all four are.
        if (wired && value != 3)
            continue;
        QRadioButton *button = choice(frame, m_rates, value);
        button->setText(QString::fromLatin1(label));
        // Counting up from 0 keeps the table's order and puts the buttons before the stretch and
        // before old buttons still waiting for their deletion.
        m_rateRow->insertWidget(at++, button);
    }
    // The new buttons start unchecked; this selects the one for the current rate.
    showState();
}

void PerformancePanel::chooseRate(int value)
{
    // On the cable the single 1000 Hz choice writes nothing.
    if (m_store->isOnCable()) {
        showState();
        return;
    }
    // Holds the index and not the rate: choosing "500" stores and writes 2.
    m_reportRate = value;
    writeRecord([value](DeviceSettings &r) { r.report_rate = value; });
}

void PerformancePanel::releaseSleepSlider(int minutes)
{
    // Letting go at 25 remembers and writes 25. Letting go at 0 checks "never sleep", writes 0 and
    // remembers 10, so clearing the box afterwards gives 10.
    m_sleepTime = minutes;
    m_remembered = minutes != 0 ? minutes : DefaultSleep;
    m_neverSleep = minutes == 0;
    showState();
    writeRecord([minutes](DeviceSettings &r) { r.sleep_light = minutes; });
}

void PerformancePanel::setNeverSleep(bool never)
{
    // m_remembered is left alone, which is what lets the box be undone: with 25 remembered,
    // checking it writes 0 and clearing it writes 25.
    m_neverSleep = never;
    m_sleepTime = never ? 0 : m_remembered;
    showState();
    const int minutes = m_sleepTime;
    writeRecord([minutes](DeviceSettings &r) { r.sleep_light = minutes; });
}

void PerformancePanel::applyRecord()
{
    const auto &record = m_store->mouseConfigInfo();
    if (!record)
        return;
    // A field absent from the record counts as 0, here and below: never sleep, the lowest rate,
    // and the first button of the other two cards.
    m_sleepTime = record->sleep_light.value_or(0);
    // The first time read replaces the initial 10; later ones leave what the user chose.
    if (m_remembered == DefaultSleep && m_sleepTime != 0)
        m_remembered = m_sleepTime;
    m_neverSleep = m_sleepTime == 0;
    m_reportRate = record->report_rate.value_or(0);
    m_direction = record->scroll_flag.value_or(0);
    m_wakeUp = record->wakeup_flag.value_or(0);
    showState();
}

void PerformancePanel::followReportRate(int rate)
{
    // Kept even on the cable, where showState() selects 1000 whatever the number is; it shows
    // again once the mouse is back on the receiver.
    m_reportRate = rate;
    showState();
}

void PerformancePanel::writeRecord(const std::function<void(DeviceSettings &)> &change)
{
    // A copy, so `change` alters one field here and not in the store, and the other fields go out
    // with the values they had.
    auto record = m_store->mouseConfigInfo();
    // Without a record there are no values for the other fields. The callers have already changed
    // the members, so the choice stays on screen although nothing is written.
    if (!record || !m_store->connectedMouse())
        return;
    change(*record);
    // The panel does not wait for the mouse; a store that refuses is shown as a toast.
    m_presenter->presentWhenDone(this, m_store->applyMouseConfig(*record)); // not awaited
}

void PerformancePanel::showState()
{
    // Marks the setValue() below as the panel's own, so that the valueChanged slot does not take
    // it for a step by the user.
    m_showing = true;
    // A record that arrives during a drag must not pull the handle from under the pointer. A time
    // above MaxSleep leaves the handle at the end, while the label shows the number itself.
    if (!m_sleepSlider->isSliderDown())
        m_sleepSlider->setValue(m_sleepTime);
    m_neverSleepBox->setChecked(m_neverSleep);
    m_sleepValue->setText(QString::number(m_sleepTime) + QLatin1Char(' ') +
                          m_language->t(QStringLiteral("minute")));
    const bool wired = m_store->isOnCable();
    // button() gives null for an id that is not in the group, which leads to the second branch.
    if (QAbstractButton *rate = m_rates->button(wired ? 3 : m_reportRate))
        rate->setChecked(true);
    else if (QAbstractButton *checked = m_rates->checkedButton()) {
        // A rate the choices do not offer shows none selected.
        m_rates->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted around this call.
        checked->setChecked(false);
        m_rates->setExclusive(true);
    }
    if (QAbstractButton *wake = m_wakeUps->button(m_wakeUp))
        wake->setChecked(true);
    if (QAbstractButton *direction = m_directions->button(m_direction))
        direction->setChecked(true);
    m_showing = false;
}

void PerformancePanel::retranslate()
{
    const auto t = [this](const char *key) {
        return m_language->t(QString::fromLatin1(key));
    };
    m_sleepTitle->setText(m_language->punctuated(t("sleepSetting") + QStringLiteral("（") +
                                                 t("minute") + QStringLiteral("）")));
    m_sleepTip->setText(t("sleepTip"));
    m_rateTitle->setText(
        m_language->punctuated(t("pollingRateSetting") + QStringLiteral("（Hz）")));
    m_rateTip->setText(t("pollingTip"));
    m_wakeUpTitle->setText(t("wakeUp"));
    m_wakeUpTip->setText(t("wakeUpTip"));
    m_directionTitle->setText(t("rollerDirection"));
    m_directionTip->setText(t("rollerDirectionTip"));
    // Buttons 0 and 1 exist since buildChoiceCard(). The rate buttons are not touched here, as
    // their labels are plain numbers.
    m_wakeUps->button(0)->setText(t("clickWakeUp"));
    m_wakeUps->button(1)->setText(t("moveWakeUp"));
    m_directions->button(0)->setText(t("forwardDirection"));
    m_directions->button(1)->setText(t("reverseDirection"));
    m_neverSleepBox->setText(t("neverSleep"));
    m_sleepSlider->setAccessibleName(t("sleepSetting"));
    // The label under the slider contains the translated word for minutes, and showState() is what
    // writes it.
    showState();
}

void registerPerformancePanel(DevicePanels &panels)
{
    // Each call of this function creates a new panel, with the context's page as its parent and
    // therefore its owner.
    panels.setTabPanel(TabKey::MouseConfig, [](const PanelContext &context) -> QWidget * {
        return new PerformancePanel(context);
    });
}

} // namespace zt
