// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulated_backend.h"
#include "sim/simulated_memory_file.h"
#include "sim/simulated_updater.h"
#include "src/main_window.h"
#include "src/native_services.h"
#include "src/shell.h"
#include "storage/app_identity.h"
#include "storage/storage.h"
#include "ui/pages.h"

#include <memory>

// The program over the simulated mouse, on its cable and through its receiver at once (as the
// home page's screenshots show it), for trying it without the hardware. It keeps its own store
// and instance lock, apart from the program's; zt460rxctl --simulate shares that store, and the
// mouse's memory beside it, so that both act on one mouse.
int main(int argc, char **argv)
{
    return zt::runShell(
        argc, argv,
        [](zt::Shell &shell) {
            auto *backend = new zt::SimulatedBackend(zt::SimulatedBackend::Mode::Both, {}, &shell);
            zt::SimulatedUpdater::attachTo(backend);
            auto *storage = new zt::Storage({}, &shell);
            backend->shareMemory(std::make_shared<zt::SimulatedMemoryFile>(
                zt::SimulatedMemoryFile::besideStore(storage->filePath())));
            shell.services()->setStorage(storage);
            zt::installPages(shell.window()->pageHost(), backend, storage, shell.services(),
                             zt::programPanels());
            shell.followDevices(backend, storage);
        },
        zt::AppIdentity::demo());
}
