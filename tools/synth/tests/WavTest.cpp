/*
 * Pins the WAV encoder's output byte for byte against a hand-written file, and checks that a
 * failed write throws an error naming its path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "synth/Wav.h"

namespace burrow::synth {
namespace {

TEST(EncodeWav, WritesTheCanonicalMonoPcmHeaderAndLittleEndianSamples) {
    // Five samples of two bytes give 10 data bytes. Both ends of the 16-bit range are included, so
    // -32768 must come out as 00 80, low byte first.
    const std::vector<uint8_t> wav = EncodeWav({0, 1, -1, 32767, -32768});
    const std::vector<uint8_t> want = {
        'R',  'I',  'F', 'F', 46,   0,    0,    0,    'W',  'A', 'V', 'E',  // RIFF size = 36 + 10
        'f',  'm',  't', ' ', 16,   0,    0,    0,    1,    0,   1,   0,    // PCM, mono
        0x44, 0xAC, 0,   0,   0x88, 0x58, 0x01, 0,    2,    0,   16,  0,    // 44100 Hz, 88200 B/s, 16-bit
        'd',  'a',  't', 'a', 10,   0,    0,    0,                          //
        0,    0,    1,   0,   0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80};
    EXPECT_EQ(wav, want);
}

TEST(WriteBytes, NamesThePathItCannotWrite) {
    // The parent folder does not exist, so opening the file fails.
    const auto path = std::filesystem::temp_directory_path() / "burrow-synth-no-such-dir" / "x.wav";
    try {
        WriteBytes(path, {1, 2, 3});
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace burrow::synth
