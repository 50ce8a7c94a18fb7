// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/others/others_tab.h"

#include "device/device_transport.h"
#include "firmware/firmware_offer.h"
#include "i18n/language_service.h"
#include "panels/others/others_card.h"
#include "panels/others/reset_dialog.h"
#include "panels/others/update_dialog.h"
#include "panels/others/update_guard.h"
#include "panels/others/version_card_state.h"
#include "protocol/mouse_device.h"
#include "state/state_store.h"
#include "ui/device_panels.h"
#include "ui/dialog_mask.h"
#include "ui/native_bridge.h"
#include "ui/page_document.h"
#include "ui/primary_button.h"
#include "ui/result_presenter.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt {

namespace {

constexpr int WIDE_WINDOW = 1440;
constexpr QSize PICTURE_SIZE{245, 450};
// An update's failure: long enough to read, and kept over the page change it may cause.
constexpr ToastOptions UPDATE_FAILED{std::chrono::seconds(5), true, false, true};

} // namespace

OthersTab::OthersTab(const PanelContext &context, FirmwareUpdateTimeouts timeouts)
    : QWidget(context.page), m_store(context.store), m_document(context.document),
      m_presenter(context.presenter), m_timeouts(timeouts)
{
    setObjectName(QStringLiteral("othersTab"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(32, 0, 32, 0);
    row->setSpacing(48);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("othersPicture"));
    m_picture->setFixedSize(PICTURE_SIZE);
    m_picture->setAlignment(Qt::AlignCenter);
    row->addStretch();
    row->addWidget(m_picture, 0, Qt::AlignVCenter);
    row->addWidget(makeCards(), 0, Qt::AlignVCenter);
    row->addStretch();

    connect(m_store, &StateStore::deviceVersionChanged, this, &OthersTab::refresh);
    connect(m_store, &StateStore::connectionModeChanged, this, &OthersTab::refresh);
    connect(m_store, &StateStore::connectedMouseChanged, this, &OthersTab::refresh);
    connect(m_document->language(), &LanguageService::languageChanged, this, &OthersTab::refresh);
    connect(m_versionCard, &OthersCard::clicked, this, &OthersTab::onVersionClicked);
    connect(m_resetCard, &OthersCard::clicked, this, &OthersTab::openResetDialog);
    refresh();
}

OthersTab::~OthersTab()
{
    // The page can go while an update runs (the cable was pulled): the shell's warning and
    // the sleep inhibition end with it; the update object stops its attempt as it goes.
    holdUpdateGuards(false);
}

void OthersTab::holdUpdateGuards(bool held)
{
    // The shell warns before quitting while held, and keeps the computer awake: a sleep in the
    // middle would cut the transfer. The store's hold keeps automatic switches out of it.
    setUpdateRunning(m_document, held);
    m_store->holdForUpdate(held);
    NativeBridge *bridge = m_document->bridge();
    if (!bridge)
        return;
    if (held)
        bridge->inhibitSleep(QStringLiteral("The mouse's firmware is being updated"));
    else
        bridge->allowSleep();
}

QWidget *OthersTab::makeCards()
{
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("othersBox"));
    m_box->setFixedWidth(600);
    auto *column = new QVBoxLayout(m_box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_versionCard = new OthersCard(QStringLiteral("version"), m_box);
    m_resetCard = new OthersCard(QStringLiteral("reset"), m_box);
    m_note = new QLabel(m_box);
    m_note->setObjectName(QStringLiteral("upgradeTip"));
    m_note->setWordWrap(true);
    m_note->setContentsMargins(32, 0, 32, 0);
    column->addWidget(m_versionCard);
    column->addSpacing(8);
    column->addWidget(m_note);
    column->addSpacing(24);
    column->addWidget(m_resetCard);
    setTabOrder(m_versionCard->button(), m_resetCard->button());
    return m_box;
}

void OthersTab::resizeEvent(QResizeEvent *event)
{
    m_box->setFixedWidth(window()->width() >= WIDE_WINDOW ? 600 : 512);
    QWidget::resizeEvent(event);
}

QString OthersTab::t(const char *key) const
{
    return m_document->language()->t(QLatin1String(key));
}

FirmwareOffer OthersTab::offer(bool withImage) const
{
    const MouseDevice *mouse = m_store->connectedMouse();
    const bool wired = m_store->isOnCable();
    const bool simulated = mouse && mouse->isSimulated();
    if (withImage)
        return FirmwareOffer::decide(wired, m_store->deviceVersion(), simulated,
                                     m_document->assets());
    // Without the image the rule still says whether the mouse is up to date and by cable.
    return FirmwareOffer::decide(
        FirmwareOfferInputs{wired, m_store->deviceVersion(), simulated, std::nullopt, {}});
}

void OthersTab::refresh()
{
    const bool wired = m_store->isOnCable();
    const VersionCardState card =
        VersionCardState::of(wired, m_store->deviceVersion(),
                             [this](const QString &key) { return m_document->language()->t(key); });
    m_versionCard->setLines(card.title, m_document->language()->punctuated(card.tip),
                            card.accentTip);
    m_versionCard->setButton(m_document->language()->t(card.buttonKey),
                             card.buttonEnabled && !isUpdating());
    m_resetCard->setLines(t("restoreFactorySetting"), t("restoreFactoryTip"));
    m_resetCard->setButton(t("factoryRecovery"), true);
    m_note->setText(t("upgradeTip"));
    m_picture->setAccessibleName(m_store->deviceName());
    const qreal ratio = devicePixelRatioF();
    m_picture->setPixmap(
        Theme::picture(m_document->assets(), QStringLiteral("/products/mouse_q27.png"), {}, ratio)
            .scaled(PICTURE_SIZE * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    if (auto pixmap = m_picture->pixmap(); !pixmap.isNull()) {
        pixmap.setDevicePixelRatio(ratio);
        m_picture->setPixmap(pixmap);
    }
}

void OthersTab::onVersionClicked()
{
    const FirmwareOffer now = offer(true);
    if (now.upToDate) {
        showToast(ToastKind::Info, t("firmwareVersion") + QLatin1Char('\n') + t("upDateFirmware"),
                  3);
        return;
    }
    if (!now.offered()) {
        // The button is offered by version and cable; the image may still not be for this mouse.
        showToast(ToastKind::Error, now.reasonText([this](const QString &key) {
            return m_document->language()->t(key);
        }),
                  5);
        return;
    }
    openUpdateDialog();
}

void OthersTab::openUpdateDialog()
{
    if (m_updateDialog)
        return;
    m_updateDialog = new UpdateDialog(m_document->language(), this);
    m_updateDialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_updateDialog, &UpdateDialog::confirmed, this, [this] {
        runUpdate(); // not awaited: the dialog follows the run through its signals
    });
    // Not modal: a click beside the dialog closes it (while no update runs), and the system
    // drops the clicks that a modal dialog blocks before they could be seen.
    auto *mask = new DialogMask(m_updateDialog);
    connect(mask, &DialogMask::pressed, m_updateDialog, &UpdateDialog::reject);
    m_updateDialog->show();
    m_updateDialog->confirmButton()->setFocus();
}

QCoro::Task<> OthersTab::runUpdate()
{
    MouseDevice *mouse = m_store->connectedMouse();
    const FirmwareOffer now = offer(true);
    if (isUpdating() || !mouse || !now.offered()) {
        closeUpdateDialog();
        m_presenter->show(ToastKind::Error, t("firmwareUpdateFail"), UPDATE_FAILED);
        co_return;
    }
    const int vendorId = mouse->api().getVendorIdId();
    const int productId = mouse->api().getProductId();
    m_updateDialog->setUpdating(true);
    holdUpdateGuards(true);
    m_update =
        std::make_unique<FirmwareUpdate>(m_document->link(), m_document->assets(), m_timeouts);
    connect(m_update.get(), &FirmwareUpdate::progress, this, [this](int percent) {
        if (m_updateDialog)
            m_updateDialog->setProgress(percent);
    });
    connect(m_update.get(), &FirmwareUpdate::resuming, this, [this](qint64 bytes, int percent) {
        if (m_updateDialog)
            m_updateDialog->setResuming(percent, bytes);
    });
    connect(m_update.get(), &FirmwareUpdate::stepChanged, this, &OthersTab::onStep);
    refresh();

    QPointer<OthersTab> self(this);
    // Worded now: a mouse lost while the image goes out takes the page, and its language, along.
    const ResultPresenter presenter = *m_presenter;
    const QString failed = t("firmwareUpdateFail");
    auto running = m_update->run(vendorId, productId);
    const FirmwareUpdateOutcome outcome = co_await running;
    if (!self) {
        // The page went home with the mouse: the failure is read there.
        if (!outcome.success && outcome.failedStep != FirmwareUpdateStep::WaitingForRestart)
            presenter.show(ToastKind::Error, failed, UPDATE_FAILED);
        co_return;
    }
    endAttempt();
    // A run that got as far as the restart shows its end through handOff.
    if (!outcome.success && outcome.failedStep != FirmwareUpdateStep::WaitingForRestart) {
        closeUpdateDialog();
        m_presenter->show(ToastKind::Error, failed, UPDATE_FAILED);
    }
}

void OthersTab::onStep(FirmwareUpdateStep step)
{
    if (step != FirmwareUpdateStep::WaitingForRestart)
        return;
    // The image went out: nothing is left to interrupt. The mouse restarts now, and the page
    // goes home on its removal; the run waits for its return beyond the tab.
    holdUpdateGuards(false);
    closeUpdateDialog();
    handOff();
}

void OthersTab::handOff()
{
    // Worded now: the page's language goes with the page. The version the mouse returns with
    // is known only at the end.
    const QVariantMap image{{QStringLiteral("version"), m_update->imageVersion()}};
    const QString seconds = QString::number((m_timeouts.restart.count() + 999) / 1000);
    const QString failed = t("firmwareUpdateFail") + QLatin1Char('\n');
    const QString notBack =
        failed + m_document->language()->t(QStringLiteral("updateNotBack"),
                                           {{QStringLiteral("version"), m_update->imageVersion()},
                                            {QStringLiteral("seconds"), seconds}});
    const QString otherVersion =
        failed + m_document->language()->t(QStringLiteral("updateOtherVersion"), image);
    const QString done = t("firmwareUpdateSuccess");
    FirmwareUpdate *run = m_update.release();
    run->setParent(window());
    connect(run, &FirmwareUpdate::finished, run,
            [presenter = *m_presenter, run, done, notBack,
             otherVersion](const FirmwareUpdateOutcome &outcome) {
                const ToastOptions options{std::chrono::seconds(outcome.success ? 3 : 5), true,
                                           false, true};
                if (outcome.success)
                    presenter.show(ToastKind::Success, done, options);
                else if (outcome.returned == FirmwareReturn::OtherVersion)
                    presenter.show(ToastKind::Error,
                                   QString(otherVersion)
                                       .replace(QLatin1String("{{returned}}"),
                                                outcome.returnedVersion.value_or(QString())),
                                   options);
                else
                    presenter.show(ToastKind::Error, notBack, options);
                run->deleteLater();
            });
    refresh();
}

void OthersTab::endAttempt()
{
    holdUpdateGuards(false);
    // Freed from the event loop: the run that just ended is still on the stack.
    if (m_update)
        m_update.release()->deleteLater();
    refresh();
}

void OthersTab::closeUpdateDialog()
{
    if (!m_updateDialog)
        return;
    m_updateDialog->setUpdating(false);
    m_updateDialog->accept();
}

void OthersTab::openResetDialog()
{
    if (m_resetDialog)
        return;
    m_resetDialog = new ResetDialog(m_document->language(), this);
    m_resetDialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_resetDialog, &ResetDialog::restoreRequested, this, [this] {
        runReset(); // not awaited: the dialog closes when the reset is done
    });
    m_resetDialog->open();
    m_resetDialog->restoreButton()->setFocus();
}

QCoro::Task<> OthersTab::runReset()
{
    m_resetDialog->setBusy(true);
    QPointer<OthersTab> self(this);
    auto resetting = m_store->restoreFactorySettings();
    const OperationResult result = co_await resetting;
    if (!self || !m_resetDialog)
        co_return;
    m_resetDialog->setBusy(false);
    if (!result) {
        // The dialog stays open, so that the user can try again or cancel.
        m_presenter->present(result, ToastOptions{std::chrono::seconds(5), true, false});
        co_return;
    }
    showToast(ToastKind::Success, t("restoreFactorySetting") + QLatin1Char('\n') + t("mouseReset"),
              3);
    m_resetDialog->accept();
}

void OthersTab::showToast(ToastKind kind, const QString &text, int seconds)
{
    m_presenter->show(kind, text, ToastOptions{std::chrono::seconds(seconds), true, false});
}

void registerOthersTab(DevicePanels &panels)
{
    panels.setTabPanel(TabKey::MouseSetting, [](const PanelContext &context) -> QWidget * {
        return new OthersTab(context);
    });
}

} // namespace zt
