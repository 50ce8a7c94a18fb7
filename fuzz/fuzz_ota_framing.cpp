// SPDX-License-Identifier: GPL-3.0-or-later
// The update channel's framing: the input is taken both as an answer report body (length
// byte, payload) and as a payload to send. Property: an answer yields at most the bytes its
// report holds, exactly its length byte's worth; a payload goes out in 64-byte reports of
// report ID 171 whose pieces join up to the payload again.
#include "firmware/ota_hid_manager.h"
#include "fuzz/fuzz_support.h"

using namespace zt;

namespace {

void checkAnswer(const QByteArray &body)
{
    const auto payload = OtaHidManager::unframe(body);
    if (!payload) {
        fuzz::check(body.isEmpty() || quint8(body[0]) > body.size() - 1,
                    "an answer that fits its report was refused");
        return;
    }
    fuzz::check(payload->size() == quint8(body[0]), "an answer is not as long as it says");
    fuzz::check(*payload == body.mid(1, payload->size()), "an answer is not the report's bytes");
}

void checkPayload(const QByteArray &payload)
{
    const QList<QByteArray> frames = OtaHidManager::frames(payload);
    QByteArray joined;
    for (const QByteArray &frame : frames) {
        fuzz::check(frame.size() == OtaHidManager::PACKET_SIZE + 1, "a report is not 64 bytes");
        fuzz::check(quint8(frame[0]) == OtaHidManager::REPORT_ID &&
                        quint8(frame[1]) == OtaHidManager::REPORT_ID,
                    "a report does not start with 171, 171");
        const int length = quint8(frame[2]);
        fuzz::check(length >= 1 && length <= OtaHidManager::MAX_PIECE, "a piece has no length");
        fuzz::check(frame.mid(3 + length).count('\0') == frame.size() - 3 - length,
                    "a report is not padded with zeros");
        joined += frame.mid(3, length);
    }
    fuzz::check(joined == payload, "the pieces do not join up to the payload");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    checkAnswer(input);
    checkPayload(input);
    return 0;
}
