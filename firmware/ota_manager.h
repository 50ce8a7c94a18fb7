// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "firmware/firmware_manifest.h"
#include "firmware/ota_command_generator.h"
#include "firmware/ota_data_provider.h"
#include "firmware/ota_defaults.h"
#include "firmware/ota_error.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace zt {

class OtaHidManager;

/// How an update attempt ended, for callers that await the whole update.
struct OtaOutcome
{
    bool success = false;
    std::optional<OtaError> error; ///< set when the manager reported an error
    QString message;               ///< a text for the user or the log; empty on success
};

/// Drives one firmware update over the update channel, from the first contact to the
/// mouse's final status: items, blocks, status handling, pause, continue, one resend per
/// block, and the answer timer. A pause the mouse does not end within the pause time-out, and
/// the loss of the device, end the attempt too, so that every attempt ends. Every notification is a
/// signal; a slot may release the manager (the attempt keeps its outcome), but must not delete it
/// synchronously.
///
/// Safety: the image must match its manifest, and a stand-in image goes only to a simulated
/// device; otherwise setOtaData refuses it and nothing is ever sent.
class OtaManager : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{10000};
    /// How long the mouse may take to report completion after the last block.
    static constexpr std::chrono::milliseconds DEFAULT_FINAL_TIMEOUT{60000};
    /// How long the mouse may hold the update paused before the attempt fails.
    static constexpr std::chrono::milliseconds DEFAULT_PAUSE_TIMEOUT{60000};
    static constexpr quint32 UNDEFINED_FIRMWARE_VERSION = 4294967295u;
    static constexpr std::chrono::milliseconds DELAY_BETWEEN_DATA_PACKETS{1};

    /// A manager on `hidManager` (which must outlive it); installs its answer handler there.
    explicit OtaManager(OtaHidManager *hidManager,
                        std::chrono::milliseconds answerTimeout = DEFAULT_TIMEOUT,
                        std::chrono::milliseconds finalTimeout = DEFAULT_FINAL_TIMEOUT,
                        std::chrono::milliseconds pauseTimeout = DEFAULT_PAUSE_TIMEOUT,
                        QObject *parent = nullptr);
    /// Ends a running attempt as cancelled; an update() awaiting it completes from the event loop.
    ~OtaManager() override;

    /// Takes the image for the next attempt, once it is checked against its manifest and the
    /// device bound to the channel; emits otaReady. A refused or unreadable image is
    /// reported through otaError (STAND_IN_IMAGE, IMAGE_MISMATCH, DATA_READER_ERROR) and
    /// yields false.
    bool setOtaData(QByteArray image, const FirmwareManifest &manifest);
    /// Sends the identification sequence (first time only) and the all-information request.
    /// False with errorString() when no checked image is set or a send fails.
    QCoro::Task<bool> prepareToUpdate();
    /// Emits otaStart and sends the version request; the rest follows the answers.
    /// False with errorString() when no checked image is set or the send fails.
    QCoro::Task<bool> startOTA();
    /// Ends the attempt: flags and versions back to their initial values, timer stopped,
    /// image dropped, sequence counters at 0. Block and packet size are kept.
    void release();

    /// The whole update of `image`: setOtaData, prepareToUpdate, startOTA, then waits until
    /// the mouse reports completion, an error ends the attempt, or release() is called. A
    /// manager destroyed meanwhile makes it yield a cancelled outcome.
    QCoro::Task<OtaOutcome> update(QByteArray image, FirmwareManifest manifest);

    quint32 blockSize() const { return m_blockSize; }
    quint16 packetSize() const { return m_packetSize; }
    quint32 otaFirmwareVersion() const { return m_otaFirmwareVersion; }
    qint64 deviceFirmwareVersion() const { return m_deviceFirmwareVersion; }
    bool allowedUpdate() const { return m_allowedUpdate; }
    bool isUpdatePause() const { return m_isUpdatePause; }
    bool needIdentification() const { return m_needIdentification; }
    bool isReSend() const { return m_isReSend; }
    bool isTimerRunning() const { return m_timeoutTimer.isActive(); }
    const OtaDataProvider *dataProvider() const { return m_dataProvider.get(); }
    const OtaCommandGenerator &commandGenerator() const { return m_commandGenerator; }
    /// The error that ended the last attempt, if one did.
    std::optional<OtaError> lastError() const { return m_lastError; }
    /// Why the last call failed, as a text.
    QString errorString() const { return m_errorString; }

