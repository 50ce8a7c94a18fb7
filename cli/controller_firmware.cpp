// The firmware subcommands: the window's rule for when an update is offered, and the update
// through the update channel and manager with a progress display.

#include "cli/console.h"
#include "cli/controller.h"
#include "device/device_link.h"
#include "firmware/firmware_loader.h"
#include "firmware/firmware_version.h"
#include "firmware/ota_hid_manager.h"
#include "firmware/ota_manager.h"
#include "i18n/language_service.h"
#include "protocol/mouse_device.h"
#include "state/state_store.h"

#include <QJsonObject>
#include <qcoro/qcorosignal.h>

namespace zt::cli {

namespace {

/// How long the tool waits for the mouse to come back after an update.
constexpr std::chrono::seconds RESTART_TIMEOUT{20};

/// Why an attempt failed, in the tool's own words; the manager logs its own text.
QString whyFailed(const OtaOutcome &outcome)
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
    case OtaErrorKind::STAND_IN_IMAGE:
    case OtaErrorKind::IMAGE_MISMATCH:
        break;
    }
    return outcome.error->description();
}

} // namespace

QString Controller::updateRefusal() const
{
    if (m_store->connectMode() != MouseDevice::connectModeWired())
        return tr(QStringLiteral("usbNotConnected"));
    if (compareFirmwareVersions(m_store->deviceVersion(), QLatin1String(LATEST_FIRMWARE_VERSION)) <=
        0)
        return tr(QStringLiteral("noNeedUpdate"));
    QString error;
    const auto manifest = FirmwareLoader(&m_assets).loadManifest(&error);
    if (!manifest)
        return QStringLiteral("the firmware image's manifest cannot be read: %1").arg(error);
    // A stand-in image must never reach a real mouse.
    if (manifest->standIn && !mouseIsSimulated())
        return QStringLiteral("this build carries a stand-in image, which is sent only to the "
                              "simulated mouse");
    return {};
}

int Controller::cmdFirmware()
{
    const bool answering = m_store->mouseConfigInfo().has_value();
    const QString version = answering ? m_store->deviceVersion() : QString();
    const QString refusal =
        answering ? updateRefusal() : QStringLiteral("the mouse does not answer");
    const bool wired = m_store->connectMode() == MouseDevice::connectModeWired();
    if (m_console->json()) {
        m_console->document(QJsonObject{
            {QStringLiteral("deviceVersion"), answering ? QJsonValue(version) : QJsonValue()},
            {QStringLiteral("latestVersion"), QLatin1String(LATEST_FIRMWARE_VERSION)},
            {QStringLiteral("wired"), wired},
            {QStringLiteral("upToDate"),
             answering &&
                 compareFirmwareVersions(version, QLatin1String(LATEST_FIRMWARE_VERSION)) <= 0},
            {QStringLiteral("updateOffered"), refusal.isEmpty()},
            {QStringLiteral("reason"), refusal},
        });
        return EXIT_OK;
    }
    const auto row = [this](const char *label, const QString &value) {
        m_console->line(
            QStringLiteral("%1 %2").arg(QString::fromLatin1(label).leftJustified(18), value));
    };
    row("Mouse firmware:", answering ? version : QStringLiteral("unknown"));
    row("Shipped image:", QLatin1String(LATEST_FIRMWARE_VERSION));
    row("Connection mode:",
        tr(wired ? QStringLiteral("wiredConnect") : QStringLiteral("2.4GConnect")));
    row("Update offered:", refusal.isEmpty() ? QStringLiteral("yes ('firmware-update' runs it)")
                                             : QStringLiteral("no: %1").arg(refusal));
    return EXIT_OK;
}

QCoro::Task<int> Controller::cmdFirmwareUpdate()
{
    if (const int status = requireAnswer(); status != EXIT_OK)
        co_return status;
    if (const QString refusal = updateRefusal(); !refusal.isEmpty())
        co_return fail(EXIT_FAILED, QStringLiteral("firmware update refused: %1").arg(refusal));

    const FirmwareLoader loader(&m_assets);
    QString error;
    const auto manifest = loader.loadManifest(&error);
    const auto image = manifest ? loader.loadFirmware(QLatin1String(FIRMWARE_IMAGE_ADDRESS), &error)
                                : std::nullopt;
    const QString failed = tr(QStringLiteral("firmwareUpdateFail"));
    if (!manifest || !image)
        co_return fail(EXIT_FAILED, QStringLiteral("%1 (%2)").arg(failed, error));

    const QString from = m_store->deviceVersion();
    DeviceTransport &api = mouse()->api();
    OtaHidManager channel(m_link->backend());
    if (!co_await channel.findDevice(api.getVendorIdId(), api.getProductId()))
        co_return fail(EXIT_FAILED, QStringLiteral("%1 (%2)").arg(failed, channel.errorString()));

    OtaManager manager(&channel);
    const QString step = QStringLiteral("Updating firmware %1 -> %2").arg(from, manifest->version);
    connect(&manager, &OtaManager::otaStart, this, [this, step] { m_console->progress(step, 0); });
    connect(&manager, &OtaManager::otaProgress, this,
            [this, step](int percent) { m_console->progress(step, percent); });
    // The mouse restarts after the update; its return is caught from the start, so that an
    // arrival during the last answers is not missed.
    const int vendorId = api.getVendorIdId();
    connect(m_link->backend(), &HidBackend::deviceArrived, this,
            [this, vendorId](const HidDeviceInfo &info) {
                if (info.vendorId == vendorId && !m_mouseReturned) {
                    m_mouseReturned = true;
                    emit mouseReturned();
                }
            });
    const OtaOutcome outcome = co_await manager.update(*image, *manifest);
    manager.release();
    channel.disconnect();
    m_console->endProgress();

    if (!outcome.success)
        co_return fail(EXIT_FAILED, QStringLiteral("%1 (%2)").arg(failed, whyFailed(outcome)));
    m_console->line(tr(QStringLiteral("firmwareUpdateSuccess")));

    // Bounded: a mouse that does not come back ends the wait, not the tool.
    if (!m_mouseReturned) {
        m_console->line(QStringLiteral("Waiting for the mouse to restart..."));
        co_await qCoro(this, &Controller::mouseReturned, RESTART_TIMEOUT);
    }
    std::optional<QString> now;
    if (m_mouseReturned && co_await m_store->connectMouse({}, m_options.device))
        now = m_store->deviceVersion();
    if (m_console->json()) {
        m_console->document(
            QJsonObject{{QStringLiteral("updated"), true},
                        {QStringLiteral("fromVersion"), from},
                        {QStringLiteral("toVersion"), manifest->version},
                        {QStringLiteral("deviceVersion"), now ? QJsonValue(*now) : QJsonValue()}});
    } else if (now) {
        m_console->line(QStringLiteral("The mouse restarted with firmware %1.").arg(*now));
    } else {
        m_console->note(QStringLiteral("the mouse has not come back yet; unplug it and plug it "
                                       "in again if it does not restart on its own"));
    }
    co_return EXIT_OK;
}

} // namespace zt::cli
