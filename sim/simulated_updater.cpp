// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulated_updater.h"

#include "assets/asset_store.h"
#include "sim/sim_log.h"
#include "sim/simulated_backend.h"
#include "sim/simulated_mouse.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimer>
#include <QtEndian>
#include <algorithm>

namespace zt {

namespace {

// The updater's commands and answers.
constexpr quint8 CMD_OTA_INFO = 160;
constexpr quint8 CMD_SEND_DATA = 32;
constexpr quint8 CMD_GET_INFO = 145;
constexpr quint8 CMD_NOTIFY_STATUS = 144;
constexpr quint8 CMD_GET_INFO_TLV = 146;
constexpr quint8 STATE_OK = 0;
// Sent for a length error as well as for a sequence error; finishBlock() tells the two apart only
// in the log.
constexpr quint8 STATE_ERR_SEQ = 64;
constexpr quint8 STATE_PAUSE = 253;
constexpr quint8 STATE_CONTINUE = 254;
constexpr quint8 STATE_DONE = 255;
// Command, sequence number, 4-byte address and 4-byte length: 1 + 1 + 4 + 4 = 10. The block's
// first data bytes follow in the same packet.
constexpr int START_HEADER = 10;
// Command and sequence number; the rest of the packet is data.
constexpr int DATA_HEADER = 2;
// What is left of the 64 data bytes after the leading 171 and the length byte.
constexpr int MAX_PIECE = 62;

// Used only for the text of the unknown-option error. A new option also needs an entry in a table
// below or its own branch in parseOptions(), and must be listed here by hand.
const QStringList KNOWN_KEYS{
    QStringLiteral("ota-refuse"),
    QStringLiteral("ota-start-address"),
    QStringLiteral("ota-pause-at-block"),
    QStringLiteral("ota-no-continue"),
    QStringLiteral("ota-seq-error-at-block"),
    QStringLiteral("ota-silent-after-block"),
    QStringLiteral("ota-silent-at-block"),
    QStringLiteral("ota-status-at-block"),
    QStringLiteral("ota-unplug-at-block"),
    QStringLiteral("ota-keep-received"),
    QStringLiteral("ota-keep-version"),
    QStringLiteral("ota-fault-packet"),
};

// The flags, which take no value, and where each is kept.
constexpr std::pair<const char *, bool SimulatedUpdater::Options::*> FLAGS[]{
    {"ota-refuse", &SimulatedUpdater::Options::refuse},
    {"ota-keep-received", &SimulatedUpdater::Options::keepReceived},
    {"ota-keep-version", &SimulatedUpdater::Options::keepVersion},
    {"ota-no-continue", &SimulatedUpdater::Options::noContinue},
};

// The options that name a block, and where each is kept.
constexpr std::pair<const char *, int SimulatedUpdater::Options::*> BLOCKS[]{
    {"ota-pause-at-block", &SimulatedUpdater::Options::pauseAtBlock},
    {"ota-silent-after-block", &SimulatedUpdater::Options::silentAfterBlock},
    {"ota-silent-at-block", &SimulatedUpdater::Options::silentAtBlock},
    {"ota-unplug-at-block", &SimulatedUpdater::Options::unplugAtBlock},
};

// Finds the Options member kept for a key by comparing names one after another. The empty result
// lets parseOptions() test for a key and fetch its member in one condition.
template <typename Member, std::size_t N>
std::optional<Member> memberOf(const std::pair<const char *, Member> (&table)[N],
                               const QString &key)
{
    for (const auto &[name, member] : table)
        if (key == QLatin1String(name))
            return member;
    return std::nullopt;
}

// Reads a whole decimal number from 0 to `max`. toLongLong() would also take a leading plus sign,
// so that form is refused separately.
std::optional<qint64> number(const QString &text, qint64 max)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < 0 || value > max || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return value;
}

// Appends by explicit length because the bytes may be zero, and in little-endian order whatever
// the host's order is: 319 (0x013F) becomes 3f 01.
void appendLe16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void appendLe32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// The updater reports the running firmware as one number: 3.1.9 is 319.
quint16 versionNumber(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    int value = 0;
    // Each part gives exactly one decimal digit: 3.1.9 runs 3, 31, 319. The clamp keeps a larger
    // part from carrying into its neighbour, so 3.1.12 also gives 319. A part that is no number
    // counts as 0.
    for (const QString &p : parts)
        value = value * 10 + std::clamp(p.toInt(), 0, 9);
    return quint16(value);
}

} // namespace

