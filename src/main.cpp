// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/hidapi_backend.h"
#include "src/main_window.h"
#include "src/native_services.h"
#include "src/shell.h"
#include "storage/storage.h"
#include "ui/pages.h"

int main(int argc, char **argv)
{
    return zt::runShell(argc, argv, [](zt::Shell &shell) {
        // The computer's HID devices and the per-user storage live as long as the process;
        // each page load makes its own device link over them, and each page its own store.
        auto *backend = new zt::HidapiBackend(&shell);
        auto *storage = new zt::Storage({}, &shell);
        shell.services()->setStorage(storage);
        zt::installPages(shell.window()->pageHost(), backend, storage, shell.services(),
                         zt::programPanels());
        shell.followDevices(backend, storage);
    });
}
