// SPDX-License-Identifier: GPL-3.0-or-later
#include "firmware/ota_manager.h"

#include "firmware/ota_hid_manager.h"
#include "firmware/ota_log.h"
#include "firmware/signal_wait.h"

#include <QtEndian>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

namespace zt {

namespace {

template <typename T> T le(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<T>(bytes.constData() + at);
}

const char *boolText(bool value)
{
    return value ? "true" : "false";
}

/// The image bytes of the next packet of a block (its first with `start`), or the reader's
/// reason why there are none.
struct PacketData
{
    QByteArray bytes;
    QString failure;
};

PacketData packetData(OtaDataProvider &provider, bool start, int headerLength)
{
    // The provider reports a read that cannot be made by its exception; here it becomes data.
    try {
        return {start ? provider.getStartData(headerLength)
                      : provider.getDataToBeSent(headerLength),
                {}};
    } catch (const OtaDataError &e) {
        return {{}, QString::fromUtf8(e.what())};
    }
}

} // namespace

OtaManager::OtaManager(OtaHidManager *hidManager, std::chrono::milliseconds answerTimeout,
                       std::chrono::milliseconds finalTimeout,
                       std::chrono::milliseconds pauseTimeout, QObject *parent)
    : QObject(parent), m_hidManager(hidManager), m_answerTimeout(answerTimeout),
      m_finalTimeout(finalTimeout), m_pauseTimeout(pauseTimeout)
{
    m_timeoutTimer.setSingleShot(true);
    m_timeoutTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_timeoutTimer, &QTimer::timeout, this, &OtaManager::onTimeout);
    m_pauseTimer.setSingleShot(true);
    connect(&m_pauseTimer, &QTimer::timeout, this, &OtaManager::onPauseTimeout);
    if (m_hidManager) {
        m_hidManager->setOnDataReceived(
            [this](const QByteArray &payload) { onDataReceived(payload); });
        connect(m_hidManager, &OtaHidManager::deviceLost, this, &OtaManager::onDeviceLost);
    }
}

OtaManager::~OtaManager()
{
    if (m_hidManager)
        m_hidManager->setOnDataReceived(nullptr);
    release();
}

bool OtaManager::setOtaData(QByteArray image, const FirmwareManifest &manifest)
{
    m_errorString.clear();
    if (!manifest.matches(image)) {
        qCWarning(lcOta).noquote() << "OtaManager: the image does not match its manifest";
        reportError({OtaErrorKind::IMAGE_MISMATCH, std::nullopt});
        return false;
    }
    const HidDeviceInfo *device = m_hidManager ? m_hidManager->device() : nullptr;
    // A stand-in image was not made for any real mouse: sending it could leave one unusable.
    if (manifest.standIn && !(device && device->simulated)) {
        qCWarning(lcOta).noquote()
            << "OtaManager: refusing to send the stand-in image to a device that is not simulated";
        reportError({OtaErrorKind::STAND_IN_IMAGE, std::nullopt});
        return false;
    }
    try {
        auto provider = std::make_unique<OtaDataProvider>(OtaDataReader(std::move(image)));
        provider->open();
        provider->setBlockSize(m_blockSize);
        provider->setPacketSize(m_packetSize);
        m_dataProvider = std::move(provider);
    } catch (const OtaDataError &e) {
        qCWarning(lcOta).noquote() << "OtaManager:" << e.what();
        reportError({OtaErrorKind::DATA_READER_ERROR, std::nullopt});
        return false;
    }
    m_commandGenerator.setIdentification(manifest.identification);
    m_approvedDeviceId = device ? device->id : 0;
    m_attemptActive = true;
    m_outcome.reset();
    m_endingOutcome.reset();
    m_lastError.reset();
    emit otaReady();
    return true;
}

bool OtaManager::readyToSend()
{
    if (!m_dataProvider) {
        m_errorString = QStringLiteral("no checked firmware image is set");
        return false;
    }
    return true;
}

