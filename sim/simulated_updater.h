// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

namespace zt {

class AssetStore;
class SimulatedBackend;
class SimulatedMouse;

/// The mouse's firmware updater on the update collection (report ID 171) of a simulated
/// mouse: identification check, information items, update parameters, blocks checked for
/// sequence numbers and lengths, a status per block, and after the last block the digest
/// check, status 255 and a restart with the new version.
///
/// Blocks are numbered from 0 by their address (block N starts at N x 4096). Options, from the
/// mouse's SimOptions::ota:
///   ota-refuse                   the update is not allowed
///   ota-start-address=N          the updater already holds the first N bytes: sending resumes
///   ota-pause-at-block=N         pauses (253) when block N starts, continues (254) a moment later
///   ota-no-continue              a pause is never followed by continue
///   ota-seq-error-at-block=N[xK] reports K sequence errors (64) for block N (K = 1 by default)
///   ota-silent-after-block=N     answers nothing after block N
///   ota-silent-at-block=N        answers nothing from block N on
///   ota-status-at-block=N:S      reports status S for block N
///   ota-unplug-at-block=N        the cable is pulled as block N starts (the block is not
///                                taken) and put back REPLUG_MS later, once
///   ota-keep-received            what was received outlives a replug: the next attempt's
///                                update parameters give the first byte not yet held, and the
///                                digest is checked over the whole image at the end. Without
///                                it a replug loses the received bytes (back to
///                                ota-start-address), as a power cut loses a RAM buffer.
///   ota-keep-version             reports done and restarts, but keeps its firmware: the mouse
///                                comes back with the version it had
///   ota-fault-packet=P           the pause, the silence (ota-silent-at-block) and the pulled
///                                cable of a block come as its packet P arrives (0, the block
///                                start, by default; then 1, 2, ... for its data packets)
class SimulatedUpdater : public QObject
{
    Q_OBJECT
public:
    static constexpr quint8 REPORT_ID = 171;
    static constexpr int BLOCK_SIZE = 4096;
    static constexpr int PACKET_SIZE = 240;
    static constexpr int REPORT_BODY_SIZE = 63;
    /// Reported when the received image's digest differs from the announced one.
    static constexpr int STATE_IMAGE_CHECK_FAILED = 0x81;
    /// How long the pause lasts before the updater continues.
    static constexpr int PAUSE_MS = 30;
    /// How long the mouse is away while it restarts with the new firmware.
    static constexpr int RESTART_DOWN_MS = 50;
    /// How long the cable stays pulled for ota-unplug-at-block.
    static constexpr int REPLUG_MS = 100;

    struct Options
    {
        bool refuse = false;
        qint64 startAddress = 0;
        int pauseAtBlock = -1;
        bool noContinue = false;
        int seqErrorAtBlock = -1;
        int seqErrors = 1;
        int silentAfterBlock = -1;
        int silentAtBlock = -1;
        int statusAtBlock = -1;
        int status = 0;
        int unplugAtBlock = -1;
        bool keepReceived = false;
        bool keepVersion = false;
        int faultPacket = 0;
    };

    /// Reads the ota-* options; an unknown key or a malformed value sets `error`.
    static std::optional<Options> parseOptions(const QMap<QString, QString> &ota,
                                               QString *error = nullptr);

    /// The updater of `mouse` with its options (invalid ones are logged and ignored) and the
    /// identification and version of the image the program carries (read from `assets`).
    explicit SimulatedUpdater(SimulatedMouse *mouse, const AssetStore &assets);
    /// As above, over the compiled-in assets.
    explicit SimulatedUpdater(SimulatedMouse *mouse);
    ~SimulatedUpdater() override;

    /// Gives every mouse of `backend` its updater (owned by the mouse).
    static void attachTo(SimulatedBackend *backend);

    void setOptions(const Options &options);
    const Options &options() const { return m_options; }
    /// The identification sequence the updater expects.
    QByteArray identification() const { return m_identification; }
    /// The image as received so far (bytes 0 to the last acknowledged block).
    QByteArray receivedImage() const { return m_image.left(m_committed); }
    /// Block statuses sent, in order.
    QList<int> statuses() const { return m_statuses; }
    /// Blocks whose status was 0, counted again when resent.
    int blocksTaken() const { return m_blocksTaken; }
    /// The addresses of every block start command received, in order, resent ones included.
    QList<qint64> blockStarts() const { return m_blockStarts; }

signals:
    /// The update is complete and verified; the mouse restarts with `version`.
    void updated(const QString &version);

private:
    void onReport(const QByteArray &body);
    void takePayload(const QByteArray &payload);
    qsizetype expectedLength(const QByteArray &start) const;
    bool checkSequence(int seq, bool blockStart);
    void answerInformation(int seq, const QByteArray &requests);
    void answerItem(int seq, const QByteArray &payload);
    void startBlock(const QByteArray &payload);
    void faultAtPacket(int block, int packet);
    void pause();
    void takeData(const QByteArray &payload);
    void finishBlock();
    void finishImage();
    void sendStatus(int status);
    void send(QByteArray payload);
    QByteArray item(int type) const;
    void resetAttempt();
    void onUnplugged();
    void takeUpdateRequest(const QByteArray &digest);

    QPointer<SimulatedMouse> m_mouse;
    Options m_options;
    QByteArray m_identification;
    QString m_newVersion;
    QByteArray m_shippedImage; // what a resumed transfer holds already

    bool m_identified = false;
    bool m_paused = false;
    bool m_pauseDone = false;
    bool m_silent = false;
    bool m_done = false;
    bool m_unplugDone = false;
    std::optional<int> m_expectedSeq;
    int m_lastSeq = 0;
    int m_blockStartSeq = -1;
    QByteArray m_announcedDigest;
    QByteArray m_partial;
    qsizetype m_partialExpected = 0;

    struct Block
    {
        qint64 address = 0;
        qint64 length = 0;
        QByteArray data;
        bool sequenceOk = true;
        bool lengthOk = true;
        int packets = 0; ///< packets taken, the block start included
    };
    std::optional<Block> m_block;
    QByteArray m_image;
    qint64 m_committed = 0;
    QByteArray m_heldDigest; // the digest announced for the bytes held, once one was
    QHash<int, int> m_seqErrorsSent;
    QList<int> m_statuses;
    QList<qint64> m_blockStarts;
    int m_blocksTaken = 0;
};

} // namespace zt
