// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration import: the input is the text of a configuration file. Property: a file
// that is imported exports a file that imports again, into a fresh list, as the same
// configuration under the same name, whose export is the same text; the stored list reads
// back as the list shown.
#include "fuzz/fuzz_support.h"
#include "fuzz/shared_storage.h"
#include "state/profile_store.h"
#include "storage/storage.h"

using namespace zt;

namespace {

const QString DEVICE = QStringLiteral("ZT460RX Gaming Mouse");

void checkStored(const Storage &storage, const ProfileStore &store)
{
    const auto text = storage.getItem(store.storageKey());
    fuzz::check(text.has_value(), "an imported configuration was not stored");
    const auto list = profileListFromText(text->toUtf8());
    fuzz::check(list && *list == store.profiles(), "the stored list reads back different");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    {
        Storage &storage = fuzz::emptiedStorage(QStringLiteral("import1.json"));
        ProfileStore store(&storage);
        store.initProfiles(DEVICE);
        QString name;
        const auto result = store.importProfile(fuzz::bytes(data, size), &name);
        if (result != ProfileStore::ImportResult::Imported)
            return 0;
        const int position = int(store.profiles().size()) - 1;
        const Profile imported = store.profiles().at(position);
        fuzz::check(imported.name == name && !imported.active,
                    "the imported configuration is not the one named, inactive");
        checkStored(storage, store);
        const QByteArray exported = store.exportProfile(position, DEVICE);

        Storage &otherStorage = fuzz::emptiedStorage(QStringLiteral("import2.json"));
        ProfileStore other(&otherStorage);
        other.initProfiles(DEVICE);
        QString otherName, reason;
        const auto again = other.importProfile(exported, &otherName, &reason);
        if (again != ProfileStore::ImportResult::Imported)
            fuzz::fail(QStringLiteral("an exported configuration is refused: %1\n%2")
                           .arg(reason, QString::fromUtf8(exported)));
        fuzz::check(otherName == name, "the re-imported configuration got another name");
        // Each store gives its copy an identity of its own; the rest is the same.
        Profile reimported = other.profiles().last();
        fuzz::check(!reimported.id.isEmpty() && reimported.id != imported.id,
                    "the re-imported configuration has no identity of its own");
        reimported.id = imported.id;
        fuzz::check(reimported == imported,
                    "the re-imported configuration is not the exported one");
        fuzz::check(other.exportProfile(int(other.profiles().size()) - 1, DEVICE) == exported,
                    "the re-imported configuration exports another text");
        checkStored(otherStorage, other);
    }
    fuzz::settleEventLoop();
    return 0;
}