QCoro::Task<bool> OtaManager::prepareToUpdate()
{
    if (!readyToSend())
        co_return false;
    QPointer<OtaManager> self(this);
    if (m_needIdentification) {
        auto identifying = send(m_commandGenerator.identification());
        if (!co_await identifying)
            co_return false;
        if (!self)
            co_return false;
        m_needIdentification = false;
    }
    auto asking = sendAwaitingAnswer(m_commandGenerator.getAllInformation());
    co_return co_await asking;
}

QCoro::Task<bool> OtaManager::startOTA()
{
    if (!readyToSend())
        co_return false;
    QPointer<OtaManager> self(this);
    emit otaStart();
    if (!self || !m_dataProvider)
        co_return false;
    auto asking = sendAwaitingAnswer(m_commandGenerator.getVersion());
    co_return co_await asking;
}

void OtaManager::release()
{
    if (m_attemptActive)
        endAttempt(m_endingOutcome.value_or(
            OtaOutcome{false, std::nullopt, QStringLiteral("the update was cancelled")}));
    ++m_epoch;
    ++m_blockGeneration;
    m_otaFirmwareVersion = UNDEFINED_FIRMWARE_VERSION;
    m_deviceFirmwareVersion = UNDEFINED_FIRMWARE_VERSION;
    m_allowedUpdate = false;
    m_isUpdatePause = false;
    m_isReSend = false;
    m_needIdentification = true;
    cancelTimer();
    m_awaitingAllInformation = false;
    m_pauseTimer.stop();
    if (m_dataProvider) {
        m_dataProvider->close();
        m_dataProvider.reset();
    }
    m_commandGenerator.reset();
    m_approvedDeviceId = 0;
}

QCoro::Task<OtaOutcome> OtaManager::update(QByteArray image, FirmwareManifest manifest)
{
    if (!setOtaData(std::move(image), manifest))
        co_return OtaOutcome{false, m_lastError,
                             m_lastError ? m_lastError->toString() : m_errorString};
    QPointer<OtaManager> self(this);
    const quint64 epoch = m_epoch;
    auto preparing = prepareToUpdate();
    bool sent = co_await preparing;
    if (self && sent && !m_outcome) {
        auto starting = startOTA();
        sent = co_await starting;
    }
    if (!self)
        co_return OtaOutcome{false, std::nullopt, QStringLiteral("the update was cancelled")};
    if (m_outcome)
        co_return *m_outcome;
    if (!sent || epoch != m_epoch) {
        qCWarning(lcOta).noquote() << "OtaManager:" << m_errorString;
        endAttempt({false, std::nullopt, m_errorString});
        release();
        co_return *m_outcome;
    }
    // Woken also when the manager is destroyed, which ends the attempt as cancelled.
    auto ending = waitForSignal(this, &OtaManager::attemptEnded);
    co_await ending;
    if (!self)
        co_return OtaOutcome{false, std::nullopt, QStringLiteral("the update was cancelled")};
    co_return m_outcome.value_or(
        OtaOutcome{false, std::nullopt, QStringLiteral("the update was cancelled")});
}

QCoro::Task<bool> OtaManager::send(QByteArray payload)
{
    // While the mouse has paused the update every payload is dropped.
    if (m_isUpdatePause)
        co_return true;
    if (!m_hidManager) {
        m_errorString = QStringLiteral("设备未连接");
        co_return false;
    }
    const HidDeviceInfo *device = m_hidManager->device();
    if (device && device->id != m_approvedDeviceId) {
        m_errorString = QStringLiteral("the update channel is bound to another device than the "
                                       "one the image was checked for");
        co_return false;
    }
    QPointer<OtaManager> self(this);
    QPointer<OtaHidManager> channel(m_hidManager);
    auto sending = channel->sendPayload(std::move(payload));
    const bool sent = co_await sending;
    if (self && !sent)
        m_errorString = channel ? channel->errorString() : QStringLiteral("设备未连接");
    co_return sent;
}