// Turns the option map into Options, all or nothing: the first bad entry ends the parse, and the
// entries already read are dropped with it. The map is walked in key order, so with several bad
// entries the message names the one whose key sorts first. `error` may be null and is left alone
// on success.
std::optional<SimulatedUpdater::Options>
SimulatedUpdater::parseOptions(const QMap<QString, QString> &ota, QString *error)
{
    auto fail = [error](const QString &message) -> std::optional<Options> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    auto badValue = [&](const QString &key, const QString &form, const QString &value) {
        return fail(
            QStringLiteral("simulator option \"%1\" needs %2, not \"%3\"").arg(key, form, value));
    };
    Options o;
    for (auto it = ota.cbegin(); it != ota.cend(); ++it) {
        const QString &key = it.key();
        const QString &value = it.value();
        if (const auto flag = memberOf(FLAGS, key)) {
            if (!value.isEmpty())
                return fail(QStringLiteral("simulator option \"%1\" takes no value").arg(key));
            o.*(*flag) = true;
        } else if (key == QLatin1String("ota-start-address")) {
            // Only the number's form and range are checked here; setOptions() later limits the
            // address to the size of the shipped image.
            const auto n = number(value, 0x7FFFFFFF);
            if (!n)
                return badValue(key, QStringLiteral("a byte address (N >= 0)"), value);
            o.startAddress = *n;
        } else if (const auto block = memberOf(BLOCKS, key)) {
            const auto n = number(value, 0xFFFFF);
            if (!n)
                return badValue(key, QStringLiteral("a block number (N >= 0)"), value);
            o.*(*block) = int(*n);
        } else if (key == QLatin1String("ota-fault-packet")) {
            const auto n = number(value, 0xFFFF);
            if (!n)
                return badValue(key, QStringLiteral("a packet number (P >= 0)"), value);
            o.faultPacket = int(*n);
        } else if (key == QLatin1String("ota-seq-error-at-block")) {
            // "5x3" means three errors at block 5, and a plain "5" means one. "5x0" has the right
            // form but is refused by the check on k below.
            static const QRegularExpression form(QStringLiteral("^(\\d+)(?:x(\\d+))?$"));
            const auto m = form.match(value);
            const auto n = m.hasMatch() ? number(m.captured(1), 0xFFFFF) : std::nullopt;
            const auto k = m.hasMatch() && m.hasCaptured(2) ? number(m.captured(2), 255)
                                                            : std::optional<qint64>(1);
            if (!n || !k || *k < 1)
                return badValue(key, QStringLiteral("N or NxK (block N, K >= 1 errors)"), value);
            o.seqErrorAtBlock = int(*n);
            o.seqErrors = int(*k);
        } else if (key == QLatin1String("ota-status-at-block")) {
            // "2:64" answers block 2 with status 64. Status 0 is accepted here but has no effect,
            // because finishBlock() applies this option only to a status other than STATE_OK.
            static const QRegularExpression form(QStringLiteral("^(\\d+):(\\d+)$"));
            const auto m = form.match(value);
            const auto n = m.hasMatch() ? number(m.captured(1), 0xFFFFF) : std::nullopt;
            const auto s = m.hasMatch() ? number(m.captured(2), 255) : std::nullopt;
            if (!n || !s)
                return badValue(key, QStringLiteral("N:S (block N, status 0 to 255)"), value);
            o.statusAtBlock = int(*n);
            o.status = int(*s);
        } else {
            return fail(QStringLiteral("unknown simulator option \"%1\" (known: %2)")
                            .arg(key, KNOWN_KEYS.join(QLatin1String(", "))));
        }
    }
    return o;
}

SimulatedUpdater::SimulatedUpdater(SimulatedMouse *mouse) : SimulatedUpdater(mouse, AssetStore()) {}

