// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of a shared store, as a process: it changes the configurations and the
// macros of one device through the library's stores, the way the window's panels do, while
// zt460rxctl changes the same store beside it.
//
// profile_writer <store file> <device name> <count>
//   creates the configuration "Window", puts sleep_light 1 .. count into it, one change
//   each, and appends the macros "window 1" .. "window count"; exits 1 when a change was not
//   stored.
#include "buttons/macro_store.h"
#include "state/profile_store.h"
#include "storage/storage.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: profile_writer <store file> <device name> <count>\n");
        return 2;
    }
    zt::Storage storage(args.at(1));
    zt::ProfileStore profiles(&storage);
    zt::MacroStore macros(&storage);
    profiles.initProfiles(args.at(2));
    macros.initMacro(args.at(2));
    const int count = args.at(3).toInt();
    const zt::OperationResult created = profiles.createProfile(QStringLiteral("Window"), 0);
    if (!created.ok())
        return 1;
    for (int n = 1; n <= count; ++n) {
        // Positions name the list as last read or written; the tool appends meanwhile.
        const int position = profiles.locate(profiles.profiles(), created.position);
        zt::DeviceSettings settings = profiles.profiles().at(position).defaultConfig;
        settings.sleep_light = n;
        if (!profiles.updateMouseConfig(position, settings).ok())
            return 1;
        zt::Macro macro;
        macro.name = QStringLiteral("window %1").arg(n);
        macro.type = 0;
        macro.actions = {zt::MacroAction::key(QStringLiteral("KeyB"), true)};
        const zt::StorageUpdate stored = macros.setMacroList([&](const QList<zt::Macro> &onDisk) {
            return std::optional(
                macros.withMacrosAt(onDisk, int(macros.macroList().size()), {macro}));
        });
        if (!stored.kept())
            return 1;
    }
    return 0;
}
