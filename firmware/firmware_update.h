// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "firmware/ota_error.h"
#include "firmware/ota_manager.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace zt {

class AssetStore;
class DeviceLink;
class HidBackend;
class OtaHidManager;

/// The named steps of one firmware update run, in their order.
enum class FirmwareUpdateStep
{
    Idle,
    LoadingImage,      ///< reading the image and its manifest from the program's assets
    FindingUpdater,    ///< opening the update collection, checking the image, first contact
    Updating,          ///< the image goes out; progress() says how far
    WaitingForRestart, ///< the mouse took the image and restarts; waiting for it to come back
                       ///< and reading the version it came back with
    Done,
    Failed,
};

/// How long a run waits for the mouse; tests shorten them.
struct FirmwareUpdateTimeouts
{
    /// For each answer of the updater.
    std::chrono::milliseconds answer = OtaManager::DEFAULT_TIMEOUT;
    /// For the final status after the last block, while the mouse checks the image.
    std::chrono::milliseconds finalStatus = OtaManager::DEFAULT_FINAL_TIMEOUT;
    /// For the mouse to come back after it restarted with the new firmware.
    std::chrono::milliseconds restart = std::chrono::seconds(20);
    /// For the mouse to continue an update it paused.
    std::chrono::milliseconds pause = OtaManager::DEFAULT_PAUSE_TIMEOUT;
};

/// What the run found of the mouse after it took the image.
enum class FirmwareReturn
{
    NotChecked,   ///< the image did not get that far
    Confirmed,    ///< back within the restart time-out with the image's version
    NotBack,      ///< not back (or its version not read) within the restart time-out
    OtherVersion, ///< back with another version: the mouse did not take the image
};

/// How one run ended. A success means that the mouse came back with the image's version.
struct FirmwareUpdateOutcome
{
    bool success = false;
    /// The step that failed (LoadingImage, FindingUpdater, Updating or WaitingForRestart);
    /// Done on success.
    FirmwareUpdateStep failedStep = FirmwareUpdateStep::Idle;
    /// The update manager's error, when it was what ended the attempt.
    std::optional<OtaError> error;
    /// Why it failed, in words for the user; empty on success.
    QString reason;
    /// The version of the image, once it was read.
    QString imageVersion;
    /// A device of the mouse's vendor arrived during the run; after a success the run waits
    /// for it up to the restart time-out.
    bool mouseReturned = false;
    /// Where the mouse's updater had sending start: above 0 when it held the first bytes of
    /// the image from an interrupted update and the run resumed there.
    qint64 startAddress = 0;
    /// What came back after the image was taken.
    FirmwareReturn returned = FirmwareReturn::NotChecked;
    /// The version the mouse came back with, once read.
    std::optional<QString> returnedVersion;
    /// How long the run waited for the mouse's return.
    std::chrono::milliseconds restartTimeout{0};

    /// The message key of the failed return, with its arguments in order ("version" the
    /// image's, "returned" the mouse's, "seconds" the wait): "updateOtherVersion" or
    /// "updateNotBack"; empty for any other outcome. Both programs word it from their tables.
    QString returnMessageKey() const;
    /// The stable name of how the run ended, for scripts: "done", "not-confirmed" (the mouse
    /// did not come back with the image's version, or reported done too early), or "failed".
    QString kindName() const;
};

/// One firmware update of the mouse, from loading the image to the mouse's return after its
/// restart, in named steps. Each run builds its own update channel and manager and releases
/// and closes both however it ends; destroying the object stops a running attempt, and its
/// run() then yields a cancelled outcome from the event loop, whatever step it was in. Finding
/// the mouse again for its settings is the caller's part: the outcome says whether it came back.
///
/// Signals are emitted while the run goes on: a slot must not delete the object synchronously.
class FirmwareUpdate : public QObject
{
    Q_OBJECT
public:
    /// Updates over `backend` (the device link's backend), with the image `assets` carries;
    /// both must outlive the object.
    FirmwareUpdate(HidBackend *backend, const AssetStore &assets,
                   FirmwareUpdateTimeouts timeouts = {}, QObject *parent = nullptr);
    /// Updates over the backend of the device page's link.
    FirmwareUpdate(DeviceLink *link, const AssetStore &assets, FirmwareUpdateTimeouts timeouts = {},
                   QObject *parent = nullptr);
    ~FirmwareUpdate() override;