// The updater becomes a child of the mouse, which therefore owns it. The manifest and image are
// read before the options are applied, since setOptions() measures the start address against the
// image. Without a manifest the identification stays empty, takePayload() never sets m_identified,
// and no command is answered.
SimulatedUpdater::SimulatedUpdater(SimulatedMouse *mouse, const AssetStore &assets)
    : QObject(mouse), m_mouse(mouse)
{
    QString error;
    const auto manifest = assets.readJson(QStringLiteral("/firmware/manifest.json"), &error);
    if (manifest && manifest->isObject()) {
        const QJsonObject o = manifest->object();
        m_identification =
            QByteArray::fromHex(o.value(QLatin1String("identification")).toString().toLatin1());
        m_newVersion = o.value(QLatin1String("version")).toString();
        m_shippedImage =
            assets.read(QStringLiteral("/firmware/") + o.value(QLatin1String("file")).toString())
                .value_or(QByteArray());
    } else {
        qCWarning(lcSim).noquote() << "updater: no firmware manifest:" << error;
    }

    const auto options = parseOptions(mouse->options().ota, &error);
    if (options)
        setOptions(*options);
    else
        qCWarning(lcSim).noquote() << "updater:" << error << "- the option is ignored";

    // The handler captures `this`, so the destructor has to remove it from the mouse.
    mouse->setReportHandler(REPORT_ID, [this](const QByteArray &body) { onReport(body); });
    connect(mouse, &SimulatedMouse::deviceObjectGone, this, &SimulatedUpdater::onUnplugged);
}

SimulatedUpdater::~SimulatedUpdater()
{
    if (m_mouse)
        m_mouse->setReportHandler(REPORT_ID, nullptr);
}

// The new updaters are not stored here: each one belongs to its mouse and is deleted with it. A
// connection without a mouse is skipped.
void SimulatedUpdater::attachTo(SimulatedBackend *backend)
{
    for (SimulatedMouse *mouse : {backend->cable(), backend->receiver()})
        if (mouse)
            new SimulatedUpdater(mouse);
}

// Applies the options and rearms the one-time faults, so a pause, unplug or sequence error that
// already happened can happen again. The held bytes are replaced by the first startAddress bytes
// of the shipped image; an address past its end is cut to the image size.
void SimulatedUpdater::setOptions(const Options &options)
{
    m_options = options;
    m_unplugDone = false;
    m_pauseDone = false;
    m_seqErrorsSent.clear();
    // A resumed transfer: the updater already holds the image's first bytes.
    m_committed = std::clamp<qint64>(options.startAddress, 0, m_shippedImage.size());
    m_image = m_shippedImage.left(m_committed);
    // With no digest held, takeUpdateRequest() accepts the preloaded bytes as part of whichever
    // image is announced next.
    m_heldDigest.clear();
}

void SimulatedUpdater::onUnplugged()
{
    // After a completed update the restart has already cleared the updater.
    if (!m_identified)
        return;
    // This also ends a silence or a pause, so the updater answers again after the next plug-in,
    // once it is identified.
    resetAttempt();
    m_identified = false;
    if (m_options.keepReceived)
        return;
    qCDebug(lcSim) << "updater: unplugged, the received bytes are lost";
    // Each fault comes once, however often the cable is pulled.
    const Options options = m_options;
    // setOptions() is called below to put the held bytes back to the start address, but it also
    // clears the fault records. They are saved here and restored afterwards; otherwise an unplug
    // fault would fire again on every retry.
    const bool unplugDone = m_unplugDone;
    const bool pauseDone = m_pauseDone;
    const QHash<int, int> seqErrorsSent = m_seqErrorsSent;
    setOptions(options);
    m_unplugDone = unplugDone;
    m_pauseDone = pauseDone;
    m_seqErrorsSent = seqErrorsSent;
}

void SimulatedUpdater::takeUpdateRequest(const QByteArray &digest)
{
    // Bytes held for another image are no part of this one: the transfer starts over.
    if (!m_heldDigest.isEmpty() && digest != m_heldDigest && m_committed > 0) {
        qCDebug(lcSim) << "updater: another image is announced, the held bytes are dropped";
        m_committed = 0;
        m_image.clear();
    }
    // The held digest survives resetAttempt() while the announced one does not. A host that
    // reconnects and announces the same image therefore goes on at m_committed instead of at 0.
    m_heldDigest = digest;
    m_announcedDigest = digest;
    m_done = false;
}

