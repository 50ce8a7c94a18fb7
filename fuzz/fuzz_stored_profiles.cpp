// SPDX-License-Identifier: GPL-3.0-or-later
// The stored configuration list: the input is the text under "tvn_mouse_profiles_" + the
// device name. Property: a text that reads is the list the store shows (after the on-board
// configuration's earlier names are brought up to date), that list stores a text that reads
// back equal and loads equal into a fresh store; a text that does not read is kept aside
// under the key + ".corrupt", unchanged.
#include "fuzz/fuzz_support.h"
#include "fuzz/shared_storage.h"
#include "state/profile_store.h"
#include "storage/storage.h"

using namespace zt;

namespace {

const QString DEVICE = QStringLiteral("ZT460RX Gaming Mouse");

QList<Profile> load(const QString &text, std::optional<QString> *corrupt = nullptr)
{
    Storage &storage = fuzz::emptiedStorage(QStringLiteral("profiles.json"));
    const QString key = ProfileStore::storageKeyPrefix() + DEVICE;
    storage.setItem(key, text);
    ProfileStore store(&storage);
    store.initProfiles(DEVICE);
    if (corrupt)
        *corrupt = storage.getItem(key + QStringLiteral(".corrupt"));
    return store.profiles();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QByteArray bytes = fuzz::bytes(data, size);
    const QString text = QString::fromUtf8(bytes);
    std::optional<QString> kept;
    const QList<Profile> shown = load(text, &kept);
    fuzz::check(!shown.isEmpty(), "the store shows no configuration at all");
    if (!profileListFromText(text.toUtf8()) && kept)
        fuzz::check(*kept == text, "an unreadable list was not kept as it was");

    QString why;
    fuzz::check(profileListReadsBack(shown, &why), "the list shown does not read back");
    const QByteArray stored = profileListToText(shown);
    const auto reread = profileListFromText(stored);
    fuzz::check(reread && *reread == shown, "the stored text of the list reads back different");
    const QList<Profile> again = load(QString::fromUtf8(stored));
    fuzz::check(again == shown, "the stored list loads different into a fresh store");
    fuzz::settleEventLoop();
    return 0;
}
