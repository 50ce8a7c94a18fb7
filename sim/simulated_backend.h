// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/hid_backend.h"
#include "sim/sim_options.h"
#include "sim/simulated_mouse.h"

#include <QList>
#include <memory>

namespace zt {

class SimulatedMemoryFile;

/// The simulated mouse behind the HidBackend interface: a cable, a receiver or both, each a
/// SimulatedMouse with the collections of the real device, plus any foreign devices a test
/// adds. Arrivals and removals are signalled as queued events, as a device monitor would.
class SimulatedBackend : public HidBackend
{
    Q_OBJECT
public:
    enum class Mode
    {
        Cable,
        Receiver,
        Both
    };

    static constexpr int CABLE_VENDOR_ID = 0xA8A4;
    static constexpr int RECEIVER_VENDOR_ID = 0xA8A5;
    static constexpr int PRODUCT_ID = 0x2255;
    static constexpr int UPDATE_USAGE_PAGE = 0xFFAB;
    static constexpr int UPDATE_USAGE = 0x01;

    SimulatedBackend(Mode mode = Mode::Cable, SimOptions options = {}, QObject *parent = nullptr);
    ~SimulatedBackend() override;

    /// Every plugged-in mouse device object, then the foreign devices.
    QList<HidDeviceInfo> enumerate() override;
    /// Opens a plugged-in device object by path; NotFound once it is gone.
    QCoro::Task<HidOpenResult> open(HidDeviceInfo info) override;

    Mode mode() const { return m_mode; }
    /// The mouse on the cable, or nullptr.
    SimulatedMouse *cable() const { return m_cable; }
    /// The mouse behind the receiver, or nullptr.
    SimulatedMouse *receiver() const { return m_receiver; }

    /// Keeps the mice's memory in `file` from now on, shared with every process that simulates
    /// the mouse over the same file, as one mouse. The options' `blank-settings`, and their
    /// version when `versionForTheRun` (given for this run), hold for these mice only, until
    /// they write that region themselves.
    void shareMemory(std::shared_ptr<SimulatedMemoryFile> file, bool versionForTheRun = false);
    /// The memory file, or nullptr while the memory lives in this process only.
    SimulatedMemoryFile *memoryFile() const { return m_memoryFile.get(); }

    /// Takes the mouse's device object away: open handles are lost, later writes fail.
    void unplug(SimulatedMouse *mouse);
    /// Plugs the mouse in again as a new device object (a new HidDeviceInfo::id and path).
    void plug(SimulatedMouse *mouse);
    /// Adds any other HID device (listed, opens to a handle that never answers); gives it an id
    /// and a path when it has none, and yields it as listed.
    HidDeviceInfo addForeignDevice(HidDeviceInfo info);
    /// Removes a foreign device by id.
    void removeForeignDevice(quint64 id);
    /// Plugs in a keyboard of another vendor, a device that is not the mouse (unplugged again
    /// with removeForeignDevice); yields it as listed.
    HidDeviceInfo plugKeyboard();
    /// Makes the next opens of `mouse` fail with `error` (None makes them work again).
    void setOpenError(SimulatedMouse *mouse, HidOpenError error);

    /// The collections the mouse shows: mouse, keyboard, vendor and update collection.
    static QList<HidCollection> mouseCollections();

private:
    HidDeviceInfo newDeviceObject(SimulatedMouse::Kind kind);
    void emitQueued(bool arrived, const HidDeviceInfo &info);

    Mode m_mode;
    SimulatedMouse *m_cable = nullptr;
    SimulatedMouse *m_receiver = nullptr;
    QList<HidDeviceInfo> m_foreign;
    QHash<SimulatedMouse *, HidOpenError> m_openErrors;
    quint64 m_nextId = 1;
    std::shared_ptr<SimulatedMemoryFile> m_memoryFile;
};

} // namespace zt