void SimulatedUpdater::onReport(const QByteArray &body)
{
    // 64 data bytes "171, length, piece" or, when sent without the leading 171, 63.
    const bool leading = !body.isEmpty() && quint8(body[0]) == REPORT_ID;
    // The first byte is unambiguous: a valid length is at most 62, so 171 cannot be a length.
    const QByteArray rest = leading ? body.mid(1) : body;
    if (rest.isEmpty())
        return;
    const int n = quint8(rest[0]);
    // The second test catches a length byte that claims more than the report holds. Bytes after
    // the piece are padding and are ignored.
    if (n > MAX_PIECE || n > rest.size() - 1) {
        qCDebug(lcSim) << "updater: report with a bad piece length" << n;
        return;
    }
    const QByteArray piece = rest.mid(1, n);
    // Even the identification is dropped while silent, so the host cannot end the silence by
    // starting over; unplugging does.
    if (m_silent)
        return;

    // An empty m_partial means that this piece begins a payload. Only that first piece carries the
    // command byte, so the expected length is worked out once here and kept for the pieces that
    // follow.
    if (m_partial.isEmpty()) {
        // The identification stands alone; it may look like anything.
        if (!m_identified || piece == m_identification) {
            takePayload(piece);
            return;
        }
        m_partialExpected = expectedLength(piece);
    }
    m_partial.append(piece);
    if (m_partial.size() >= m_partialExpected) {
        const QByteArray payload = m_partial;
        m_partial.clear();
        takePayload(payload);
    }
}

// Tells how many bytes the payload beginning with `start` will have, so that onReport() knows when
// to stop joining pieces. Commands other than block starts and block data are taken to fit in one
// piece.
qsizetype SimulatedUpdater::expectedLength(const QByteArray &start) const
{
    // A packet's length follows from the block: the updater announced the packet size.
    if (quint8(start[0]) == CMD_OTA_INFO && start.size() >= START_HEADER) {
        // The length field sits at offset 6, behind command, sequence number and address. A short
        // block ends its packet early: 5 bytes of block make a payload of 10 + 5 = 15 bytes, if
        // PACKET_SIZE allows that much.
        const qint64 length = qFromLittleEndian<quint32>(start.constData() + 6);
        return START_HEADER + std::min<qint64>(length, PACKET_SIZE - START_HEADER);
    }
    if (quint8(start[0]) == CMD_SEND_DATA && m_block) {
        const qint64 left = m_block->length - m_block->data.size();
        // The last packet carries only what the block still lacks. The lower bound of 1 matters
        // for a paused block that already has all its data, where nothing would be left to expect.
        return DATA_HEADER + std::clamp<qint64>(left, 1, PACKET_SIZE - DATA_HEADER);
    }
    return start.size();
}

void SimulatedUpdater::takePayload(const QByteArray &payload)
{
    // The identification is accepted at any time, starts a new attempt and gets no answer. The
    // test for an empty one keeps an empty payload from matching when no manifest was read.
    if (payload == m_identification && !m_identification.isEmpty()) {
        resetAttempt();
        m_identified = true;
        qCDebug(lcSim) << "updater: identified";
        return;
    }
    if (!m_identified || payload.size() < 2) {
        qCDebug(lcSim) << "updater: ignored" << payload.left(8).toHex(' ');
        return;
    }
    const int seq = quint8(payload[1]);
    switch (quint8(payload[0])) {
    case CMD_GET_INFO_TLV:
        // The result is ignored: an information request is answered even when its number is out of
        // step. The call still matters, because it moves the expected number on.
        checkSequence(seq, false);
        answerInformation(seq, payload.mid(2));
        break;
    case CMD_GET_INFO:
        checkSequence(seq, false);
        answerItem(seq, payload);
        break;
    case CMD_OTA_INFO:
        startBlock(payload);
        break;
    case CMD_SEND_DATA:
        takeData(payload);
        break;
    default:
        qCDebug(lcSim) << "updater: unknown command" << quint8(payload[0]);
        break;
    }
}

// Compares `seq` with the expected number; after resetAttempt() none is expected, so the first is
// accepted. If a block started with 20 and 23 is now due, a new start with 20 still passes and 21
// is expected next.
bool SimulatedUpdater::checkSequence(int seq, bool blockStart)
{
    // Each command takes the next number; a resent block repeats its start's number.
    const bool ok =
        !m_expectedSeq || seq == *m_expectedSeq || (blockStart && seq == m_blockStartSeq);
    // Updated even on a mismatch: sendStatus() echoes the last number, and counting goes on from
    // what was received. If 7 is due and 9 arrives, that call fails but 10 then passes. After 255
    // comes 0.
    m_lastSeq = seq;
    m_expectedSeq = (seq + 1) & 0xFF;
    return ok;
}

