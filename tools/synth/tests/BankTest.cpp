// The written set as the game will find it: which files, their format, levels, edges, lengths, how
// the list variations relate, the loop seam, the manifest, and that every run writes the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "synth/Bank.h"

namespace burrow::synth {
namespace {

namespace fs = std::filesystem;

// A literal, not the synth's kSampleRate, so these tests do not follow a change of rate there.
constexpr int kRate = 44100;

// Exact file stems, spelling and case included. A new sound needs an entry here or in kLists, and
// one in kDurations, or the tests fail.
const std::vector<std::string> kSingles = {
    "claimGems",  "KeyCollected", "SpikeUp",    "SpikeDown", "Jump",     "OpenChest",   "FinalOpenChest",
    "PutingWall", "DestroyWall",  "HoleFall",   "Multiply",  "Win",      "Win2",        "Win3",
    "LevelUp",    "Fail",         "FinalStart", "fireworks", "fitality", "gemsCollect", "Wind"};
const std::vector<std::string> kLists = {"Hit",  "Smash", "BigBossPunch", "Pump",
                                         "Star", "Tramp", "GuysRemoved",  "GuysAdded"};

// Seconds each sound may last (by file name up to the variation suffix).
const std::map<std::string, std::pair<double, double>> kDurations = {
    {"claimGems", {0.2, 0.6}},      {"KeyCollected", {0.3, 0.8}}, {"SpikeUp", {0.2, 0.6}},
    {"SpikeDown", {0.2, 0.6}},      {"Jump", {0.1, 0.4}},         {"OpenChest", {0.6, 1.3}},
    {"FinalOpenChest", {0.8, 1.8}}, {"PutingWall", {0.15, 0.6}},  {"DestroyWall", {0.3, 0.8}},
    {"HoleFall", {0.3, 0.8}},       {"Multiply", {0.15, 0.5}},    {"Win", {1.0, 2.5}},
    {"Win2", {1.0, 2.5}},           {"Win3", {1.0, 2.5}},         {"LevelUp", {0.4, 1.0}},
    {"Fail", {1.0, 2.5}},           {"FinalStart", {0.8, 2.0}},   {"fireworks", {0.8, 2.0}},
    {"fitality", {0.5, 1.5}},       {"gemsCollect", {0.4, 1.0}},  {"Wind", {0.8, 2.0}},
    {"Hit", {0.05, 0.3}},           {"Smash", {0.1, 0.4}},        {"BigBossPunch", {0.25, 0.8}},
    {"Pump", {0.1, 0.4}},           {"Star", {0.15, 0.6}},        {"Tramp", {0.2, 0.6}},
    {"GuysRemoved", {0.08, 0.3}},   {"GuysAdded", {0.08, 0.3}},   {"Dig_loop", {1.0, 2.0}},
};

struct Wav {
    std::vector<uint8_t> bytes;
    std::vector<int16_t> pcm;
};

// Reads n bytes, at most 4, lowest first: 44 ac 00 00 gives 44100. The caller must make sure that
// at + n lies within b.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint32_t(b[at + size_t(i)]) << (8 * i);
    return v;
}

// A file that cannot be opened comes back empty instead of throwing; ParseWav then rejects it as
// too short, and a byte comparison with real content fails.
std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A strict reader: RIFF/WAVE, a PCM mono 16-bit 44.1 kHz "fmt " chunk, then a "data" chunk whose
// size matches the file. Reports the first problem found.
::testing::AssertionResult ParseWav(const fs::path& p, Wav& out) {
    out.bytes = ReadAll(p);
    const auto& b = out.bytes;
    // 12 bytes of RIFF header, 24 of "fmt " chunk and 8 of data header make 44; from here on the
    // fixed offsets below lie inside the buffer.
    if (b.size() < 44) return ::testing::AssertionFailure() << p << ": shorter than a WAV header";
    if (std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return ::testing::AssertionFailure() << p << ": not RIFF/WAVE";
    if (Le(b, 4, 4) != b.size() - 8) return ::testing::AssertionFailure() << p << ": RIFF size is wrong";
    size_t at = 12;
    bool fmt = false;
    while (at + 8 <= b.size()) {
        const std::string id(b.begin() + long(at), b.begin() + long(at) + 4);
        const uint32_t size = Le(b, at + 4, 4);
        const size_t body = at + 8;
        if (body + size > b.size())
            return ::testing::AssertionFailure() << p << ": chunk " << id << " overruns";
        if (id == "fmt ") {
            // The size test comes first so that short-circuiting keeps the field reads inside the
            // chunk. The byte rate must be 88200, two bytes for each frame.
            if (size < 16 || Le(b, body, 2) != 1 || Le(b, body + 2, 2) != 1 || Le(b, body + 4, 4) != kRate ||
                Le(b, body + 8, 4) != kRate * 2 || Le(b, body + 12, 2) != 2 || Le(b, body + 14, 2) != 16)
                return ::testing::AssertionFailure() << p << ": not PCM mono 16-bit 44100 Hz";
            fmt = true;
        } else if (id == "data") {
            if (!fmt) return ::testing::AssertionFailure() << p << ": data before fmt";
            // The data must run to the very end of the file, so a chunk after it is refused too.
            if (size % 2 != 0 || body + size != b.size())
                return ::testing::AssertionFailure() << p << ": data size does not match the file";
            out.pcm.resize(size / 2);
            // Le gives 0 to 65535 and the cast restores the sign: bytes fe ff read as 65534 and
            // become -2.
            for (size_t i = 0; i < out.pcm.size(); ++i) out.pcm[i] = int16_t(Le(b, body + 2 * i, 2));
            return ::testing::AssertionSuccess();
        }
        // RIFF pads odd chunks to an even length, so a 5-byte body moves on by 6.
        at = body + size + (size & 1);
    }
    return ::testing::AssertionFailure() << p << ": no data chunk";
}

// Silence has no logarithm; -999 stands in, passing every "quieter than" check and failing every
// "louder than" one.
double Db(double linear) { return linear > 0 ? 20.0 * std::log10(linear) : -999.0; }

double PeakDb(const std::vector<int16_t>& pcm, size_t from, size_t to) {
    int m = 0;
    // Widened to int before abs, so -32768 yields 32768, exactly 0 dB. The range excludes `to`.
    for (size_t i = from; i < to; ++i) m = std::max(m, std::abs(int(pcm[i])));
    return Db(m / 32768.0);
}

// x must not be empty, or the division is 0/0.
double Rms(const std::vector<float>& x) {
    double s = 0.0;
    for (float v : x) s += double(v) * v;
    return std::sqrt(s / double(x.size()));
}

// Hit_2 becomes Hit and Wind stays Wind. Dig_loop is handled first because its underscore marks no
// variation; cut to "Dig" it would not be found in kDurations.
std::string SoundOf(const std::string& stem) {
    if (stem == "Dig_loop") return stem;
    const size_t us = stem.rfind('_');
    return us == std::string::npos ? stem : stem.substr(0, us);
}

// Renders and writes the bank once for the whole suite; the tests then read the parsed recordings
// from a shared map. Tests that run the tool write into subfolders of the same temporary folder,
// which leaves the top-level files as they were and lets one removal clear everything.
class Bank : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes running side by side out of each other's folders;
        // clearing it first removes leftovers from an earlier process with the same id.
        dir_ = new fs::path(fs::temp_directory_path() / ("burrow-synth-test-" + std::to_string(getpid())));
        fs::remove_all(*dir_);
        WriteBank(*dir_, RenderBank());
        wavs_ = new std::map<std::string, Wav>();
        for (const auto& e : fs::directory_iterator(*dir_)) {
            if (e.path().extension() != ".wav") continue;
            Wav w;
            ASSERT_TRUE(ParseWav(e.path(), w));
            (*wavs_)[e.path().stem().string()] = std::move(w);
        }
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
        delete wavs_;
    }
    static const Wav& Get(const std::string& stem) { return wavs_->at(stem); }
    static std::vector<std::string> Variations(const std::string& sound) {
        std::vector<std::string> v;
        // v.size() is the next index to try, so the search stops at the first gap. With Hit_0,
        // Hit_1 and Hit_3 it returns two names, and the set comparison in the first test then
        // reports Hit_3 as unexpected.
        while (wavs_->count(sound + "_" + std::to_string(v.size())))
            v.push_back(sound + "_" + std::to_string(v.size()));
        return v;
    }

