// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fuzz/fuzz_support.h"
#include "storage/storage.h"

#include <map>
#include <memory>

namespace zt::fuzz {

/// One store per name for the whole process, emptied for each input. A store per input would cost
/// more than the input itself (its file watcher takes about 12 ms to close), and the records under
/// test are read by a fresh configuration or macro store each time all the same.
inline Storage &emptiedStorage(const QString &name)
{
    static std::map<QString, std::unique_ptr<Storage>> stores;
    std::unique_ptr<Storage> &storage = stores[name];
    if (!storage)
        storage = std::make_unique<Storage>(scratchFile(name));
    storage->updateItems([](StorageItems &items) {
        const QStringList keys = items.object().keys();
        for (const QString &key : keys)
            items.remove(key);
        return !keys.isEmpty();
    });
    return *storage;
}

} // namespace zt::fuzz
