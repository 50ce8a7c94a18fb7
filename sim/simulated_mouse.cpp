// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulated_mouse.h"

#include "sim/sim_log.h"
#include "sim/simulated_backend.h"
#include "sim/simulated_memory_file.h"

#include <QMetaObject>
#include <QRandomGenerator>
#include <algorithm>
#include <qcoro/qcorotimer.h>

namespace zt {

namespace {

constexpr quint8 CMD_CONNECT_STATUS = 237;
constexpr quint8 CMD_MOUSE_INFO = 82;
constexpr quint8 CMD_VERSION = 4;
constexpr quint8 CMD_GET_KEYS = 8;
constexpr quint8 CMD_SET_KEYS = 9;
constexpr quint8 CMD_GET_CONFIG = 14;
constexpr quint8 CMD_SET_CONFIG = 15;
constexpr quint8 CMD_MACRO_DATA = 13;
constexpr quint8 CMD_MACRO_CLOSE = 16;

constexpr quint8 REPORT_STATUS = 250;
constexpr quint8 REPORT_BATTERY = 48;
constexpr quint8 REPORT_MATCH = 19;
constexpr quint8 MATCH_MARK = 226;

// The commands a spoiled answer may echo instead of its own: none is pushed or comes unasked.
constexpr quint8 ECHO_CODES[] = {CMD_MOUSE_INFO, CMD_GET_KEYS,   CMD_SET_KEYS,   CMD_GET_CONFIG,
                                 CMD_SET_CONFIG, CMD_MACRO_DATA, CMD_MACRO_CLOSE};
constexpr int SHORT_ANSWER_SIZE = 7;

// A refused macro chunk or closing command answers with this in its parameter byte.
constexpr quint8 REFUSED = 0xFF;

constexpr int DEVICE_TEXT_SIZE = 24;

// Built-in slot table: left, right, middle, backward, forward, DPI cycle, wheel up, wheel
// down, DPI +, DPI -.
constexpr quint8 FACTORY_BUTTONS[SimulatedMouse::BUTTON_TABLE_SIZE] = {
    32, 1,  0, 0, 32, 2,  0, 0, 32, 4,  0,   0, 32,  8, 0, 0, 32,  16, 0, 0,
    33, 85, 0, 0, 33, 56, 1, 0, 33, 56, 255, 0, 240, 1, 1, 0, 240, 1,  2, 0,
};

quint8 byteAt(const QByteArray &bytes, int index)
{
    return index < bytes.size() ? quint8(bytes.at(index)) : 0;
}

void putLe16(QByteArray &bytes, int at, int value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

} // namespace

QString SimulatedFrame::traceLine() const
{
    return QString::number(double(timeUs) / 1000.0, 'f', 3) +
           (direction == Direction::Out ? QLatin1String(" out ") : QLatin1String(" in ")) +
           QString::fromLatin1(report.toHex(' '));
}

SimulatedMouse::SimulatedMouse(Kind kind, SimOptions options, SimulatedBackend *backend)
    : QObject(backend), m_kind(kind), m_options(std::move(options)), m_backend(backend)
{
    qRegisterMetaType<zt::SimulatedFrame>();
    m_clock.start();
    m_settings = madeSettings();
    m_buttons = factoryButtonTable();
    m_macroMemory = QByteArray(MACRO_BANK_SIZE * MACRO_BANKS, char(0));
    m_version = madeVersion();
    setDeviceText(QByteArrayLiteral("ZT460RX 2506181030"));

    m_deliveryTimer.setSingleShot(true);
    m_deliveryTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_deliveryTimer, &QTimer::timeout, this, &SimulatedMouse::deliverDue);
}

SimulatedMouse::~SimulatedMouse() = default;

QString SimulatedMouse::madeVersion() const
{
    return SimOptions::isValidVersion(m_options.version) ? m_options.version : SimOptions().version;
}

void SimulatedMouse::setOptions(SimOptions options)
{
    m_options = std::move(options);
    // New options act afresh: the answers to drop count from now, and another unplug may come.
    m_answersDropped = 0;
    m_unplugDone = false;
}

QByteArray SimulatedMouse::factorySettings()
{
    // The product defaults: 1000 Hz, six stages with stage 2 active, 800 to 10000 DPI, LOD 1,
    // response 8, sleep after 10 minutes, wake by a click.
    QByteArray s(SETTINGS_SIZE, char(0));
    s[1] = 0;     // light_mode
    s[2] = 3 + 1; // report_rate
    s[3] = 6;     // dpi_count
    s[4] = 1 + 1; // dpi_index
    const int dpi[6] = {800, 1600, 2400, 3200, 6500, 10000};
    for (int i = 0; i < 6; ++i)
        putLe16(s, 5 + 2 * i, dpi[i]);
    s[40] = 0;  // scroll_flag
    s[41] = 1;  // lod_value
    s[42] = 0;  // sensor_flag
    s[43] = 8;  // key_respond
    s[44] = 10; // sleep_light
    s[45] = 0;  // highspeed_mode
    s[46] = 0;  // wakeup_flag << 4 | move_light_flag
    return s;
}

QByteArray SimulatedMouse::madeSettings() const
{
    return m_options.blankSettings ? QByteArray(SETTINGS_SIZE, char(0xFF)) : factorySettings();
}

void SimulatedMouse::shareMemory(std::shared_ptr<SimulatedMemoryFile> file, bool versionForTheRun)
{
    m_memoryFile = std::move(file);
    m_settingsHeld = m_options.blankSettings;
    m_versionHeld = versionForTheRun;
    takeMemory();
}

void SimulatedMouse::takeMemory()
{
    if (!m_memoryFile)
        return;
    // When the file cannot be read just now, the mouse answers from what it took last.
    if (const auto memory = m_memoryFile->read(m_kind))
        adopt(*memory);
}

void SimulatedMouse::adopt(const SimulatedMemory &memory)
{
    // A region the file does not hold is what the mouse was made with.
    if (!m_settingsHeld)
        m_settings = memory.settings.isEmpty() ? madeSettings() : memory.settings;
    m_buttons = memory.buttons.isEmpty() ? factoryButtonTable() : memory.buttons;
    m_macroMemory = memory.macros.isEmpty() ? QByteArray(MACRO_BANK_SIZE * MACRO_BANKS, char(0))
                                            : memory.macros;
    if (!m_versionHeld)
        m_version = memory.version.isEmpty() ? madeVersion() : memory.version;
}

bool SimulatedMouse::changeMemory(const std::function<void(SimulatedMemory &)> &change)
{
    if (!m_memoryFile)
        return true;
    // The change is made to what the file holds now: another process may have changed the
    // other regions meanwhile, and keeps them.
    const auto written = m_memoryFile->update(m_kind, change);
    if (!written)
        return false;
    adopt(*written);
    return true;
}

void SimulatedMouse::setSettingsMemory(const QByteArray &bytes)
{
    const QByteArray settings = bytes.left(SETTINGS_SIZE).leftJustified(SETTINGS_SIZE, char(0));
    if (!changeMemory([&](SimulatedMemory &memory) { memory.settings = settings; }))
        return;
    m_settings = settings;
    m_settingsHeld = false;
}

QByteArray SimulatedMouse::factoryButtonTable()
{
    return QByteArray(reinterpret_cast<const char *>(FACTORY_BUTTONS), BUTTON_TABLE_SIZE);
}

void SimulatedMouse::setButtonTable(const QByteArray &bytes)
{
    const QByteArray table =
        bytes.left(BUTTON_TABLE_SIZE).leftJustified(BUTTON_TABLE_SIZE, char(0));
    if (changeMemory([&](SimulatedMemory &memory) { memory.buttons = table; }))
        m_buttons = table;
}

QByteArray SimulatedMouse::macroBank(int bank) const
{
    if (bank < 0 || bank >= MACRO_BANKS)
        return {};
    return m_macroMemory.mid(bank * MACRO_BANK_SIZE, MACRO_BANK_SIZE);
}

void SimulatedMouse::setFirmwareVersion(const QString &version)
{
    if (!SimOptions::isValidVersion(version)) {
        qCWarning(lcSim) << "firmware version not of the form X.Y.Z, kept" << m_version << ":"
                         << version;
        return;
    }
    if (!changeMemory([&](SimulatedMemory &memory) { memory.version = version; }))
        return;
    m_version = version;
    m_versionHeld = false;
}

void SimulatedMouse::setDeviceText(const QByteArray &text)
{
    m_deviceText = text.left(DEVICE_TEXT_SIZE).leftJustified(DEVICE_TEXT_SIZE, char(0));
}

bool SimulatedMouse::mouseUnreachable() const
{
    return m_kind == Kind::Receiver && m_options.mouseOff;
}

QByteArray SimulatedMouse::statusBody(int dpiStage, int reportRateIndex) const
{
    QByteArray body(BODY_SIZE, char(0));
    body[0] = char(REPORT_STATUS);
    body[8] = char(dpiStage + 1);
    body[9] = char(reportRateIndex + 1);
    return body;
}

void SimulatedMouse::pushStatus(int dpiStage, int reportRateIndex)
{
    // The mouse itself reports these; a receiver without its mouse has nothing to say.
    if (mouseUnreachable())
        return;
    enqueue(REPORT_STATUS, statusBody(dpiStage, reportRateIndex), nowUs());
}

void SimulatedMouse::pushBattery(int level, int charging)
{
    if (mouseUnreachable())
        return;
    QByteArray body(BODY_SIZE, char(0));
    body[0] = char(REPORT_BATTERY);
    body[7] = char(level);
    body[8] = char(charging);
    enqueue(REPORT_BATTERY, body, nowUs());
}

void SimulatedMouse::pushConnectStatus(int status)
{
    m_connectStatus = status;
    QByteArray body(BODY_SIZE, char(0));
    body[0] = char(CMD_CONNECT_STATUS);
    body[7] = char(status);
    body[8] = char(status);
    enqueue(CMD_CONNECT_STATUS, body, nowUs());
}

void SimulatedMouse::setMouseOff(bool off)
{
    const bool wasOff = m_options.mouseOff;
    m_options.mouseOff = off;
    if (wasOff && !off && m_kind == Kind::Receiver)
        pushConnectStatus(STATUS_ONLINE);
}

void SimulatedMouse::pushMatch()
{
    QByteArray body(BODY_SIZE, char(0));
    body[0] = char(REPORT_MATCH);
    body[1] = char(MATCH_MARK);
    enqueue(REPORT_MATCH, body, nowUs());
}

void SimulatedMouse::sendInputReport(quint8 reportId, QByteArray body)
{
    enqueue(reportId, std::move(body), nowUs());
}

void SimulatedMouse::setReportHandler(quint8 reportId,
                                      std::function<void(const QByteArray &)> handler)
{
    if (handler)
        m_reportHandlers.insert(reportId, std::move(handler));
    else
        m_reportHandlers.remove(reportId);
}

void SimulatedMouse::restart(std::chrono::milliseconds down)
{
    if (!m_backend)
        return;
    m_backend->unplug(this);
    QTimer::singleShot(down, this, [this] {
        if (m_backend && !m_plugged)
            m_backend->plug(this);
    });
}

QStringList SimulatedMouse::traceLines() const
{
    QStringList lines;
    lines.reserve(m_frames.size());
    for (const auto &frame : m_frames)
        lines << frame.traceLine();
    return lines;
}

void SimulatedMouse::setFrameLimit(int limit)
{
    m_frameLimit = std::max(limit, 0);
    while (m_frames.size() > m_frameLimit)
        m_frames.removeFirst();
}

void SimulatedMouse::attach(HidDeviceInfo info)
{
    m_info = std::move(info);
    m_plugged = true;
}

void SimulatedMouse::detach()
{
    if (!m_plugged)
        return;
    m_plugged = false;
    m_pending.clear();
    m_deliveryTimer.stop();
    // A macro write cut short by the unplugging is lost.
    m_macroStaged.clear();
    m_macroNextAddress = -1;
    m_macroFailed = false;
    const quint64 id = m_info.id;
    QMetaObject::invokeMethod(
        this, [this, id] { emit deviceObjectGone(id); }, Qt::QueuedConnection);
}

qint64 SimulatedMouse::nowUs() const
{
    return m_clock.nsecsElapsed() / 1000;
}

qint64 SimulatedMouse::reserveLink(qint64 readyUs)
{
    if (m_options.usbFrameMs <= 0)
        return readyUs;
    const qint64 start = std::max(readyUs, m_linkFreeUs);
    m_linkFreeUs = start + qint64(m_options.usbFrameMs) * 1000;
    return m_linkFreeUs;
}

void SimulatedMouse::enqueue(quint8 reportId, QByteArray body, qint64 readyUs)
{
    if (!m_plugged)
        return;
    const qint64 due = reserveLink(readyUs);
    // Keep the queue ordered by time, reports due at the same moment in the order sent.
    auto at = std::upper_bound(m_pending.begin(), m_pending.end(), due,
                               [](qint64 t, const PendingReport &p) { return t < p.dueUs; });
    m_pending.insert(at, PendingReport{due, m_info.id, reportId, std::move(body)});
    armTimer();
}

void SimulatedMouse::armTimer()
{
    if (m_pending.isEmpty()) {
        m_deliveryTimer.stop();
        return;
    }
    const qint64 waitUs = m_pending.first().dueUs - nowUs();
    m_deliveryTimer.start(waitUs <= 0 ? 0 : int((waitUs + 999) / 1000));
}

void SimulatedMouse::deliverDue()
{
    // Reports queued while these are handed out wait for the next round, so that an answer
    // never reaches the host inside the write that caused it.
    const qint64 now = nowUs();
    QList<PendingReport> due;
    while (!m_pending.isEmpty() && m_pending.first().dueUs <= now)
        due << m_pending.takeFirst();
    QPointer<SimulatedMouse> self(this);
    for (const auto &report : due) {
        if (!self)
            return;
        if (!m_plugged || report.deviceId != m_info.id)
            continue;
        // Stamped with the time the link carried it: a timer that fires late (a busy machine)
        // hands out several reports at once, which the link still carried one frame apart.
        record(SimulatedFrame::Direction::In, report.reportId, report.body, report.dueUs);
        emit reportSent(report.deviceId, report.reportId, report.body);
    }
    if (self)
        armTimer();
}

void SimulatedMouse::record(SimulatedFrame::Direction direction, quint8 reportId,
                            const QByteArray &body, qint64 timeUs)
{
    SimulatedFrame frame;
    frame.timeUs = timeUs < 0 ? nowUs() : timeUs;
    if (!m_frames.isEmpty())
        frame.timeUs = std::max(frame.timeUs, m_frames.last().timeUs);
    frame.direction = direction;
    frame.report = char(reportId) + body;
    m_frames.append(frame);
    while (m_frames.size() > m_frameLimit)
        m_frames.removeFirst();
    emit frameRecorded(frame);
}

QCoro::Task<bool> SimulatedMouse::takeOutputReport(quint64 deviceId, QByteArray report)
{
    if (!m_plugged || deviceId != m_info.id || report.isEmpty())
        co_return false;
    if (m_options.usbFrameMs > 0) {
        const qint64 waitUs = reserveLink(nowUs()) - nowUs();
        QPointer<SimulatedMouse> self(this);
        co_await QCoro::sleepFor(std::chrono::milliseconds((waitUs + 999) / 1000));
        if (!self || !m_plugged || deviceId != m_info.id)
            co_return false;
    }

    const quint8 reportId = quint8(report.at(0));
    const QByteArray body = report.mid(1);
    record(SimulatedFrame::Direction::Out, reportId, body);
    ++m_outputFrames;

    if (reportId == COMMAND_REPORT_ID) {
        // The transport pads frames to 64 bytes; a shorter one reads as if padded with zeros.
        handleCommand(report.leftJustified(BODY_SIZE + 1, char(0)));
    } else if (const auto handler = m_reportHandlers.value(reportId)) {
        handler(body);
    } else {
        qCDebug(lcSim) << "no handler for output report" << reportId;
    }

    if (m_options.unplugAfterFrames > 0 && !m_unplugDone &&
        m_outputFrames >= m_options.unplugAfterFrames && m_backend) {
        m_unplugDone = true;
        m_backend->unplug(this);
    }
    co_return true;
}

QByteArray SimulatedMouse::answerHeader(const QByteArray &frame) const
{
    // Every answer repeats the request's command, parameter, checksum, length, address and
    // reserved byte before its payload.
    QByteArray body(BODY_SIZE, char(0));
    for (int i = 0; i < 7; ++i)
        body[i] = frame.at(i + 1);
    return body;
}

void SimulatedMouse::handleCommand(const QByteArray &frame)
{
    const quint8 code = quint8(frame.at(1));
    m_commands.append(code);
    QByteArray body = answerHeader(frame);

    switch (code) {
    case CMD_CONNECT_STATUS:
        body[7] = char(m_connectStatus);
        body[8] = char(m_connectStatus);
        break;
    case CMD_MOUSE_INFO:
        body.replace(8, DEVICE_TEXT_SIZE, m_deviceText);
        break;
    case CMD_VERSION: {
        takeMemory();
        // Digits at body bytes 25, 27 and 29, the dots between them.
        const QByteArray text = m_version.toLatin1();
        body.replace(25, text.size(), text);
        break;
    }
    case CMD_GET_KEYS:
        takeMemory();
        body.replace(7, BUTTON_TABLE_SIZE, m_buttons);
        break;
    case CMD_SET_KEYS: {
        // Parameter 1 restores the mouse's own factory table, whatever the payload holds.
        const QByteArray table =
            byteAt(frame, 2) == 1 ? factoryButtonTable() : frame.mid(8, BUTTON_TABLE_SIZE);
        if (!changeMemory([&](SimulatedMemory &memory) { memory.buttons = table; }))
            return notTaken(code);
        m_buttons = table;
        break;
    }
    case CMD_GET_CONFIG:
        takeMemory();
        body.replace(7, SETTINGS_SIZE, m_settings);
        break;
    case CMD_SET_CONFIG: {
        const QByteArray settings = frame.mid(8, SETTINGS_SIZE);
        if (!changeMemory([&](SimulatedMemory &memory) { memory.settings = settings; }))
            return notTaken(code);
        m_settings = settings;
        m_settingsHeld = false;
        break;
    }
    case CMD_MACRO_DATA:
        if (!takeMacroChunk(frame))
            body[1] = char(REFUSED);
        break;
    case CMD_MACRO_CLOSE:
        if (!closeMacroWrite(frame))
            body[1] = char(REFUSED);
        break;
    default:
        qCDebug(lcSim) << "command" << code << "not known, not answered";
        return;
    }
    answer(body);
}

void SimulatedMouse::notTaken(quint8 code)
{
    // A write its memory did not keep is not confirmed: the host sees no answer.
    qCWarning(lcSim) << "command" << code << "not kept in the memory file, not answered";
}

void SimulatedMouse::answer(QByteArray body)
{
    if (mouseUnreachable())
        return;
    if (m_answersDropped < m_options.dropAnswers) {
        ++m_answersDropped;
        return;
    }
    if (m_options.garbleAfterFrames == m_outputFrames)
        body = spoiled(std::move(body));
    const qint64 ready = nowUs() + qint64(m_options.answerDelayMs) * 1000;
    if (m_options.pushBeforeAnswer) {
        enqueue(REPORT_STATUS,
                statusBody(int(byteAt(m_settings, 4)) - 1, int(byteAt(m_settings, 2)) - 1), ready);
    }
    enqueue(COMMAND_REPORT_ID, std::move(body), ready);
}

QByteArray SimulatedMouse::spoiled(QByteArray body) const
{
    switch (m_options.garble) {
    case SimOptions::Garble::Short:
        return body.left(SHORT_ANSWER_SIZE);
    case SimOptions::Garble::Echo: {
        const quint8 own = byteAt(body, 0);
        const auto *at = std::find(std::begin(ECHO_CODES), std::end(ECHO_CODES), own);
        const auto next = at == std::end(ECHO_CODES) || at + 1 == std::end(ECHO_CODES)
                              ? std::begin(ECHO_CODES)
                              : at + 1;
        body[0] = char(*next);
        return body;
    }
    case SimOptions::Garble::Random: {
        // Seeded by the frame, so that a run can be repeated byte for byte.
        QRandomGenerator random{quint32(m_outputFrames)};
        for (char &b : body)
            b = char(random.bounded(256));
        return body;
    }
    }
    return body;
}

bool SimulatedMouse::takeMacroChunk(const QByteArray &frame)
{
    const int length = byteAt(frame, 4);
    const int address = byteAt(frame, 5) | (byteAt(frame, 6) << 8);
    int sum = 0;
    for (int i = 4; i < frame.size(); ++i)
        sum += byteAt(frame, i);

    auto refuse = [&](const char *why) {
        ++m_macroRefused;
        m_macroFailed = true;
        m_macroNextAddress = -1;
        qCWarning(lcSim) << "macro chunk at" << address << "refused:" << why;
        return false;
    };
    if ((sum & 0xFF) != byteAt(frame, 3))
        return refuse("checksum");
    if (length < 1 || length > MACRO_CHUNK_SIZE)
        return refuse("length");
    if (address % MACRO_BANK_SIZE == 0) {
        // A chunk at the start of a bank begins a new write.
        m_macroStaged.clear();
        m_macroFailed = false;
    } else if (address != m_macroNextAddress) {
        return refuse("address out of sequence");
    }
    if (address % MACRO_BANK_SIZE + length > MACRO_BANK_SIZE ||
        address + length > m_macroMemory.size())
        return refuse("does not fit the bank");

    m_macroStaged.append({address, frame.mid(8, length)});
    // Only a full chunk can be followed by another one.
    m_macroNextAddress = length == MACRO_CHUNK_SIZE ? address + length : -1;
    return true;
}

bool SimulatedMouse::closeMacroWrite(const QByteArray &frame)
{
    const bool wellFormed =
        byteAt(frame, 2) == 0xA5 && byteAt(frame, 3) == 0x22 && byteAt(frame, 7) == 5;
    bool ok = wellFormed && !m_macroFailed;
    if (!wellFormed)
        qCWarning(lcSim) << "macro closing command malformed, nothing written";
    else if (m_macroFailed)
        qCWarning(lcSim) << "macro write had refused chunks, nothing written";
    if (ok && !m_macroStaged.isEmpty()) {
        // Only the chunks written change: another process's macros elsewhere stay.
        const auto applyStaged = [this](QByteArray &macros) {
            for (const auto &[address, bytes] : std::as_const(m_macroStaged))
                macros.replace(address, bytes.size(), bytes);
        };
        ok = changeMemory([&](SimulatedMemory &memory) {
            // A macro memory the file does not hold yet is the new mouse's: all zeros.
            if (memory.macros.isEmpty())
                memory.macros = QByteArray(MACRO_BANK_SIZE * MACRO_BANKS, char(0));
            applyStaged(memory.macros);
        });
        if (ok) {
            applyStaged(m_macroMemory);
            ++m_macroCommits;
        } else {
            qCWarning(lcSim) << "macro write not kept in the memory file, refused";
        }
    }
    m_macroStaged.clear();
    m_macroNextAddress = -1;
    m_macroFailed = false;
    return ok;
}

} // namespace zt
