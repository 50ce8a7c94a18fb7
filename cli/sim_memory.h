#pragma once

#include <QString>

namespace zt {
class SimulatedBackend;
}

namespace zt::cli {

/// Keeps the simulated mouse's memory (settings, button table, firmware version) in a file
/// from one run of the tool to the next, so that a change made in one run shows in the next,
/// as it would on the hardware.
class SimMemory
{
public:
    /// The memory of `backend`'s mice in `filePath`; `versionGiven` keeps a version that the
    /// simulator's options set over the remembered one.
    SimMemory(QString filePath, SimulatedBackend *backend, bool versionGiven);

    /// Loads what an earlier run left; a missing or unreadable file leaves the factory memory.
    void restore();
    /// Writes the memory of every mouse; false with a reason in `error` when it cannot.
    bool save(QString *error) const;

private:
    QString m_filePath;
    SimulatedBackend *m_backend;
    bool m_versionGiven;
};

} // namespace zt::cli