// Builds the value of one information item, without type or length. An empty result means the type
// is unknown, and both callers then leave it out.
QByteArray SimulatedUpdater::item(int type) const
{
    QByteArray value;
    switch (type) {
    case 1: // updater version: the running firmware (the caller took the memory just now)
        appendLe16(value, versionNumber(m_mouse ? m_mouse->firmwareVersion() : QString()));
        break;
    case 2: // update parameters
        // The address where the host is to go on: 0 for a fresh transfer, otherwise the end of the
        // acknowledged bytes.
        appendLe32(value, quint32(m_committed));
        appendLe32(value, BLOCK_SIZE);
        appendLe16(value, PACKET_SIZE);
        value.append(char(m_options.refuse ? 0 : 1));
        break;
    case 3: // capabilities: update allowed unless refused, no paired device
        appendLe16(value, m_options.refuse ? 0 : 2);
        break;
    case 4: // status flags
        appendLe16(value, 0);
        break;
    case 6: // channel: right
        value.append('\0');
        break;
    case 7: // protocol version 1.0
        value.append(char(1)).append('\0');
        break;
    default:
        break;
    }
    return value;
}

void SimulatedUpdater::answerInformation(int seq, const QByteArray &requests)
{
    // The running version may have been changed by another process over the memory file.
    if (m_mouse)
        m_mouse->takeMemory();
    QByteArray answer;
    answer.append(char(CMD_GET_INFO_TLV)).append(char(seq));
    // Requests come in pairs of bytes, of which only the first, the type, is used; an odd byte at
    // the end is ignored. Each known item is answered as type, length, value, so type 4 gives 04
    // 02 00 00.
    for (qsizetype at = 0; at + 1 < requests.size(); at += 2) {
        const int type = quint8(requests[at]);
        const QByteArray value = item(type);
        if (value.isEmpty())
            continue;
        answer.append(char(type)).append(char(value.size())).append(value);
    }
    send(answer);
}

void SimulatedUpdater::answerItem(int seq, const QByteArray &payload)
{
    if (payload.size() < 3)
        return;
    const int type = quint8(payload[2]);
    if (type == 2) {
        // The update request: version (2 bytes), the image digest (4 bytes), 88 0 0 0.
        if (payload.size() != 13) {
            qCDebug(lcSim) << "updater: update request of" << payload.size() << "bytes";
            return;
        }
        // The digest lies behind command, sequence number, type and the 2-byte version, at offset
        // 5. This must run before item() below, because dropping the bytes of another image
        // changes the address that item 2 reports.
        takeUpdateRequest(payload.mid(5, 4));
    }
    if (type == 1 && m_mouse)
        m_mouse->takeMemory();
    const QByteArray value = item(type);
    if (value.isEmpty())
        return;
    QByteArray answer;
    answer.append(char(CMD_GET_INFO)).append(char(seq)).append(char(type)).append(value);
    send(answer);
}

// Opens a block from its first packet, replacing a block that is still unfinished. During a pause
// the start is ignored entirely and its sequence number is not counted.
void SimulatedUpdater::startBlock(const QByteArray &payload)
{
    if (m_paused || payload.size() < START_HEADER)
        return;
    // Must come before m_blockStartSeq is overwritten, since a resent start is recognised by the
    // previous start's number.
    const bool sequenceOk = checkSequence(quint8(payload[1]), true);
    m_blockStartSeq = quint8(payload[1]);
    Block block;
    block.address = qFromLittleEndian<quint32>(payload.constData() + 2);
    block.length = qFromLittleEndian<quint32>(payload.constData() + 6);
    m_blockStarts.append(block.address);
    block.data = payload.mid(START_HEADER);
    block.sequenceOk = sequenceOk;
    // A block starts where the acknowledged image ends, holds at most one block size, and its
    // first packet fills the packet size.
    block.lengthOk =
        block.address == m_committed && block.length > 0 && block.length <= BLOCK_SIZE &&
        block.data.size() == std::min<qint64>(block.length, PACKET_SIZE - START_HEADER);
    // The start packet is packet 0, so the first data packet will be number 1.
    block.packets = 1;
    // Stored before the fault check, which may drop the block or mark it bad. That is why the
    // block and the pause are tested again before finishing; a small block can be complete with
    // its first packet.
    m_block = block;
    faultAtPacket(int(block.address / BLOCK_SIZE), 0);
    if (m_block && !m_paused && m_block->data.size() >= m_block->length)
        finishBlock();
}

