// SPDX-License-Identifier: GPL-3.0-or-later
// The stored macro list: the input is the text under "macro_" + the product name. Property: a
// text that reads is the list the store shows; that list stores a text that loads equal into
// a fresh store; an unreadable text is kept aside unchanged; and the list, when the mouse's
// macro memory can hold it, encodes to an area within one bank carried by whole chunks.
#include "buttons/macro_encoder.h"
#include "buttons/macro_store.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/shared_storage.h"
#include "protocol/macro_frames.h"
#include "storage/storage.h"
#include "storage/stored_json.h"

using namespace zt;

namespace {

const QString PRODUCT = QStringLiteral("ZT460RX Gaming Mouse");

QList<Macro> load(const QString &text, std::optional<QString> *corrupt)
{
    Storage &storage = fuzz::emptiedStorage(QStringLiteral("macros.json"));
    storage.setItem(MacroStore::storageKeyPrefix() + PRODUCT, text);
    MacroStore store(&storage);
    store.initMacro(PRODUCT);
    if (corrupt)
        *corrupt = storage.getItem(store.storageKey() + QStringLiteral(".corrupt"));
    return store.macroList();
}

// Actions stored without an id get a fresh random one each time they are read.
QList<Macro> withoutIds(QList<Macro> list)
{
    for (Macro &macro : list)
        for (MacroAction &action : macro.actions)
            action.id.clear();
    return list;
}

void checkEncoding(const QList<Macro> &list)
{
    const MacroEncoder encoder;
    QString error;
    const auto area = encoder.buildArea(list, &error);
    if (!area) {
        fuzz::check(!error.isEmpty(), "a macro list was refused without a reason");
        return;
    }
    fuzz::check(area->size() <= MacroEncoder::BankSize, "the macro area exceeds one bank");
    const int chunks = mouse_protocol::macroChunkCount(area->size());
    fuzz::check(qsizetype(chunks) * wire::MACRO_CHUNK_SIZE >= area->size(),
                "the chunks do not carry the whole area");
    for (int i = 0; i < chunks; ++i)
        fuzz::check(mouse_protocol::macroChunkFrame(*area, i).size() == wire::FRAME_SIZE,
                    "a macro chunk frame is not 64 bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    std::optional<QString> corrupt;
    const QList<Macro> shown = load(text, &corrupt);
    const auto parsed = StoredJson::parse(
        text, [](const QJsonValue &v) { return macroListFromJson(v).has_value(); });
    switch (parsed.state) {
    case StoredJson::Parsed::State::Value:
        fuzz::check(withoutIds(shown) == withoutIds(*macroListFromJson(parsed.value)),
                    "the store shows another list than the stored text");
        break;
    case StoredJson::Parsed::State::Unreadable:
        fuzz::check(shown.isEmpty(), "an unreadable text gave macros");
        fuzz::check(corrupt == text, "an unreadable text was not kept aside unchanged");
        break;
    case StoredJson::Parsed::State::Nothing:
        fuzz::check(shown.isEmpty(), "a text that holds nothing gave macros");
        break;
    }
    const QString stored = StoredJson::text(macroListToJson(shown));
    const QList<Macro> again = load(stored, nullptr);
    fuzz::check(again == shown, "the stored list loads different into a fresh store");
    checkEncoding(shown);
    fuzz::settleEventLoop();
    return 0;
}
