/*
 * Turns the bytes of a whole WAV file into interleaved float samples. ParseWav checks the RIFF
 * header, then walks the chunks once, remembering the checked format and where the data lies, and
 * converts only after the walk is over. Every refusal goes through one lambda that throws, so the
 * code after a check can rely on what it established. Numbers are assembled byte by byte from
 * little-endian order, so neither the host's byte order nor the alignment of the buffer matters.
 */
#include "engine/audio/Wav.h"

#include <cmath>
#include <cstring>

#include "engine/core/AssetError.h"

namespace burrow {

namespace {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;
// The tail every standard WAVE_FORMAT_EXTENSIBLE sub-format GUID shares after its 2-byte tag.
constexpr uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Low byte first: 0x44 0xAC gives 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before shifting, since a top byte of 0x80 or more shifted by 24
// would not fit a signed int.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// A four-character code as text, with unprintable bytes shown as '?'.
std::string Tag(const uint8_t* p) {
    std::string s(4, '?');
    for (int i = 0; i < 4; ++i)
        if (p[i] >= 0x20 && p[i] < 0x7f) s[i] = static_cast<char>(p[i]);
    return "\"" + s + "\"";
}

// The text starts with a space so that it can follow the tag number directly, as in "format tag 2
// (Microsoft ADPCM)"; a tag not listed adds nothing.
std::string FormatName(uint16_t tag) {
    switch (tag) {
        case 2: return " (Microsoft ADPCM)";
        case 6: return " (A-law)";
        case 7: return " (mu-law)";
        case 0x11: return " (IMA ADPCM)";
        case 0x55: return " (MP3)";
        default: return "";
    }
}

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

}  // namespace

WavData ParseWav(const uint8_t* bytes, size_t size, const std::string& file) {
    auto fail = [&file](const std::string& problem) -> void { throw AssetError(file, "", problem); };
    // 12 bytes hold the RIFF code, its size and the form type, which the next lines read
    // unchecked.
    if (size < 12) fail("too short to be a WAV file (" + std::to_string(size) + " bytes)");
    if (std::memcmp(bytes, "RIFF", 4) != 0) fail("not a RIFF file (starts with " + Tag(bytes) + ")");
    if (std::memcmp(bytes + 8, "WAVE", 4) != 0) fail("RIFF form " + Tag(bytes + 8) + " is not WAVE");
    // Held in 64 bits so that adding 8 cannot wrap for a size near the 32-bit limit.
    const uint64_t riffSize = U32(bytes + 4);
    // The size counts what follows its own field, including the 4 bytes of "WAVE".
    if (riffSize < 4) fail("RIFF size " + std::to_string(riffSize) + " is too small");
    if (riffSize + 8 > size)
        fail("truncated: the RIFF header promises " + std::to_string(riffSize + 8) + " bytes, the file has " +
             std::to_string(size));
    // The walk stops where the RIFF form does; bytes after it are ignored.
    const size_t end = static_cast<size_t>(riffSize + 8);

    Format fmt;
    bool haveFmt = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    for (size_t pos = 12; pos < end;) {
        if (end - pos < 8) fail("truncated chunk header at byte " + std::to_string(pos));
        const uint8_t* id = bytes + pos;
        const size_t chunkSize = U32(bytes + pos + 4);
        const size_t body = pos + 8;
        // Compared with the bytes left, not by adding the size to `body`, so a huge size cannot
        // overflow the test.
        if (chunkSize > end - body)
            fail("chunk " + Tag(id) + " at byte " + std::to_string(pos) + " says " + std::to_string(chunkSize) +
                 " bytes but only " + std::to_string(end - body) + " follow (truncated?)");
        const uint8_t* c = bytes + body;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (haveFmt) fail("more than one fmt chunk");
            if (chunkSize < 16) fail("fmt chunk is " + std::to_string(chunkSize) + " bytes, needs at least 16");
            fmt.tag = U16(c);
            fmt.channels = U16(c + 2);
            fmt.rate = U32(c + 4);
            const uint32_t byteRate = U32(c + 8);
            fmt.blockAlign = U16(c + 12);
            fmt.bits = U16(c + 14);
            if (fmt.tag == kExtensible) {
                // The sub-format GUID starts at offset 24: 2 bytes of tag and 14 of tail end at
                // 40.
                if (chunkSize < 40)
                    fail("extensible fmt chunk is " + std::to_string(chunkSize) + " bytes, needs 40");
                if (std::memcmp(c + 26, kGuidTail, sizeof kGuidTail) != 0) fail("unknown extensible sub-format");
                // From here on an extensible file is treated exactly like a plain one with the
                // same tag.
                fmt.tag = U16(c + 24);
            }
            if (fmt.tag == kPcm) {
                if (fmt.bits != 16)
                    fail("PCM with " + std::to_string(fmt.bits) + " bits per sample; only 16-bit PCM is supported");
            } else if (fmt.tag == kFloat) {
                if (fmt.bits != 32)
                    fail("IEEE float with " + std::to_string(fmt.bits) +
                         " bits per sample; only 32-bit float is supported");
            } else {
                fail("unsupported format tag " + std::to_string(fmt.tag) + FormatName(fmt.tag) +
                     "; only 16-bit PCM and 32-bit IEEE float are supported");
            }
            if (fmt.channels != 1 && fmt.channels != 2)
                fail(std::to_string(fmt.channels) + " channels; only mono and stereo are supported");
            if (fmt.rate == 0 || fmt.rate > 384000)
                fail("sample rate " + std::to_string(fmt.rate) + " Hz is out of range");
            // 16-bit stereo needs 2 * 16 / 8 = 4. This also guarantees a non-zero divisor for the
            // whole-frame check after the walk.
            if (fmt.blockAlign != fmt.channels * fmt.bits / 8)
                fail("block align " + std::to_string(fmt.blockAlign) + " does not match " +
                     std::to_string(fmt.channels) + " channels of " + std::to_string(fmt.bits) + " bits");
            // The product fits 32 bits: the rate is at most 384000 and the block align at most 8.
            if (byteRate != fmt.rate * fmt.blockAlign)
                fail("byte rate " + std::to_string(byteRate) + " does not match the sample rate times the block align (" +
                     std::to_string(fmt.rate * fmt.blockAlign) + ")");
            haveFmt = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFmt) fail("the data chunk comes before the fmt chunk");
            if (data) fail("more than one data chunk");
            data = c;
            dataSize = chunkSize;
        }
        // A 5-byte chunk whose body starts at 20 puts the next header at 26. If the last chunk is
        // odd and its padding is absent, `pos` ends one past `end`, which still finishes the loop.
        pos = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    if (!haveFmt) fail("no fmt chunk");
    if (!data) fail("no data chunk");
    if (dataSize == 0) fail("the data chunk is empty");
    if (dataSize % fmt.blockAlign != 0)
        fail("data chunk of " + std::to_string(dataSize) + " bytes is not a whole number of " +
             std::to_string(fmt.blockAlign) + "-byte frames");

    WavData out;
    out.channels = fmt.channels;
    out.frequency = static_cast<int>(fmt.rate);
    // Counts single samples, not frames: 400 bytes of 16-bit stereo are 200 samples in 100 frames.
    const size_t count = dataSize / (fmt.bits / 8);
    out.samples.resize(count);
    if (fmt.tag == kPcm) {
        // The cast to int16_t restores the sign: 0x8000 becomes -1, while 0x7FFF stays just below
        // 1.
        for (size_t i = 0; i < count; ++i)
            out.samples[i] = static_cast<float>(static_cast<int16_t>(U16(data + 2 * i))) / 32768.0f;
    } else {
        for (size_t i = 0; i < count; ++i) {
            const uint32_t raw = U32(data + 4 * i);
            float v;
            std::memcpy(&v, &raw, sizeof v);
            // A NaN would pass through the mixer's sums and its clamp. Finite values beyond 1 are
            // kept as they are.
            if (!std::isfinite(v)) fail("sample " + std::to_string(i) + " is not a finite number");
            out.samples[i] = v;
        }
    }
    return out;
}

}  // namespace burrow