    /// Sends the program's image to the mouse of `vendorId` and `productId` through its update
    /// collection (the settings connection stays open beside it) and waits for the updater to
    /// the end of the attempt, then, after the updater's done, up to the restart time-out for a
    /// device of `vendorId` to arrive and answer the version query of the settings interface
    /// with the image's version; only that is a success. Never throws: a missing image, no
    /// updater, a stand-in image for a real mouse, a refusal, an error status, a silent mouse,
    /// a pause that lasts past its time-out, the loss of the mouse, a mouse that does not come
    /// back or comes back with another version yield a failed outcome with its reason; a run
    /// started while another goes on fails at once. The run uses only the backend after the
    /// image went out, so its object may outlive the page that started it.
    QCoro::Task<FirmwareUpdateOutcome> run(int vendorId, int productId);

    /// The step the current or last run is in.
    FirmwareUpdateStep step() const { return m_step; }
    /// Whether the run is going on.
    bool isRunning() const { return m_running; }
    /// The version of the image of the current or last run, once read.
    QString imageVersion() const { return m_imageVersion; }
    /// Whether the mouse has come back since the current or last run started.
    bool mouseReturned() const { return m_mouseReturned; }
    /// Where the current or last run started sending (0 until the mouse said, or from the start).
    qint64 startAddress() const { return m_startAddress.value_or(0); }
    /// The share of the image sent so far in the current or last run.
    int lastProgress() const { return m_lastProgress; }

signals:
    /// The run entered `step`.
    void stepChanged(zt::FirmwareUpdateStep step);
    /// Share of the image sent, 0 to 100, while Updating.
    void progress(int percent);
    /// The mouse's updater already holds the image up to `startAddress` (an earlier update was
    /// cut short): sending resumes there, `percent` of the image in. At most once per run,
    /// before the first progress.
    void resuming(qint64 startAddress, int percent);
    /// A device of the updated mouse's vendor arrived during the run (once per run).
    void mouseCameBack();
    /// The run ended with `outcome`; the same outcome is what run() yields.
    void finished(const zt::FirmwareUpdateOutcome &outcome);

private:
    QCoro::Task<FirmwareUpdateOutcome> attempt(int vendorId, int productId);
    QCoro::Task<> waitForRestart();
    QCoro::Task<FirmwareUpdateOutcome> confirmReturn(int vendorId, int productId);
    QCoro::Task<std::optional<QString>> readReturnedVersion(int vendorId, int productId);
    void watchArrivals(int vendorId);
    void setStep(FirmwareUpdateStep step);
    FirmwareUpdateOutcome failure(QString reason, std::optional<OtaError> error = std::nullopt);
    FirmwareUpdateOutcome end(FirmwareUpdateOutcome outcome);
    void closeChannel();
    void takeStartAddress(qint64 startAddress, int percent);

    HidBackend *m_backend;
    const AssetStore *m_assets;
    FirmwareUpdateTimeouts m_timeouts;
    std::unique_ptr<OtaHidManager> m_channel;
    std::unique_ptr<OtaManager> m_manager;
    QMetaObject::Connection m_arrivals;
    FirmwareUpdateStep m_step = FirmwareUpdateStep::Idle;
    QString m_imageVersion;
    std::optional<qint64> m_startAddress; ///< the first start address of the run's attempt
    bool m_running = false;
    bool m_mouseReturned = false;
    int m_lastProgress = 0;
    QDeadlineTimer m_restartDeadline;
};

} // namespace zt

Q_DECLARE_METATYPE(zt::FirmwareUpdateOutcome)
