/*
 * Turns the recipe table into finished 16-bit recordings, describes them as JSON and writes both
 * to disk. RenderBank makes one recording per recipe variation, and the resulting vector is all
 * that passes from there to ManifestJson and WriteBank; nothing is kept between calls. A bad
 * recipe throws while the bank is still being rendered, before WriteBank can touch the output
 * folder with it.
 */
#include "synth/Bank.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "synth/Finish.h"
#include "synth/Recipes.h"
#include "synth/Wav.h"

namespace burrow::synth {

double Recording::seconds() const { return static_cast<double>(pcm.size()) / kSampleRate; }

// Samples are widened to int before taking the magnitude, so -32768 counts as 32768 and reads 0
// dBFS, while 16384 reads about -6.02. An empty or all-zero recording yields GainToDb's floor of
// -999.
double Recording::peakDbfs() const {
    int peak = 0;
    for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return GainToDb(static_cast<double>(peak) / 32768.0);
}

namespace {

Recording Make(const Recipe& r, int variation) {
    Recording rec;
    rec.name = r.name;
    // A recipe with zero variations is a single recording and gets -1, which keeps the number out
    // of its file name and manifest entry. A count of 1 still gives index 0 and a "_0" suffix.
    rec.variation = r.variations > 0 ? variation : -1;
    rec.loop = r.loop;
    rec.file = rec.name;
    if (r.loop) {
        rec.file += "_loop";
    } else if (rec.variation >= 0) {
        rec.file += '_';
        rec.file += std::to_string(variation);
    }
    rec.file += ".wav";
    Buffer raw = r.make(variation);
    const bool finite = std::all_of(raw.begin(), raw.end(), [](float x) { return std::isfinite(x); });
    if (!finite) throw std::runtime_error(rec.file + ": recipe produced a non-finite sample");
    // The threshold of 1e-6 is 120 dB below full scale, so a recipe that leaves only rounding
    // residue counts as silent too.
    if (!(Peak(raw) > 1e-6f)) throw std::runtime_error(rec.file + ": recipe produced silence");
    rec.pcm = ToPcm16(r.loop ? FinishLoop(std::move(raw)) : FinishOneShot(std::move(raw)));
    return rec;
}

// Dividing the rounded integer (rather than multiplying by a step) gives the double nearest the
// decimal, so the manifest reads 0.575 and not 0.5750000000000001.
double Rounded(double v, double perUnit) { return std::round(v * perUnit) / perUnit; }

}  // namespace

std::vector<Recording> RenderBank() {
    std::vector<Recording> bank;
    for (const Recipe& r : Recipes()) {
        // A count of zero still needs one pass; its recipe is then called with variation 0
        // although the recording stores -1.
        const int count = std::max(1, r.variations);
        for (int v = 0; v < count; ++v) bank.push_back(Make(r, v));
    }
    return bank;
}

std::string ManifestJson(const std::vector<Recording>& bank) {
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    for (const Recording& r : bank) {
        nlohmann::ordered_json f;
        f["file"] = r.file;
        f["sound"] = r.name;
        if (r.variation >= 0) f["variation"] = r.variation;
        f["loop"] = r.loop;
        f["samples"] = r.pcm.size();
        // Four decimals for seconds and two for decibels: 25358 samples are 0.575011 s and appear
        // as 0.575.
        f["duration_s"] = Rounded(r.seconds(), 1e4);
        f["peak_dbfs"] = Rounded(r.peakDbfs(), 100.0);
        files.push_back(std::move(f));
    }
    nlohmann::ordered_json doc;
    doc["sample_rate"] = kSampleRate;
    doc["channels"] = 1;
    doc["bits"] = 16;
    doc["files"] = std::move(files);
    return doc.dump(2) + "\n";
}

void WriteBank(const std::filesystem::path& dir, const std::vector<Recording>& bank,
               const std::filesystem::path& manifestPath) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The folder test also catches a path that exists as something other than a folder when no
    // error code was set, which is why the message has two endings.
    if (ec || !std::filesystem::is_directory(dir)) {
        throw std::runtime_error(dir.string() + ": cannot create output folder" +
                                 (ec ? ": " + ec.message() : ": a file is in the way"));
    }
    for (const Recording& r : bank) WriteBytes(dir / r.file, EncodeWav(r.pcm));
    const std::string manifest = ManifestJson(bank);
    const std::filesystem::path at = manifestPath.empty() ? dir / "manifest.json" : manifestPath;
    if (!manifestPath.empty()) std::filesystem::create_directories(at.parent_path(), ec);
    WriteBytes(at, std::vector<uint8_t>(manifest.begin(), manifest.end()));
}

}  // namespace burrow::synth