// Triggers the fault set for this packet of this block, if there is one. Unplug and pause happen
// once until setOptions() is called, while silence comes back on each new attempt. Callers must
// check m_block afterwards, as it may be gone.
void SimulatedUpdater::faultAtPacket(int block, int packet)
{
    if (packet != m_options.faultPacket)
        return;
    if (block == m_options.unplugAtBlock && !m_unplugDone && m_mouse) {
        // Set before restart(), because the device going away leads to onUnplugged(), which
        // carries this flag over to the next attempt.
        m_unplugDone = true;
        m_block.reset(); // the packet is not taken
        qCInfo(lcSim) << "updater: the cable is pulled at packet" << packet << "of block" << block;
        m_mouse->restart(std::chrono::milliseconds(REPLUG_MS));
    } else if (block == m_options.silentAtBlock) {
        m_block.reset();
        m_silent = true;
        qCDebug(lcSim) << "updater: silent from packet" << packet << "of block" << block;
    } else if (block == m_options.pauseAtBlock && !m_pauseDone) {
        m_pauseDone = true;
        pause();
    }
}

void SimulatedUpdater::pause()
{
    m_paused = true;
    // The block is dropped, but its packets still in flight are read to their end.
    if (m_block)
        m_block->sequenceOk = false;
    sendStatus(STATE_PAUSE);
    // The updater then stays paused and ignores block starts until resetAttempt() runs, through a
    // new identification or an unplug.
    if (m_options.noContinue)
        return;
    QTimer::singleShot(PAUSE_MS, this, [this] {
        m_paused = false;
        sendStatus(STATE_CONTINUE);
    });
}

void SimulatedUpdater::takeData(const QByteArray &payload)
{
    if (!m_block)
        return;
    if (!m_paused)
        faultAtPacket(int(m_block->address / BLOCK_SIZE), m_block->packets);
    // The fault check above may have dropped the block together with this packet.
    if (!m_block)
        return;
    ++m_block->packets;
    // Tested after the fault check, so the packet that triggers a pause is itself drained here.
    // Draining checks no sequence numbers and sends no status; it only finds the end of the
    // dropped block.
    if (m_paused) {
        m_block->data.append(payload.mid(DATA_HEADER));
        if (m_block->data.size() >= m_block->length)
            m_block.reset();
        return;
    }
    if (!checkSequence(quint8(payload[1]), false))
        m_block->sequenceOk = false;
    const QByteArray data = payload.mid(DATA_HEADER);
    // A bad packet only marks the block. Its bytes are still counted, so the block reaches its end
    // and gets a single error status from finishBlock() rather than one per packet.
    if (data.isEmpty() || data.size() > PACKET_SIZE - DATA_HEADER ||
        m_block->data.size() + data.size() > m_block->length)
        m_block->lengthOk = false;
    m_block->data.append(data);
    if (m_block->data.size() >= m_block->length)
        finishBlock();
}