signals:
    /// The version request of startOTA is about to go out.
    void otaStart();
    /// Share of the image sent, 0 to 100 (may go back after a pause and continue).
    void otaProgress(int percent);
    /// The mouse reported completion; the manager releases itself right after.
    void otaFinish();
    /// The attempt failed; the manager releases itself right after.
    void otaError(const zt::OtaError &error);
    /// An image was taken, or the mouse answered the all-information request.
    void otaReady();
    void otaPause();
    void otaContinue();
    void receiveVersion(int version);
    void receiveIsTWS(bool isTWS);
    void receiveTWSConnected(bool connected);
    void receiveChannel(bool isLeft);
    void receiveComVersion(const QString &version);
    /// The mouse's update parameters give the address sending starts from (above 0 when its
    /// updater already holds the image's first bytes); `percent` is the share of the image
    /// that lies before it.
    void receiveStartAddress(qint64 startAddress, int percent);
    /// The attempt ended (finished, failed or released).
    void attemptEnded(bool success);

private:
    void onDataReceived(const QByteArray &payload);
    void handleStatus(int status);
    void applyItem(int type, const QByteArray &value);
    void handleInfoAnswer(int type);
    QCoro::Task<> sendUpdateRequest();
    QCoro::Task<> sendBlock(bool resend);
    /// Ends the attempt as a data error for `why` (a send or read of a block that failed).
    void failBlock(const QString &why);
    void resendBlock();
    QCoro::Task<> continueUpdate();
    QCoro::Task<bool> send(QByteArray payload);
    QCoro::Task<bool> sendAwaitingAnswer(QByteArray payload);
    void startTimer(std::chrono::milliseconds timeout);
    void cancelTimer();
    void onTimeout();
    void onPauseTimeout();
    void onDeviceLost();
    void reportError(OtaError error);
    void finish();
    void endAttempt(OtaOutcome outcome);
    bool readyToSend();
    void notifyProgress();

    QPointer<OtaHidManager> m_hidManager;
    OtaCommandGenerator m_commandGenerator;
    std::unique_ptr<OtaDataProvider> m_dataProvider;
    quint32 m_blockSize = OtaDefaults::DEFAULT_BLOCK_SIZE;
    quint16 m_packetSize = OtaDefaults::DEFAULT_PACKET_SIZE;
    quint32 m_otaFirmwareVersion = UNDEFINED_FIRMWARE_VERSION;
    qint64 m_deviceFirmwareVersion = UNDEFINED_FIRMWARE_VERSION;
    bool m_allowedUpdate = false;
    bool m_isUpdatePause = false;
    bool m_needIdentification = true;
    bool m_isReSend = false;
    QTimer m_timeoutTimer;
    /// The timer waits for the all-information answer (and no later request was sent).
    bool m_awaitingAllInformation = false;
    QTimer m_pauseTimer; ///< bounds a pause: a mouse that never continues ends the attempt

    std::chrono::milliseconds m_answerTimeout;
    std::chrono::milliseconds m_finalTimeout;
    std::chrono::milliseconds m_pauseTimeout;
    quint64 m_approvedDeviceId = 0; ///< the device the current image was checked for
    quint64 m_epoch = 0;            ///< changes with every release: stale sends stop
    quint64 m_blockGeneration = 0;  ///< changes when a block send must stop
    bool m_attemptActive = false;
    std::optional<OtaOutcome> m_outcome;
    std::optional<OtaOutcome> m_endingOutcome; ///< how the attempt ends while it is notified
    std::optional<OtaError> m_lastError;
    QString m_errorString;
};

} // namespace zt
