// Builds WAV files byte by byte, so tests can make well-formed ones and break them on purpose.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace burrow::testkit {

using Bytes = std::vector<uint8_t>;

// Low byte first, the order RIFF files use whatever the host's own order is: 0x1234 is stored as
// 34 12.
inline void Put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xff));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
}

// The defaults describe 48 kHz mono 16-bit PCM. The two override fields are wider and signed so
// that -1 can mean "compute it" while 0 can still be forced into the header.
struct Fmt {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 48000;
    uint16_t bits = 16;
    int64_t byteRate = -1;    // -1: the right one
    int64_t blockAlign = -1;  // -1: the right one
};

// `id` needs at least four characters. claimedSize changes only the size field, so a test can lie
// about the length. An odd body gets a pad byte that the size leaves out: 5 bytes say 5 and take 8
// + 6 = 14.
inline Bytes Chunk(const char* id, const Bytes& body, int64_t claimedSize = -1) {
    Bytes b(id, id + 4);
    Put32(b, static_cast<uint32_t>(claimedSize >= 0 ? claimedSize : static_cast<int64_t>(body.size())));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
    return b;
}

inline Bytes FmtChunk(const Fmt& f) {
    const uint16_t align = f.blockAlign >= 0 ? static_cast<uint16_t>(f.blockAlign)
                                             : static_cast<uint16_t>(f.channels * f.bits / 8);
    Bytes body;
    Put16(body, f.tag);
    Put16(body, f.channels);
    Put32(body, f.rate);
    // A forced block align feeds the computed byte rate too: align 3 at 48000 Hz gives 144000, so
    // the two fields still agree.
    Put32(body, f.byteRate >= 0 ? static_cast<uint32_t>(f.byteRate) : f.rate * align);
    Put16(body, align);
    Put16(body, f.bits);
    return Chunk("fmt ", body);
}

// WAVE_FORMAT_EXTENSIBLE around a PCM (1) or float (3) sub-format.
inline Bytes ExtensibleFmtChunk(uint16_t subFormat, uint16_t channels, uint32_t rate, uint16_t bits) {
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    Bytes body;
    Put16(body, 0xFFFE);
    Put16(body, channels);
    Put32(body, rate);
    Put32(body, rate * align);
    Put16(body, align);
    Put16(body, bits);
    // Size of the extension that follows: 2 bytes of valid bits, 4 of speaker mask and 16 of
    // sub-format GUID.
    Put16(body, 22);
    Put16(body, bits);
    Put32(body, channels == 2 ? 3 : 4);
    // The format tag forms the first two bytes of the GUID, and the tail holds the other 14.
    Put16(body, subFormat);
    const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    body.insert(body.end(), tail, tail + 14);
    return Chunk("fmt ", body);
}

inline Bytes Pcm16(const std::vector<int16_t>& s) {
    Bytes b;
    for (int16_t v : s) Put16(b, static_cast<uint16_t>(v));
    return b;
}
inline Bytes Float32(const std::vector<float>& s) {
    Bytes b;
    for (float v : s) {
        uint32_t raw;
        std::memcpy(&raw, &v, 4);
        Put32(b, raw);
    }
    return b;
}

inline Bytes Riff(const std::vector<Bytes>& chunks, const char* form = "WAVE") {
    Bytes body(form, form + 4);
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b = {'R', 'I', 'F', 'F'};
    // The RIFF size counts the form type and the chunks, but not these first eight bytes.
    Put32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

inline Bytes MonoWav16(const std::vector<int16_t>& s, uint32_t rate = 48000) {
    Fmt f;
    f.rate = rate;
    return Riff({FmtChunk(f), Chunk("data", Pcm16(s))});
}

// A mono clip whose sample i is `f(i)`.
template <class F>
AudioClip MonoClip(const char* name, int frames, int rate, F f) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = f(i);
    return AudioClip(name, 1, rate, std::move(s));
}

}  // namespace burrow::testkit