QCoro::Task<bool> OtaManager::sendAwaitingAnswer(QByteArray payload)
{
    // Armed before the send, so that an answer that comes while the send is still finishing
    // cancels it instead of being overtaken by it.
    startTimer(m_answerTimeout);
    m_awaitingAllInformation =
        !payload.isEmpty() && quint8(payload[0]) == OtaCommandGenerator::CMD_GET_INFO_TLV;
    QPointer<OtaManager> self(this);
    const quint64 epoch = m_epoch;
    auto sending = send(std::move(payload));
    const bool sent = co_await sending;
    if (self && !sent && epoch == m_epoch)
        cancelTimer();
    co_return sent;
}

void OtaManager::startTimer(std::chrono::milliseconds timeout)
{
    m_timeoutTimer.start(timeout);
}

void OtaManager::cancelTimer()
{
    m_timeoutTimer.stop();
}

void OtaManager::onTimeout()
{
    if (m_isUpdatePause)
        return;
    qCWarning(lcOta).noquote() << "OtaManager: 等待设备回复超时";
    reportError({OtaErrorKind::TIMEOUT_RECEIVE_RESPONSE, std::nullopt});
}

void OtaManager::onPauseTimeout()
{
    if (!m_isUpdatePause)
        return;
    qCWarning(lcOta).noquote() << "OtaManager: the mouse paused the update and did not continue";
    reportError({OtaErrorKind::TIMEOUT_RECEIVE_RESPONSE, std::nullopt});
}

void OtaManager::onDeviceLost()
{
    // Without the device no answer can come: the attempt ends now, not at the next time-out.
    if (!m_attemptActive)
        return;
    qCWarning(lcOta).noquote() << "OtaManager: the device went away";
    reportError({OtaErrorKind::DEVICE_LOST, std::nullopt});
}

void OtaManager::onDataReceived(const QByteArray &payload)
{
    if (payload.size() < 3) {
        qCDebug(lcOta).noquote() << "OtaManager: 接收到的数据长度小于3";
        return;
    }
    switch (quint8(payload[0])) {
    case OtaCommandGenerator::CMD_NOTIFY_STATUS:
        handleStatus(quint8(payload[2]));
        break;
    case OtaCommandGenerator::CMD_GET_INFO: {
        // Only the answers the update moves on from stop the wait (the next request waits
        // anew); any other item, or one the mouse sends unasked, must not leave it waiting
        // for ever.
        const int type = quint8(payload[2]);
        if (type == OtaCommandGenerator::CMD_GET_INFO_TYPE_VERSION ||
            type == OtaCommandGenerator::CMD_GET_INFO_TYPE_UPDATE)
            cancelTimer();
        applyItem(type, payload.mid(3));
        handleInfoAnswer(type);
        break;
    }
    case OtaCommandGenerator::CMD_GET_INFO_TLV: {
        if (m_awaitingAllInformation)
            cancelTimer();
        m_awaitingAllInformation = false;
        qsizetype at = 2;
        while (payload.size() - at >= 3) {
            const int type = quint8(payload[at]);
            const int length = quint8(payload[at + 1]);
            // An item cut short by the end of the answer has no value of its length.
            const QByteArray value = payload.mid(at + 2, length);
            if (value.size() == length)
                applyItem(type, value);
            at += 2 + length;
        }
        emit otaReady();
        break;
    }
    default:
        break;
    }
}

