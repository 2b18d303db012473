/*
 * Checks the reading of WAV files at two levels. The Wav tests hand bytes built in memory to
 * ParseWav and compare the decoded floats, or the text of the AssetError it throws. The ClipFiles
 * tests write files below a temporary asset root and go through AudioClip::Load, which adds the
 * path lookup and the cache. Asset root and cache are shared by the whole process, so the fixture
 * sets them up before each test and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AudioTestKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Wav.h"
#include "engine/core/AssetError.h"
#include "engine/core/Assets.h"

using namespace burrow;
using namespace burrow::testkit;

namespace {

// Nothing is read from disk: `file` is just the name that a thrown AssetError carries.
WavData Parse(const Bytes& b, const std::string& file = "audio/Test.wav") { return ParseWav(b.data(), b.size(), file); }

}  // namespace

TEST(Wav, Reads16BitMono) {
    const WavData w = Parse(MonoWav16({-32768, 0, 16384, 32767, -8192}, 22050));
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.frequency, 22050);
    EXPECT_EQ(w.frames(), 5);
    // Samples are divided by 32768, so -32768 becomes exactly -1 while 32767 stays just below 1.
    // Dividing by a power of two is exact here, so the floats can be compared for equality.
    EXPECT_EQ(w.samples, (std::vector<float>{-1.0f, 0.0f, 0.5f, 32767.0f / 32768.0f, -0.25f}));
}

TEST(Wav, ReadsFloatStereoPastOtherChunksAndPadding) {
    const std::vector<float> s = {0.5f, -0.5f, 0.25f, -1.0f, 1.0f, 0.0f};
    Fmt f;
    f.tag = 3;
    f.channels = 2;
    f.rate = 44100;
    f.bits = 32;
    // An odd-sized LIST chunk (padded to even) between fmt and data, as editors write them.
    const Bytes w = Riff({FmtChunk(f), Chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'x'}), Chunk("data", Float32(s))});
    // LIST takes 14 bytes: 8 of header, 5 of body and 1 of padding that its size does not count. A
    // reader that forgot the padding would look for the data chunk one byte early.
    const WavData d = Parse(w);
    EXPECT_EQ(d.channels, 2);
    EXPECT_EQ(d.frequency, 44100);
    EXPECT_EQ(d.frames(), 3);
    EXPECT_EQ(d.samples, s);

    // The outer tag is 0xFFFE here; the 3 that means float sits in the sub-format.
    const WavData e = Parse(Riff({ExtensibleFmtChunk(3, 2, 48000, 32), Chunk("data", Float32(s))}));
    EXPECT_EQ(e.samples, s) << "the extensible header of the same format reads the same";
}

TEST(Wav, MalformedFilesAreRefusedNamingTheFileAndTheFault) {
    const Bytes good = MonoWav16({1, 2, 3, 4});
    // Copies the text over a valid file without its terminating zero, so the length stays the
    // same. Offset 0 is the RIFF magic and offset 8 the form type.
    auto with = [&](size_t at, const char* text) {
        Bytes b = good;
        std::memcpy(b.data() + at, text, std::strlen(text));
        return b;
    };
    // The computed block align is 1 * 4 / 8 = 0, yet the expected message is about the tag, so the
    // tag has to be judged first.
    Fmt adpcm;
    adpcm.tag = 2;
    adpcm.bits = 4;
    Fmt pcm24;
    pcm24.bits = 24;
    Fmt surround;
    surround.channels = 6;
    Fmt badRate;
    badRate.byteRate = 1234;
    Fmt badAlign;
    // The byte rate follows the forced 3, which leaves the block align as the only field to blame.
    // The six data bytes used with it are whole frames at 2 bytes as well as at 3.
    badAlign.blockAlign = 3;
    Fmt float64;
    float64.tag = 3;
    float64.bits = 64;
    Fmt floats;
    floats.tag = 3;
    floats.bits = 32;
    Bytes truncated = good;
    truncated.resize(truncated.size() - 3);  // data chunk cut short, RIFF size left as it was
    // Four bytes of data claim to be 40. Riff counts the real bytes, so the outer size is right
    // and only the chunk's own claim fails. Its header starts at 12 + 24 = 36, the offset in the
    // expected message.
    Bytes truncatedData = Riff({FmtChunk({}), Chunk("data", Pcm16({1, 2}), 40)});
    struct BadCase {
        const char* name;
        Bytes bytes;
        const char* says;
    };
    // The zero-filled bodies are whole frames of the format being refused, such as 6 bytes for
    // 24-bit mono and 12 for six 16-bit channels, so their length is no reason to fail. "half a
    // frame" breaks just that, with 3 bytes. Samples in messages count from 0.
    const BadCase cases[] = {
        {"empty", {}, "too short"},
        {"wrong magic", with(0, "RIFX"), "not a RIFF file (starts with \"RIFX\")"},
        {"not WAVE", with(8, "AVI "), "\"AVI \" is not WAVE"},
        {"file shorter than its header says", truncated, "truncated"},
        {"data chunk longer than the file", truncatedData, "\"data\" at byte 36 says 40 bytes"},
        {"ADPCM", Riff({FmtChunk(adpcm), Chunk("data", Pcm16({1, 2}))}), "unsupported format tag 2 (Microsoft ADPCM)"},
        {"24-bit PCM", Riff({FmtChunk(pcm24), Chunk("data", Bytes(6, 0))}), "only 16-bit PCM"},
        {"64-bit float", Riff({FmtChunk(float64), Chunk("data", Bytes(8, 0))}), "only 32-bit float"},
        {"six channels", Riff({FmtChunk(surround), Chunk("data", Bytes(12, 0))}), "only mono and stereo"},
        {"byte rate", Riff({FmtChunk(badRate), Chunk("data", Pcm16({1}))}), "byte rate 1234"},
        {"block align", Riff({FmtChunk(badAlign), Chunk("data", Bytes(6, 0))}), "block align 3"},
        {"no fmt", Riff({Chunk("data", Pcm16({1}))}), "data chunk comes before the fmt chunk"},
        {"no data", Riff({FmtChunk({})}), "no data chunk"},
        {"empty data", Riff({FmtChunk({}), Chunk("data", {})}), "data chunk is empty"},
        {"half a frame", Riff({FmtChunk({}), Chunk("data", Bytes(3, 0))}), "not a whole number of 2-byte frames"},
        {"two fmt", Riff({FmtChunk({}), FmtChunk({}), Chunk("data", Pcm16({1}))}), "more than one fmt chunk"},
        {"short fmt", Riff({Chunk("fmt ", Bytes(12, 0)), Chunk("data", Pcm16({1}))}), "needs at least 16"},
        {"NaN sample", Riff({FmtChunk(floats), Chunk("data", Float32({0.0f, NAN}))}), "sample 1 is not a finite"},
    };
    for (const BadCase& c : cases) {
        try {
            Parse(c.bytes, "audio/Broken.wav");
            // Reached only if parsing did not throw. It records the failure without leaving the
            // test, so the other cases still run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file, "audio/Broken.wav") << c.name;
            EXPECT_NE(e.problem.find(c.says), std::string::npos) << c.name << ": " << e.what();
            // rfind with position 0 can match only at the start, so this demands that what()
            // begins with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("audio/Broken.wav: ", 0), 0u) << e.what();
        }
    }
}

class ClipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be saved before SetRoot replaces it, for TearDown to restore.
        oldRoot_ = Assets::Root();
        root_ = std::filesystem::temp_directory_path() /
                ("burrow_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "sfx");
        Assets::SetRoot(root_.string());
        // A clip cached earlier under the same short name would be returned without looking below
        // the new root.
        AudioClip::ClearCache();
    }
    void TearDown() override {
        AudioClip::ClearCache();
        Assets::SetRoot(oldRoot_);
        std::filesystem::remove_all(root_);
    }
    // Opening a stream creates no directories, so `rel` has to lie in one that exists, such as the
    // sfx made in SetUp. Binary mode keeps sample bytes that look like line ends unchanged.
    void Write(const std::string& rel, const Bytes& b) {
        std::ofstream f(root_ / rel, std::ios::binary);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    std::filesystem::path root_;
    std::string oldRoot_;
};

TEST_F(ClipFiles, LoadFindsTheFileUnderTheAssetRootAndCachesIt) {
    // 24000 samples at 24000 Hz make the length exactly one second.
    Write("sfx/Pop.wav", MonoWav16(std::vector<int16_t>(24000, 100), 24000));
    AudioClip* a = AudioClip::Load("sfx/Pop");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Pop");
    EXPECT_EQ(a->path(), "sfx/Pop");
    EXPECT_EQ(a->samples(), 24000);
    EXPECT_EQ(a->frequency(), 24000);
    EXPECT_EQ(a->channels(), 1);
    EXPECT_FLOAT_EQ(a->length(), 1.0f);
    // Comparing pointers, not contents, is what shows that the second call came from the cache.
    EXPECT_EQ(AudioClip::Load("sfx/Pop"), a) << "loaded once";
    EXPECT_EQ(AudioClip::Load((root_ / "sfx/Pop.wav").string())->samples(), 24000) << "absolute names work too";
}

TEST_F(ClipFiles, MissingAndBrokenFilesThrowNamingTheFile) {
    Bytes bad = MonoWav16({1, 2});
    bad[0] = 'X';
    Write("sfx/Bad.wav", bad);
    const std::string badFile = (root_ / "sfx/Bad.wav").string();
    for (const char* path : {"sfx/Missing", "sfx/Bad"}) {
        try {
            AudioClip::Load(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const AssetError& e) {
            // The error names the full path with root and extension, although Load was given only
            // the short name.
            EXPECT_EQ(e.file, (root_ / (std::string(path) + ".wav")).string());
        }
    }
    try {
        AudioClip::Load("sfx/Bad");
    } catch (const AssetError& e) {
        EXPECT_NE(e.problem.find("not a RIFF file"), std::string::npos) << e.what();
    }
}