// Judges a complete block: it sends an error status, or adds the data to the image and
// acknowledges it. A refused block leaves m_committed unchanged, so the host has to send the same
// address again.
void SimulatedUpdater::finishBlock()
{
    Block block = *m_block;
    m_block.reset();
    const int index = int(block.address / BLOCK_SIZE);

    // With "5x3" the counter for block 5 goes from 0 to 3 over three refusals, and the fourth try
    // is judged normally.
    if (index == m_options.seqErrorAtBlock && m_seqErrorsSent.value(index) < m_options.seqErrors) {
        m_seqErrorsSent[index] += 1;
        block.sequenceOk = false;
    }
    if (!block.sequenceOk || !block.lengthOk) {
        qCDebug(lcSim) << "updater: block" << index << (block.sequenceOk ? "length" : "sequence")
                       << "error";
        sendStatus(STATE_ERR_SEQ);
        return;
    }
    // Unlike the sequence errors this is not counted: each otherwise good try of the block gets
    // the same status and is never added to the image.
    if (index == m_options.statusAtBlock && m_options.status != STATE_OK) {
        sendStatus(m_options.status);
        return;
    }
    // The length check has ensured that the address equals m_committed, so this appends the block
    // right behind the acknowledged bytes.
    m_image = m_image.left(block.address) + block.data.left(block.length);
    m_committed = block.address + block.length;
    ++m_blocksTaken;
    sendStatus(STATE_OK);
    // The silence begins after the acknowledgement, since send() drops whatever comes once
    // m_silent is set. An image ending with this block is not completed.
    if (index == m_options.silentAfterBlock) {
        m_silent = true;
        return;
    }
    // The last block is the short one, or the one after which the image has the announced
    // digest (an image of whole blocks).
    const QByteArray digest =
        QCryptographicHash::hash(receivedImage(), QCryptographicHash::Md5).left(4);
    if (block.length < BLOCK_SIZE || digest == m_announcedDigest)
        finishImage();
}

void SimulatedUpdater::finishImage()
{
    // The update request carries only four digest bytes, so the MD5 is cut to its first four for
    // the comparison.
    const QByteArray digest =
        QCryptographicHash::hash(receivedImage(), QCryptographicHash::Md5).left(4);
    if (digest != m_announcedDigest) {
        qCWarning(lcSim) << "updater: the received image does not have the announced digest";
        sendStatus(STATE_IMAGE_CHECK_FAILED);
        return;
    }
    m_done = true;
    // The host gets this as a second status, after the STATE_OK for the last block.
    sendStatus(STATE_DONE);
    if (!m_mouse)
        return;
    // With ota-keep-version the mouse restarts on the firmware it had.
    const QString version = m_options.keepVersion ? m_mouse->firmwareVersion() : m_newVersion;
    // Restart once the final status has left on the link.
    const int frameMs = m_mouse->options().usbFrameMs;
    // The wait grows with the link's frame time: 1 ms frames give 20 + 4 = 24 ms, 8 ms frames give
    // 52 ms. The mouse may be deleted meanwhile, hence the new check inside.
    QTimer::singleShot(20 + 4 * frameMs, this, [this, version] {
        if (!m_mouse)
            return;
        qCInfo(lcSim).noquote() << "updater: update complete, restarting with" << version;
        m_mouse->setFirmwareVersion(version);
        resetAttempt();
        // Cleared before restart(), so that onUnplugged() returns early. Otherwise it would load
        // the bytes up to ota-start-address again, and the next update would not start from 0.
        m_identified = false;
        // The new firmware holds the whole image: a next update starts from 0.
        m_committed = 0;
        m_image.clear();
        m_heldDigest.clear();
        emit updated(version);
        m_mouse->restart(std::chrono::milliseconds(RESTART_DOWN_MS));
    });
}

// Reports a status under the number of the last command checked. It is recorded in m_statuses even
// when send() then drops the report.
void SimulatedUpdater::sendStatus(int status)
{
    m_statuses.append(status);
    QByteArray answer;
    answer.append(char(CMD_NOTIFY_STATUS)).append(char(m_lastSeq)).append(char(status));
    send(answer);
}

// Frames a payload as one input report: a length byte, the payload, then zero bytes up to the
// fixed body size. Nothing leaves while the updater is silent.
void SimulatedUpdater::send(QByteArray payload)
{
    if (!m_mouse || m_silent)
        return;
    QByteArray body;
    body.append(char(payload.size()));
    body.append(payload);
    m_mouse->sendInputReport(REPORT_ID, body.leftJustified(REPORT_BODY_SIZE, '\0'));
}

// Clears what belongs to one attempt. The acknowledged bytes, their digest and the fault records
// stay, which is what makes resuming possible; m_identified is left to the callers. The value -1
// matches no sequence number, as those run from 0 to 255.
void SimulatedUpdater::resetAttempt()
{
    m_paused = false;
    m_silent = false;
    m_expectedSeq.reset();
    m_blockStartSeq = -1;
    m_announcedDigest.clear();
    m_partial.clear();
    m_block.reset();
}

} // namespace zt