void OtaManager::applyItem(int type, const QByteArray &value)
{
    // An item counts only at its exact length; any other length leaves it without effect.
    switch (type) {
    case OtaCommandGenerator::CMD_GET_INFO_TYPE_VERSION:
        if (value.size() == 2) {
            const int version = le<qint16>(value, 0);
            m_deviceFirmwareVersion = version;
            emit receiveVersion(version);
        }
        break;
    case OtaCommandGenerator::CMD_GET_INFO_TYPE_UPDATE:
        if (value.size() == 11) {
            const qint32 startAddress = le<qint32>(value, 0);
            const qint32 blockSize = le<qint32>(value, 4);
            const qint16 packetSize = le<qint16>(value, 8);
            m_allowedUpdate = quint8(value[10]) == 1;
            m_blockSize = quint32(blockSize);
            m_packetSize = quint16(packetSize);
            if (m_dataProvider) {
                m_dataProvider->setStartAddress(startAddress);
                m_dataProvider->setBlockSize(m_blockSize);
                m_dataProvider->setPacketSize(m_packetSize);
            }
            qCDebug(lcOta).noquote() << "OtaManager: startAddress = " << startAddress;
            qCDebug(lcOta).noquote() << "OtaManager: blockSize = " << blockSize;
            qCDebug(lcOta).noquote() << "OtaManager: packetSize = " << packetSize;
            qCDebug(lcOta).noquote() << "OtaManager: allowedUpdate = " << boolText(m_allowedUpdate);
            emit receiveStartAddress(startAddress,
                                     m_dataProvider ? m_dataProvider->getProgress() : 0);
        }
        break;
    case OtaCommandGenerator::CMD_GET_INFO_TYPE_CAPABILITIES:
        if (value.size() == 2) {
            const quint16 flags = le<quint16>(value, 0);
            const bool isTWS = flags & OtaCommandGenerator::INFO_CAPABILITIES_TWS;
            qCDebug(lcOta).noquote() << "OtaManager: isTWS: " << boolText(isTWS);
            qCDebug(lcOta).noquote()
                << "OtaManager: isAllowedOTA: "
                << boolText(flags & OtaCommandGenerator::INFO_CAPABILITIES_OTA);
            emit receiveIsTWS(isTWS);
        }
        break;
    case OtaCommandGenerator::CMD_GET_INFO_TYPE_STATUS:
        if (value.size() == 2) {
            const bool connected =
                le<quint16>(value, 0) & OtaCommandGenerator::INFO_STATUS_TWS_CONNECTED;
            qCDebug(lcOta).noquote() << "OtaManager: isTwsConnected: " << boolText(connected);
            emit receiveTWSConnected(connected);
        }
        break;
    case OtaCommandGenerator::CMD_GET_INFO_TYPE_CHANNEL:
        if (value.size() == 1 && quint8(value[0]) <= OtaCommandGenerator::INFO_CHANNEL_LEFT) {
            const bool isLeft = quint8(value[0]) == OtaCommandGenerator::INFO_CHANNEL_LEFT;
            qCDebug(lcOta).noquote()
                << (isLeft ? "OtaManager: Channel: Left" : "OtaManager: Channel: Right");
            emit receiveChannel(isLeft);
        }
        break;
    case OtaCommandGenerator::CMD_GET_INFO_TYPE_COMVERSION:
        if (value.size() == 2) {
            const QString version =
                QStringLiteral("%1.%2").arg(quint8(value[0])).arg(quint8(value[1]));
            qCDebug(lcOta).noquote() << "OtaManager: Communication protocol version: " << version;
            emit receiveComVersion(version);
        }
        break;
    default:
        break;
    }
}

void OtaManager::handleInfoAnswer(int type)
{
    if (type == OtaCommandGenerator::CMD_GET_INFO_TYPE_VERSION) {
        sendUpdateRequest(); // runs on by itself; its failures end the attempt
    } else if (type == OtaCommandGenerator::CMD_GET_INFO_TYPE_UPDATE) {
        if (m_allowedUpdate) {
            sendBlock(false); // runs on by itself; the block's status answers it
        } else {
            cancelTimer();
            qCWarning(lcOta).noquote() << "OtaManager: 设备拒绝了升级";
            reportError({OtaErrorKind::REFUSED_BY_DEVICE, std::nullopt});
        }
    }
}