    static fs::path* dir_;
    static std::map<std::string, Wav>* wavs_;
};

fs::path* Bank::dir_ = nullptr;
std::map<std::string, Wav>* Bank::wavs_ = nullptr;

TEST_F(Bank, WritesEveryRecordingTheGameNamesAndNothingElse) {
    std::set<std::string> want = {"Dig_loop"};
    for (const auto& s : kSingles) want.insert(s);
    for (const auto& l : kLists) {
        const auto vars = Variations(l);
        EXPECT_GE(vars.size(), 3u) << l;
        EXPECT_LE(vars.size(), 5u) << l;
        EXPECT_EQ(wavs_->count(l), 0u) << l << " is a list, not a single recording";
        want.insert(vars.begin(), vars.end());
    }
    std::set<std::string> got;
    for (const auto& [stem, w] : *wavs_) got.insert(stem);
    EXPECT_EQ(got, want);
    EXPECT_TRUE(fs::exists(*dir_ / "manifest.json"));
}

TEST_F(Bank, EveryRecordingIsNormalisedCleanEdgedAndCentred) {
    // 2 ms is 88.2 samples, rounded up to 89.
    const size_t edge = size_t(std::ceil(0.002 * kRate));
    for (const auto& [stem, w] : *wavs_) {
        const auto& pcm = w.pcm;
        // Keeps the head and tail windows apart, and the subtraction for the tail from wrapping
        // below zero.
        ASSERT_GT(pcm.size(), 2 * edge) << stem;
        const double peak = PeakDb(pcm, 0, pcm.size());
        EXPECT_GT(peak, -3.0) << stem;
        // Only a sample of -32768 reaches 0 dB; a peak of 32767 still passes.
        EXPECT_LT(peak, 0.0) << stem;
        double sum = 0.0;
        for (int16_t s : pcm) sum += s;
        EXPECT_LT(std::fabs(sum / double(pcm.size()) / 32768.0), 1e-3) << stem << " has a DC offset";
        // The loop skips the edge checks, since a fade at its ends would be heard as a gap at each
        // repeat.
        if (stem == "Dig_loop") continue;
        EXPECT_LT(PeakDb(pcm, 0, edge), -40.0) << stem << " starts loud";
        EXPECT_LT(PeakDb(pcm, pcm.size() - edge, pcm.size()), -40.0) << stem << " ends loud";
    }
}

