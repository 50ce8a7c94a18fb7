// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulated_backend.h"

#include "sim/sim_log.h"
#include "sim/simulated_handle.h"
#include "sim/simulated_memory_file.h"

#include <QMetaObject>

namespace zt {

namespace {

// Plays the HID device layer without hardware: makes one or two simulated mice, lists them with
// the foreign devices, opens them by path and announces arrivals and removals. newDeviceObject
// makes a mouse's HidDeviceInfo and attach hands it over; from then on the plugged flag decides
// whether enumerate and open see it. Unplugging and plugging swap that object, while the
// SimulatedMouse and its settings, buttons and macros stay. Signals go through the event loop, so
// a listener hears of a change after the call that made it has returned.
constexpr int USAGE_PAGE_GENERIC_DESKTOP = 0x01;
constexpr int USAGE_MOUSE = 0x02;
constexpr int USAGE_KEYBOARD = 0x06;
constexpr int USAGE_PAGE_VENDOR = 0xFF01;
constexpr int USAGE_VENDOR = 0x10;
constexpr int USAGE_PAGE_CONSUMER = 0x0C;
constexpr int USAGE_CONSUMER_CONTROL = 0x01;
// A keyboard maker that is not the mouse's.
constexpr int FOREIGN_VENDOR_ID = 0x1A2C;
constexpr int FOREIGN_KEYBOARD_ID = 0x0E24;

} // namespace

SimulatedBackend::SimulatedBackend(Mode mode, SimOptions options, QObject *parent)
    : HidBackend(parent), m_mode(mode)
{
    qRegisterMetaType<zt::HidDeviceInfo>();
    // Mode::Both passes this test and the next, giving two separate mice with ids 1 (cable) and 2
    // (receiver). They are attached directly, not through plug, so the first devices are found by
    // enumerate and no deviceArrived is sent for them.
    if (mode != Mode::Receiver) {
        m_cable = new SimulatedMouse(SimulatedMouse::Kind::Cable, options, this);
        m_cable->attach(newDeviceObject(SimulatedMouse::Kind::Cable));
    }
    if (mode != Mode::Cable) {
        m_receiver = new SimulatedMouse(SimulatedMouse::Kind::Receiver, options, this);
        m_receiver->attach(newDeviceObject(SimulatedMouse::Kind::Receiver));
    }
}

SimulatedBackend::~SimulatedBackend() = default;

QList<HidCollection> SimulatedBackend::mouseCollections()
{
    return {
        {USAGE_PAGE_GENERIC_DESKTOP, USAGE_MOUSE},
        {USAGE_PAGE_GENERIC_DESKTOP, USAGE_KEYBOARD},
        {USAGE_PAGE_VENDOR, USAGE_VENDOR},
        {UPDATE_USAGE_PAGE, UPDATE_USAGE},
    };
}

HidDeviceInfo SimulatedBackend::newDeviceObject(SimulatedMouse::Kind kind)
{
    const bool cabled = kind == SimulatedMouse::Kind::Cable;
    HidDeviceInfo info;
    info.id = m_nextId++;
    // The id is part of the path, so a mouse first listed as sim/cable/1 may return as
    // sim/cable/2, and opening the old path then yields NotFound.
    info.path = QByteArray(cabled ? "sim/cable/" : "sim/receiver/") + QByteArray::number(info.id);
    info.vendorId = cabled ? CABLE_VENDOR_ID : RECEIVER_VENDOR_ID;
    info.productId = PRODUCT_ID;
    info.productName =
        cabled ? QStringLiteral("ZT460RX Gaming Mouse") : QStringLiteral("ZT460RX USB DONGLE");
    info.collections = mouseCollections();
    info.simulated = true;
    return info;
}

QList<HidDeviceInfo> SimulatedBackend::enumerate()
{
    QList<HidDeviceInfo> list;
    // The mode may leave either pointer null, hence the check here and in the other loops over the
    // two mice.
    for (SimulatedMouse *mouse : {m_cable, m_receiver})
        if (mouse && mouse->isPlugged())
            list << mouse->info();
    list << m_foreign;
    return list;
}

QCoro::Task<HidOpenResult> SimulatedBackend::open(HidDeviceInfo info)
{
    HidOpenResult result;
    for (SimulatedMouse *mouse : {m_cable, m_receiver}) {
        // An unplugged mouse still holds its last info, so the plugged flag has to be tested as
        // well as the path. A skipped mouse ends in NotFound below.
        if (!mouse || !mouse->isPlugged() || mouse->info().path != info.path)
            continue;
        if (const HidOpenError error = m_openErrors.value(mouse, HidOpenError::None);
            error != HidOpenError::None) {
            result.error = error;
            result.message =
                error == HidOpenError::PermissionDenied
                    ? QStringLiteral("permission denied: %1").arg(QString::fromUtf8(info.path))
                    : QStringLiteral("cannot open %1").arg(QString::fromUtf8(info.path));
            co_return result;
        }
        // The handle gets the backend's own info, not the caller's: from the argument just the
        // path is used.
        result.handle = std::make_unique<SimulatedHandle>(mouse->info(), mouse);
        co_return result;
    }
    for (const auto &device : std::as_const(m_foreign)) {
        if (device.path == info.path) {
            result.handle = std::make_unique<SimulatedHandle>(device, nullptr);
            co_return result;
        }
    }
    result.error = HidOpenError::NotFound;
    result.message = QStringLiteral("device not found: %1").arg(QString::fromUtf8(info.path));
    co_return result;
}

void SimulatedBackend::shareMemory(std::shared_ptr<SimulatedMemoryFile> file, bool versionForTheRun)
{
    m_memoryFile = file;
    // Each mouse reads the file during this call, so its memory may change at once.
    for (SimulatedMouse *mouse : {m_cable, m_receiver})
        if (mouse)
            mouse->shareMemory(file, versionForTheRun);
}

void SimulatedBackend::emitQueued(bool arrived, const HidDeviceInfo &info)
{
    // The info is captured by copy, because the mouse may hold a newer device object by the time
    // the event runs. Events run in the order posted, so an unplug followed by a plug is seen as
    // removed, then arrived. With the backend as context, an event still waiting when it is
    // destroyed is dropped.
    QMetaObject::invokeMethod(
        this,
        [this, arrived, info] {
            if (arrived)
                emit deviceArrived(info);
            else
                emit deviceRemoved(info);
        },
        Qt::QueuedConnection);
}

void SimulatedBackend::unplug(SimulatedMouse *mouse)
{
    if (!mouse || !mouse->isPlugged())
        return;
    qCDebug(lcSim) << "unplugged" << mouse->info().path;
    // detach queues deviceObjectGone first, so open handles report lost before deviceRemoved goes
    // out. It leaves the info in place, which the next line still needs.
    mouse->detach();
    emitQueued(false, mouse->info());
}

void SimulatedBackend::plug(SimulatedMouse *mouse)
{
    // The last condition turns away a mouse that belongs to another backend.
    if (!mouse || mouse->isPlugged() || (mouse != m_cable && mouse != m_receiver))
        return;
    mouse->attach(newDeviceObject(mouse->kind()));
    qCDebug(lcSim) << "plugged in" << mouse->info().path;
    emitQueued(true, mouse->info());
}

HidDeviceInfo SimulatedBackend::addForeignDevice(HidDeviceInfo info)
{
    // An id of 0 counts as none. With the counter at 3, a device without id and path becomes id 3
    // at sim/foreign/3.
    if (info.id == 0)
        info.id = m_nextId++;
    if (info.path.isEmpty())
        info.path = "sim/foreign/" + QByteArray::number(info.id);
    info.simulated = true;
    m_foreign << info;
    emitQueued(true, info);
    return info;
}

void SimulatedBackend::removeForeignDevice(quint64 id)
{
    for (qsizetype i = 0; i < m_foreign.size(); ++i) {
        if (m_foreign.at(i).id == id) {
            const HidDeviceInfo info = m_foreign.takeAt(i);
            emitQueued(false, info);
            return;
        }
    }
}

HidDeviceInfo SimulatedBackend::plugKeyboard()
{
    HidDeviceInfo keyboard;
    keyboard.vendorId = FOREIGN_VENDOR_ID;
    keyboard.productId = FOREIGN_KEYBOARD_ID;
    keyboard.productName = QStringLiteral("USB Keyboard");
    keyboard.collections = {{USAGE_PAGE_GENERIC_DESKTOP, USAGE_KEYBOARD},
                            {USAGE_PAGE_CONSUMER, USAGE_CONSUMER_CONTROL}};
    return addForeignDevice(keyboard);
}

void SimulatedBackend::setOpenError(SimulatedMouse *mouse, HidOpenError error)
{
    // open takes a missing entry as None, so removing it makes the mouse open normally again.
    if (error == HidOpenError::None)
        m_openErrors.remove(mouse);
    else
        m_openErrors.insert(mouse, error);
}

} // namespace zt
