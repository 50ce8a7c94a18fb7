// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware subcommands: the library's offer rule and update run, printed for the terminal
// or as JSON.

#include "cli/console.h"
#include "cli/controller.h"
#include "device/device_link.h"
#include "firmware/firmware_offer.h"
#include "firmware/firmware_update.h"
#include "firmware/firmware_version.h"
#include "protocol/mouse_device.h"
#include "state/state_store.h"

#include <QJsonObject>

namespace zt::cli {

namespace {

FirmwareOffer offerFor(const StateStore &store, bool simulated, const AssetStore &assets)
{
    // The listing and the update both decide through this helper, so they cannot disagree on
    // whether an update is offered for the same state.
    return FirmwareOffer::decide(store.isOnCable(), store.deviceVersion(), simulated, assets);
}

} // namespace

int Controller::cmdFirmware()
{
    // A settings record in the store is what counts as an answering mouse. Without one the version
    // is not used: JSON gets null for it and the text output says unknown.
    const bool answering = m_store->mouseConfigInfo().has_value();
    const QString version = answering ? m_store->deviceVersion() : QString();
    const FirmwareOffer offer = offerFor(*m_store, mouseIsSimulated(), m_assets);
    // An empty text means that the update is offered, and the output below relies on this. A mouse
    // that does not answer takes the not-answering message instead, whatever the offer says.
    const QString refusal = answering
                                ? offer.reasonText([this](const QString &key) { return tr(key); })
                                : say(notAnswering());
    const bool wired = m_store->isOnCable();
    if (m_console->json()) {
        m_console->document(QJsonObject{
            {QStringLiteral("deviceVersion"), answering ? QJsonValue(version) : QJsonValue()},
            {QStringLiteral("latestVersion"), QLatin1String(LATEST_FIRMWARE_VERSION)},
            {QStringLiteral("wired"), wired},
            {QStringLiteral("upToDate"), answering && offer.upToDate},
            {QStringLiteral("updateOffered"), refusal.isEmpty()},
            {QStringLiteral("reason"), refusal},
        });
        // The document is printed before the failure is reported, so a script still receives the
        // known facts along with the failing exit code. The text branch ends in the same way.
        return answering ? EXIT_OK : fail(EXIT_FAILED, notAnswering());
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
    return answering ? EXIT_OK : fail(EXIT_FAILED, notAnswering());
}

QCoro::Task<int> Controller::cmdFirmwareUpdate()
{
    if (const int status = requireAnswer(); status != EXIT_OK)
        co_return status;
    const FirmwareOffer offer = offerFor(*m_store, mouseIsSimulated(), m_assets);
    // The offer is decided afresh and tested before the update object exists, so a refused update
    // sends nothing.
    if (!offer.offered())
        co_return fail(EXIT_FAILED,
                       {QStringLiteral("updateRefused"),
                        {offer.reasonText([this](const QString &key) { return tr(key); })}});

    // The version is kept from before the run, because the mouse comes back reporting another one.
    // The progress text and the final JSON both need the old value.
    const QString from = m_store->deviceVersion();
    const DeviceTransport &api = mouse()->api();
    FirmwareUpdate update(m_link.get(), m_assets);
    // The update is captured by reference so that the image version is read each time the text is
    // built. It is a local of this coroutine, and Qt drops its connections when it is destroyed,
    // so the handlers below do not outlive it.
    const auto step = [this, &update, from] {
        return say({QStringLiteral("updating"), {from, update.imageVersion()}});
    };
    connect(&update, &FirmwareUpdate::progress, this,
            [this, step](int percent) { m_console->progress(step(), percent); });
    connect(&update, &FirmwareUpdate::stepChanged, this, [this, step](FirmwareUpdateStep now) {
        // The bar is drawn at 0 percent as soon as this step begins, without waiting for the first
        // progress signal. Steps other than the two named here print nothing.
        if (now == FirmwareUpdateStep::Updating) {
            m_console->progress(step(), 0);
        } else if (now == FirmwareUpdateStep::WaitingForRestart) {
            // The image went out; done is said only once the mouse is back with it.
            m_console->endProgress();
            m_console->line(say({QStringLiteral("waitingRestart"), {}}));
        }
    });
    auto running = update.run(api.getVendorIdId(), api.getProductId());
    const FirmwareUpdateOutcome outcome = co_await running;
    // A run can fail before it reaches the restart step, so the progress line is closed here as
    // well, ahead of any result or error text.
    m_console->endProgress();
    if (!outcome.success) {
        // A mouse that did not come back with the image is worded from the tool's table.
        const QString key = outcome.returnMessageKey();
        // The second value in the message is the version that came back, if it was a different
        // one, and otherwise the waiting time in whole seconds. Adding 999 rounds up: 1500
        // milliseconds give 2, and 2000 also give 2.
        const QString second = outcome.returned == FirmwareReturn::OtherVersion
                                   ? outcome.returnedVersion.value_or(QString())
                                   : QString::number((outcome.restartTimeout.count() + 999) / 1000);
        // Without a message key the outcome's own reason is used. With one, the image version and
        // the value above fill its two places.
        const QString reason =
            key.isEmpty() ? outcome.reason : say({key, {outcome.imageVersion, second}});
        m_console->error(say({QStringLiteral("updateFailed"),
                              {tr(QStringLiteral("firmwareUpdateFail")), reason}}),
                         QJsonObject{{QStringLiteral("updated"), false},
                                     {QStringLiteral("kind"), outcome.kindName()}});
        co_return EXIT_FAILED;
    }

    // If the mouse reported no version after the restart, the version of the image that was sent
    // stands in for it.
    const QString now = outcome.returnedVersion.value_or(outcome.imageVersion);
    if (m_console->json()) {
        m_console->document(QJsonObject{{QStringLiteral("updated"), true},
                                        {QStringLiteral("fromVersion"), from},
                                        {QStringLiteral("toVersion"), outcome.imageVersion},
                                        {QStringLiteral("deviceVersion"), now}});
    } else {
        m_console->line(tr(QStringLiteral("firmwareUpdateSuccess")));
        m_console->line(say({QStringLiteral("restarted"), {now}}));
    }
    co_return EXIT_OK;
}

} // namespace zt::cli