QCoro::Task<> OtaManager::sendUpdateRequest()
{
    QPointer<OtaManager> self(this);
    const quint64 epoch = m_epoch;
    if (!m_dataProvider) {
        qCWarning(lcOta).noquote() << "OtaManager: no firmware image";
        reportError({OtaErrorKind::DATA_READER_ERROR, std::nullopt});
        co_return;
    }
    const QByteArray command =
        m_commandGenerator.getUpdateRequest(m_otaFirmwareVersion, m_dataProvider->getHash());
    auto asking = sendAwaitingAnswer(command);
    const bool sent = co_await asking;
    if (!self || epoch != m_epoch || sent)
        co_return;
    qCWarning(lcOta).noquote() << "OtaManager:" << m_errorString;
    reportError({OtaErrorKind::DATA_READER_ERROR, std::nullopt});
}

void OtaManager::failBlock(const QString &why)
{
    qCWarning(lcOta).noquote() << "OtaManager:" << why;
    reportError({OtaErrorKind::DATA_READER_ERROR, std::nullopt});
}

QCoro::Task<> OtaManager::sendBlock(bool resend)
{
    if (!m_dataProvider)
        co_return;
    QPointer<OtaManager> self(this);
    const quint64 generation = ++m_blockGeneration;
    auto stale = [&] {
        return !self || generation != m_blockGeneration || !m_dataProvider;
    };
    const qint64 startAddress = m_dataProvider->getStartAddress();
    const qint64 length = m_dataProvider->getTotalLengthToBeSent();
    if (!resend) {
        m_commandGenerator.markBlockStart();
        m_isReSend = false;
    }
    // The block start carries the first bytes; data packets follow until the block is sent.
    for (bool start = true;
         start || (m_allowedUpdate && m_dataProvider && !m_dataProvider->isBlockSendFinish());
         start = false) {
        QByteArray command =
            start ? m_commandGenerator.getBlockStart(quint32(startAddress), quint32(length))
                  : m_commandGenerator.getSendData();
        const PacketData data = packetData(*m_dataProvider, start,
                                           start ? OtaCommandGenerator::BLOCK_START_HEADER_LENGTH
                                                 : OtaCommandGenerator::DATA_HEADER_LENGTH);
        if (!data.failure.isEmpty()) {
            failBlock(data.failure);
            co_return;
        }
        command += data.bytes;
        // The timer is armed before the packet that completes the block: the status may come
        // back before the send has finished.
        if (m_dataProvider->isBlockSendFinish())
            startTimer(m_answerTimeout);
        auto sending = send(command);
        if (!co_await sending) {
            if (!stale())
                failBlock(m_errorString);
            co_return;
        }
        if (stale())
            co_return;
        notifyProgress();
        // The wait paces the data packets of a block; after its last one the status is awaited.
        if (!start && !resend && !m_dataProvider->isBlockSendFinish()) {
            auto pausing = QCoro::sleepFor(DELAY_BETWEEN_DATA_PACKETS);
            co_await pausing;
            if (stale())
                co_return;
        }
    }
}

void OtaManager::resendBlock()
{
    if (m_isReSend)
        return; // once per block: the running timer ends the attempt if the mouse stops
    m_isReSend = true;
    m_dataProvider->setStartAddress(m_dataProvider->getBlockOffset());
    m_commandGenerator.rewindToBlockStart();
    sendBlock(true); // runs on by itself
}

QCoro::Task<> OtaManager::continueUpdate()
{
    QPointer<OtaManager> self(this);
    const quint64 epoch = m_epoch;
    auto asking = sendAwaitingAnswer(m_commandGenerator.getVersion());
    const bool sent = co_await asking;
    if (!self || epoch != m_epoch || sent)
        co_return;
    qCWarning(lcOta).noquote() << "OtaManager:" << m_errorString;
    reportError({OtaErrorKind::TIMEOUT_RECEIVE_RESPONSE, std::nullopt});
}