TEST_F(Bank, DurationsSuitEachSound) {
    int shortOnes = 0;
    for (const auto& [stem, w] : *wavs_) {
        const auto range = kDurations.find(SoundOf(stem));
        ASSERT_NE(range, kDurations.end()) << stem;
        const double seconds = double(w.pcm.size()) / kRate;
        EXPECT_GE(seconds, range->second.first) << stem;
        EXPECT_LE(seconds, range->second.second) << stem;
        shortOnes += seconds < 0.6;
    }
    // Integer arithmetic, rounded down: with 50 files the bound is 33, so at least 34 must be
    // shorter than 0.6 s.
    EXPECT_GT(shortOnes, int(wavs_->size()) * 2 / 3) << "most sounds should be short";
}

TEST_F(Bank, ListVariationsDifferAndNoTwoRecordingsAreAlike) {
    for (const auto& l : kLists) {
        const auto vars = Variations(l);
        for (size_t i = 0; i < vars.size(); ++i) {
            for (size_t j = i + 1; j < vars.size(); ++j) {
                const auto& a = Get(vars[i]).pcm;
                const auto& b = Get(vars[j]).pcm;
                // The shorter take is padded with silence, so a difference in length counts as a
                // difference in sound.
                std::vector<float> fa(std::max(a.size(), b.size()), 0.0f), fb = fa, diff = fa;
                for (size_t k = 0; k < a.size(); ++k) fa[k] = a[k] / 32768.0f;
                for (size_t k = 0; k < b.size(); ++k) fb[k] = b[k] / 32768.0f;
                for (size_t k = 0; k < fa.size(); ++k) diff[k] = fa[k] - fb[k];
                // Measured against the louder take, so a mere change of volume is not enough: a
                // copy at 80% differs by 0.2 and fails.
                EXPECT_GT(Rms(diff), 0.3 * std::max(Rms(fa), Rms(fb))) << vars[i] << " vs " << vars[j];
            }
        }
    }
    std::set<std::vector<int16_t>> seen;
    for (const auto& [stem, w] : *wavs_) EXPECT_TRUE(seen.insert(w.pcm).second) << stem << " repeats another";
}

TEST_F(Bank, PumpVariationsClimbInPitch) {
    // The game plays the pump list in order before pitching the last one up, so each must sit higher.
    double prev = 0.0;
    for (const auto& stem : Variations("Pump")) {
        const auto& pcm = Get(stem).pcm;
        int crossings = 0;
        // Sign changes per second stand in for pitch: a 200 Hz sine gives about 400, whatever its
        // length. Zero counts as positive.
        for (size_t i = 1; i < pcm.size(); ++i) crossings += (pcm[i - 1] < 0) != (pcm[i] < 0);
        const double rate = crossings / (double(pcm.size()) / kRate);
        // The first take only has to exceed 0; after a rate of 400 the next must pass 420.
        EXPECT_GT(rate, prev * 1.05) << stem;
        prev = rate;
    }
}

