// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/session_fixture.h"

#include <qcoro/qcorotask.h>

namespace zt::test {

// Brings up a whole session over the simulated mouse and blocks until connectMouse finishes, then
// notes how many commands the mouse has received, so that later queries leave out the connection's
// own.
SessionFixture::SessionFixture(SimulatedBackend::Mode mode, SimOptions options,
                               const QString &productName)
    : backend(mode, std::move(options)), link(&backend, ReadTimeout),
      storage(m_dir.filePath(QStringLiteral("storage.json"))), language(&storage, &assets),
      store(&link, &storage, &language, AssetStore(), VersionTimeout)
{
    m_connected = QCoro::waitFor(store.connectMouse({}, productName));
    if (mouse())
        m_commandsAtConnection = mouse()->receivedCommands().size();
}

SimulatedMouse *SessionFixture::mouse() const
{
    return backend.cable() ? backend.cable() : backend.receiver();
}

// With 5 commands counted at connection and 7 now, mid(5) gives the last 2.
QList<int> SessionFixture::commandsSinceConnection() const
{
    return mouse() ? mouse()->receivedCommands().mid(m_commandsAtConnection) : QList<int>{};
}

} // namespace zt::test