void OtaManager::handleStatus(int status)
{
    // Whatever the mouse reports, the block it answers is over: a loop still sending it stops.
    ++m_blockGeneration;
    switch (status) {
    case OtaCommandGenerator::STATE_OK:
        // Before the mouse allowed the update no block was sent: the status answers nothing,
        // and sending a block then would stop at its first packet with no wait left running.
        if (!m_allowedUpdate)
            return;
        cancelTimer();
        if (m_isUpdatePause || !m_dataProvider)
            return;
        if (m_dataProvider->isAllDataSent())
            startTimer(m_finalTimeout); // the mouse checks the image, then reports done
        else
            sendBlock(false); // runs on by itself
        return;
    case OtaCommandGenerator::STATE_DONE:
        // Done means the mouse checked the whole image: before its last byte went out, the
        // status is a fault, not the end of the update.
        if (!m_dataProvider || !m_dataProvider->isAllDataSent()) {
            cancelTimer();
            qCWarning(lcOta).noquote()
                << "OtaManager: done reported at"
                << (m_dataProvider ? m_dataProvider->getProgress() : 0) << "% of the image";
            reportError({OtaErrorKind::EARLY_DONE, std::nullopt});
            return;
        }
        finish();
        return;
    case OtaCommandGenerator::STATE_PAUSE:
        cancelTimer();
        m_allowedUpdate = false;
        m_isUpdatePause = true;
        m_pauseTimer.start(m_pauseTimeout);
        qCDebug(lcOta).noquote() << "OtaManager: pause";
        emit otaPause();
        return;
    case OtaCommandGenerator::STATE_CONTINUE:
        cancelTimer();
        qCDebug(lcOta).noquote() << "OtaManager: continue";
        m_pauseTimer.stop();
        emit otaContinue();
        m_isUpdatePause = false;
        continueUpdate(); // runs on by itself; the version answer leads to the update request
        return;
    case OtaCommandGenerator::STATE_ERR_SEQ:
        // The timer keeps running. The resend rewinds to the block start, so it is made for
        // the last block too.
        if (m_isUpdatePause || !m_dataProvider)
            return;
        qCDebug(lcOta).noquote() << "OtaManager: sequence error, resending the block";
        resendBlock();
        return;
    default:
        cancelTimer();
        qCWarning(lcOta).noquote() << "OtaManager: 设备上报错误" << status;
        reportError({OtaErrorKind::REPORT_FROM_DEVICE, status});
        return;
    }
}

void OtaManager::notifyProgress()
{
    const int percent = m_dataProvider->getProgress();
    emit otaProgress(percent);
}

void OtaManager::finish()
{
    cancelTimer();
    QPointer<OtaManager> self(this);
    qCInfo(lcOta).noquote() << "OtaManager: update complete";
    // A slot may release the manager: the attempt still ends as a success.
    m_endingOutcome = OtaOutcome{true, std::nullopt, {}};
    emit otaFinish();
    if (!self)
        return;
    endAttempt({true, std::nullopt, {}});
    release();
    m_endingOutcome.reset();
}

void OtaManager::reportError(OtaError error)
{
    QPointer<OtaManager> self(this);
    m_lastError = error;
    m_errorString = error.toString();
    qCWarning(lcOta).noquote() << "OtaManager: error" << error.name() << error.toString();
    m_endingOutcome = OtaOutcome{false, error, error.toString()};
    emit otaError(error);
    if (!self)
        return;
    endAttempt({false, error, error.toString()});
    release();
    m_endingOutcome.reset();
}

void OtaManager::endAttempt(OtaOutcome outcome)
{
    if (!m_attemptActive)
        return;
    m_attemptActive = false;
    m_endingOutcome.reset();
    m_outcome = std::move(outcome);
    emit attemptEnded(m_outcome->success);
}

} // namespace zt
