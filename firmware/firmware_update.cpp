// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/firmware_update.h"

#include "device/device_link.h"
#include "device/hid_discovery.h"
#include "firmware/firmware_loader.h"
#include "firmware/firmware_version.h"
#include "firmware/ota_hid_manager.h"
#include "firmware/ota_log.h"
#include "firmware/signal_wait.h"
#include "protocol/mouse_device.h"

#include <QPointer>
#include <qcoro/qcorotimer.h>

namespace zt {

namespace {

/// How long the run waits before it asks a mouse that came back but did not answer yet again.
constexpr std::chrono::milliseconds RETURN_RETRY{250};

/// Why an attempt failed, in the user's words; the manager logs its own text.
QString whyFailed(const OtaOutcome &outcome, int percent)
{
    if (!outcome.error)
        return outcome.message;
    switch (outcome.error->kind) {
    case OtaErrorKind::REPORT_FROM_DEVICE:
        return QStringLiteral("the mouse reported error status 0x%1")
            .arg(outcome.error->deviceErrorCode.value_or(0), 2, 16, QLatin1Char('0'));
    case OtaErrorKind::REFUSED_BY_DEVICE:
        return QStringLiteral("the mouse does not allow the update");
    case OtaErrorKind::TIMEOUT_RECEIVE_RESPONSE:
        return QStringLiteral("the mouse stopped answering");
    case OtaErrorKind::DATA_READER_ERROR:
        return QStringLiteral("the image could not be read or sent");
    case OtaErrorKind::DEVICE_LOST:
        return QStringLiteral("the mouse was disconnected");
    case OtaErrorKind::EARLY_DONE:
        return QStringLiteral("the mouse reported the update done with only %1 % of the image sent")
            .arg(percent);
    case OtaErrorKind::STAND_IN_IMAGE:
    case OtaErrorKind::IMAGE_MISMATCH:
        break;
    }
    return outcome.error->description();
}

/// What a run yields when its object went away under it.
FirmwareUpdateOutcome cancelled()
{
    FirmwareUpdateOutcome outcome;
    outcome.reason = QStringLiteral("the update was cancelled");
    return outcome;
}

} // namespace

QString FirmwareUpdateOutcome::returnMessageKey() const
{
    switch (returned) {
    case FirmwareReturn::NotBack:
        return QStringLiteral("updateNotBack");
    case FirmwareReturn::OtherVersion:
        return QStringLiteral("updateOtherVersion");
    case FirmwareReturn::NotChecked:
    case FirmwareReturn::Confirmed:
        break;
    }
    return {};
}

QString FirmwareUpdateOutcome::kindName() const
{
    if (success)
        return QStringLiteral("done");
    if (!returnMessageKey().isEmpty() || (error && error->kind == OtaErrorKind::EARLY_DONE))
        return QStringLiteral("not-confirmed");
    return QStringLiteral("failed");
}

FirmwareUpdate::FirmwareUpdate(HidBackend *backend, const AssetStore &assets,
                               FirmwareUpdateTimeouts timeouts, QObject *parent)
    : QObject(parent), m_backend(backend), m_assets(&assets), m_timeouts(timeouts)
{
}

FirmwareUpdate::FirmwareUpdate(DeviceLink *link, const AssetStore &assets,
                               FirmwareUpdateTimeouts timeouts, QObject *parent)
    : FirmwareUpdate(link->backend(), assets, timeouts, parent)
{
}

// The manager goes before the channel it sends on; together they end a running attempt.
FirmwareUpdate::~FirmwareUpdate() = default;

QCoro::Task<FirmwareUpdateOutcome> FirmwareUpdate::run(int vendorId, int productId)
{
    if (m_running) {
        FirmwareUpdateOutcome busy;
        busy.reason = QStringLiteral("an update is already running");
        co_return busy;
    }
    m_running = true;
    m_mouseReturned = false;
    m_imageVersion.clear();
    m_startAddress.reset();
    m_lastProgress = 0;
    watchArrivals(vendorId);

    QPointer<FirmwareUpdate> self(this);
    auto sending = attempt(vendorId, productId);
    FirmwareUpdateOutcome outcome = co_await sending;
    if (!self)
        co_return cancelled();
    closeChannel();
    if (outcome.success) {
        // The updater's done is not the end: only the mouse's return with the image's version
        // shows that it took the image.
        auto confirming = confirmReturn(vendorId, productId);
        outcome = co_await confirming;
        if (!self)
            co_return cancelled();
    }
    co_return end(std::move(outcome));
}

QCoro::Task<FirmwareUpdateOutcome> FirmwareUpdate::confirmReturn(int vendorId, int productId)
{
    setStep(FirmwareUpdateStep::WaitingForRestart);
    m_restartDeadline = QDeadlineTimer(m_timeouts.restart);
    QPointer<FirmwareUpdate> self(this);
    auto waiting = waitForRestart();
    co_await waiting;
    if (!self)
        co_return cancelled();
    std::optional<QString> version;
    if (m_mouseReturned) {
        auto reading = readReturnedVersion(vendorId, productId);
        version = co_await reading;
        if (!self)
            co_return cancelled();
    }
    const qint64 seconds = (m_timeouts.restart.count() + 999) / 1000;
    FirmwareUpdateOutcome outcome;
    if (!version) {
        outcome = failure(QStringLiteral("the mouse did not come back with %1 within %2 s")
                              .arg(m_imageVersion)
                              .arg(seconds));
        outcome.returned = FirmwareReturn::NotBack;
    } else if (compareFirmwareVersions(*version, m_imageVersion) != 0) {
        outcome =
            failure(QStringLiteral("the mouse did not come back with %1: it restarted with %2")
                        .arg(m_imageVersion, *version));
        outcome.returned = FirmwareReturn::OtherVersion;
    } else {
        qCInfo(lcOta).noquote() << "FirmwareUpdate: the mouse came back with" << *version;
        outcome.success = true;
        outcome.returned = FirmwareReturn::Confirmed;
    }
    outcome.returnedVersion = version;
    co_return outcome;
}

QCoro::Task<std::optional<QString>> FirmwareUpdate::readReturnedVersion(int vendorId, int productId)
{
    QList<HidFilter> filters = connectionFilters();
    for (HidFilter &filter : filters) {
        filter.vendorId = vendorId;
        filter.productId = productId;
    }
    // A link of its own: the page's may go while the mouse restarts. Deleted later, never
    // under the coroutine that its queue resumes.
    auto *link = new DeviceLink(m_backend);
    QPointer<FirmwareUpdate> self(this);
    QPointer<DeviceLink> guard(link);
    std::optional<QString> version;
    // A mouse that just enumerated may not answer at once, and a device that arrived before the
    // restart still runs the old firmware: asked again until the image's version or the
    // deadline, and the last version read is the answer.
    while (!m_restartDeadline.hasExpired()) {
        auto listing = link->discovery()->devices(false, filters);
        const QList<DeviceEntry> entries = co_await listing;
        if (!self || !guard)
            break;
        if (!entries.isEmpty()) {
            auto *mouse = new MouseDevice(DeviceTransport(link, entries.first().address),
                                          MouseDevice::DEFAULT_VERSION_TIMEOUT, AssetStore(), link);
            auto asking = mouse->getVersionInfo();
            const std::optional<QString> read = co_await asking;
            if (!self || !guard)
                break;
            mouse->deleteLater();
            if (read)
                version = read;
            if (version && compareFirmwareVersions(*version, m_imageVersion) == 0)
                break;
        }
        if (m_restartDeadline.hasExpired())
            break;
        auto pausing = QCoro::sleepFor(
            std::min(RETURN_RETRY, std::chrono::milliseconds(m_restartDeadline.remainingTime())));
        co_await pausing;
        if (!self || !guard)
            break;
    }
    // Closed before the run ends: whoever opens the mouse next finds it free.
    if (guard) {
        link->deleteLater();
        auto closing = waitForSignal(link, &QObject::destroyed, std::chrono::seconds(1));
        co_await closing;
    }
    co_return version;
}

QCoro::Task<FirmwareUpdateOutcome> FirmwareUpdate::attempt(int vendorId, int productId)
{
    setStep(FirmwareUpdateStep::LoadingImage);
    const FirmwareLoader loader(m_assets);
    QString error;
    const auto manifest = loader.loadManifest(&error);
    const auto image = manifest ? loader.loadFirmware(QLatin1String(FIRMWARE_IMAGE_ADDRESS), &error)
                                : std::nullopt;
    if (!manifest || !image)
        co_return failure(error);
    m_imageVersion = manifest->version;

    setStep(FirmwareUpdateStep::FindingUpdater);
    QPointer<FirmwareUpdate> self(this);
    m_channel = std::make_unique<OtaHidManager>(m_backend);
    auto finding = m_channel->findDevice(vendorId, productId);
    const bool found = co_await finding;
    if (!self)
        co_return cancelled();
    if (!found)
        co_return failure(m_channel->errorString());

    m_manager = std::make_unique<OtaManager>(m_channel.get(), m_timeouts.answer,
                                             m_timeouts.finalStatus, m_timeouts.pause);
    connect(m_manager.get(), &OtaManager::otaStart, this,
            [this] { setStep(FirmwareUpdateStep::Updating); });
    connect(m_manager.get(), &OtaManager::otaProgress, this, [this](int percent) {
        m_lastProgress = percent;
        emit progress(percent);
    });
    connect(m_manager.get(), &OtaManager::receiveStartAddress, this,
            &FirmwareUpdate::takeStartAddress);
    auto updating = m_manager->update(*image, *manifest);
    const OtaOutcome outcome = co_await updating;
    if (!self)
        co_return cancelled();
    if (!outcome.success)
        co_return failure(whyFailed(outcome, m_lastProgress), outcome.error);
    FirmwareUpdateOutcome done;
    done.success = true;
    co_return done;
}

QCoro::Task<> FirmwareUpdate::waitForRestart()
{
    if (m_mouseReturned)
        co_return;
    qCInfo(lcOta).noquote() << "FirmwareUpdate: waiting for the mouse to restart";
    // Bounded: a mouse that does not come back ends the wait. Woken too when this object goes,
    // so that the run ends.
    auto back = waitForSignal(this, &FirmwareUpdate::mouseCameBack, m_timeouts.restart);
    co_await back;
}

void FirmwareUpdate::watchArrivals(int vendorId)
{
    // Watched before anything is sent: the mouse may restart while the last answers are still
    // being handled, and that arrival must not be missed.
    QObject::disconnect(m_arrivals);
    m_arrivals = connect(m_backend, &HidBackend::deviceArrived, this,
                         [this, vendorId](const HidDeviceInfo &info) {
                             if (info.vendorId != vendorId || m_mouseReturned)
                                 return;
                             m_mouseReturned = true;
                             emit mouseCameBack();
                         });
}

void FirmwareUpdate::takeStartAddress(qint64 startAddress, int percent)
{
    // Only the first parameters tell where the run began: after a pause the mouse names the
    // address where it stopped this run, which is no resumption of an earlier one.
    if (m_startAddress)
        return;
    m_startAddress = startAddress;
    if (startAddress <= 0)
        return;
    qCInfo(lcOta).noquote() << "FirmwareUpdate: the mouse holds" << startAddress
                            << "bytes of the image, resuming at" << percent << "%";
    emit resuming(startAddress, percent);
}

void FirmwareUpdate::setStep(FirmwareUpdateStep step)
{
    if (step == m_step)
        return;
    m_step = step;
    emit stepChanged(step);
}

FirmwareUpdateOutcome FirmwareUpdate::failure(QString reason, std::optional<OtaError> error)
{
    qCWarning(lcOta).noquote() << "FirmwareUpdate: the update failed:" << reason;
    FirmwareUpdateOutcome outcome;
    outcome.failedStep = m_step;
    outcome.error = std::move(error);
    outcome.reason = std::move(reason);
    return outcome;
}

FirmwareUpdateOutcome FirmwareUpdate::end(FirmwareUpdateOutcome outcome)
{
    QObject::disconnect(m_arrivals);
    m_running = false;
    outcome.imageVersion = m_imageVersion;
    outcome.mouseReturned = m_mouseReturned;
    outcome.startAddress = startAddress();
    outcome.restartTimeout = m_timeouts.restart;
    if (outcome.success)
        outcome.failedStep = FirmwareUpdateStep::Done;
    setStep(outcome.success ? FirmwareUpdateStep::Done : FirmwareUpdateStep::Failed);
    emit finished(outcome);
    return outcome;
}

void FirmwareUpdate::closeChannel()
{
    // Both are freed from the event loop: the manager's own coroutine may be on the stack
    // that resumed this run.
    if (m_manager) {
        m_manager->release();
        m_manager.release()->deleteLater();
    }
    if (m_channel) {
        m_channel->disconnect();
        m_channel.release()->deleteLater();
    }
}

} // namespace zt