TEST_F(Bank, DiggingLoopJoinsItsEndToItsStart) {
    const auto& pcm = Get("Dig_loop").pcm;
    const size_t n = pcm.size();
    std::vector<int> steps;
    for (size_t i = 1; i < n; ++i) steps.push_back(std::abs(pcm[i] - pcm[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The step that about 99.9% of steps do not exceed: of 66150 sorted steps it is index 66083,
    // with 66 after it. The jump across the seam may be no larger.
    const int typical = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(pcm[0] - pcm[n - 1]), typical) << "the seam clicks";

    // Short windows show a fade or a gap at either side of the seam; long ones show a level change.
    auto rmsAt = [&](size_t start, size_t win) {
        std::vector<float> w(win);
        // The modulo wraps the window past the end to the start, as playback of the loop does.
        for (size_t k = 0; k < win; ++k) w[k] = pcm[(start + k) % n] / 32768.0f;
        return Rms(w);
    };
    for (double seconds : {0.005, 0.05}) {
        const size_t win = size_t(seconds * kRate);
        double lo = 1e9, hi = 0.0;
        // Reference windows overlap by half and stay at least one window away from both ends, so
        // lo and hi describe the interior only. The loop must be longer than three windows, or
        // none is measured and lo stays at 1e9.
        for (size_t s = win; s + 2 * win < n; s += win / 2) {
            lo = std::min(lo, rmsAt(s, win));
            hi = std::max(hi, rmsAt(s, win));
        }
        // One window ends at the seam, one straddles it and one starts at it; each must lie within
        // the interior's range.
        for (size_t s : {n - win, n - win / 2, size_t(0)}) {
            EXPECT_GE(rmsAt(s, win), lo) << seconds << " s window at " << s;
            EXPECT_LE(rmsAt(s, win), hi) << seconds << " s window at " << s;
        }
        if (seconds > 0.01) {
            // 8 dB is a ratio of about 2.5 between the loudest and quietest long window.
            EXPECT_LT(Db(hi / lo), 8.0) << "the loop pumps instead of holding a steady hiss";
        }
    }
}

TEST_F(Bank, ManifestDescribesEveryFile) {
    std::ifstream f(*dir_ / "manifest.json");
    const auto doc = nlohmann::json::parse(f);
    EXPECT_EQ(doc.at("sample_rate"), kRate);
    std::set<std::string> listed;
    for (const auto& e : doc.at("files")) {
        const std::string file = e.at("file");
        const std::string stem = fs::path(file).stem().string();
        // Must stop the test here, because Get throws for an unknown stem.
        ASSERT_TRUE(wavs_->count(stem)) << file;
        const auto& pcm = Get(stem).pcm;
        EXPECT_EQ(e.at("samples").get<size_t>(), pcm.size()) << file;
        EXPECT_NEAR(e.at("duration_s").get<double>(), double(pcm.size()) / kRate, 1e-4) << file;
        EXPECT_NEAR(e.at("peak_dbfs").get<double>(), PeakDb(pcm, 0, pcm.size()), 0.01) << file;
        EXPECT_EQ(e.at("loop").get<bool>(), stem == "Dig_loop") << file;
        listed.insert(stem);
    }
    // Each listed stem is known to exist, so equal counts mean that no recording is left out; a
    // duplicate entry does not add to the set.
    EXPECT_EQ(listed.size(), wavs_->size());
}

TEST_F(Bank, TheToolWritesTheSameBytesAsThisRun) {
    // Another process, another run: the set must not change by a single byte.
    const fs::path other = *dir_ / "again";
    const std::string cmd =
        std::string("\"") + BURROW_SYNTH_EXE + "\" \"" + other.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    size_t compared = 0;
    for (const auto& e : fs::directory_iterator(*dir_)) {
        // Skips the subfolders, including the one the tool has just filled.
        if (!e.is_regular_file()) continue;
        EXPECT_EQ(ReadAll(e.path()), ReadAll(other / e.path().filename())) << e.path().filename();
        ++compared;
    }
    // The extra one is manifest.json, so the comparison covers it as well as the WAVs.
    EXPECT_EQ(compared, wavs_->size() + 1);
}

// The build keeps the manifest in its own tree: --manifest puts it there and none beside the WAVs.
TEST_F(Bank, TheManifestGoesWhereItIsAsked) {
    // Nothing here creates "record", so the tool has to make the manifest's parent folder itself.
    const fs::path out = *dir_ / "elsewhere", manifest = *dir_ / "record" / "manifest.json";
    const std::string cmd = std::string("\"") + BURROW_SYNTH_EXE + "\" \"" + out.string() + "\" --manifest \"" +
                            manifest.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_FALSE(fs::exists(out / "manifest.json"));
    // Equal bytes also show that the manifest does not depend on the output folder.
    EXPECT_EQ(ReadAll(manifest), ReadAll(*dir_ / "manifest.json"));
    EXPECT_TRUE(fs::exists(out / "Dig_loop.wav"));
}

}  // namespace
}  // namespace burrow::synth
