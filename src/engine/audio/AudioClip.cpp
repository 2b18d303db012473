/*
 * Turns an asset path into a cached clip: Load looks the path up, lets FileOf pick the file, reads
 * it whole and has FromWav parse it. The map owns the clips, so pointers from Load hold until
 * ClearCache and must not be used after it. Neither the map nor the list of search roots is
 * locked, so threads sharing them have to take turns.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/audio/Audio.h"
#include "engine/audio/Wav.h"
#include "engine/core/AssetError.h"
#include "engine/core/Assets.h"

namespace burrow {

namespace fs = std::filesystem;

namespace {

// Built on first use, so loading does not depend on the order in which static objects are
// initialised.
std::map<std::string, std::unique_ptr<AudioClip>>& cache() {
    static std::map<std::string, std::unique_ptr<AudioClip>> c;
    return c;
}

std::vector<std::string>& searchRoots() {
    static std::vector<std::string> roots;
    return roots;
}

}  // namespace

// Members are initialised in the order the class declares them, data_ last, so the size is read
// before the vector is moved away. The division drops an incomplete frame: 7 values in 2 channels
// give 3 frames.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved)
    : name_(std::move(name)),
      samples_(channels > 0 ? static_cast<int>(interleaved.size()) / channels : 0),
      frequency_(frequency),
      channels_(channels),
      data_(std::move(interleaved)) {}

void AudioClip::AddSearchRoot(const std::string& folder) {
    auto& roots = searchRoots();
    if (std::find(roots.begin(), roots.end(), folder) == roots.end()) roots.push_back(folder);
}

std::string AudioClip::FileOf(const std::string& path) {
    fs::path p(path);
    // "audio/Pop" becomes "audio/Pop.wav", while "audio/Pop.v2" already counts as having an
    // extension and stays as it is.
    if (!p.has_extension()) p += ".wav";
    if (p.is_absolute()) return p.string();
    const std::string authored = Assets::Root() + "/" + p.string();
    // With an error code, a lookup that fails counts as not found instead of throwing.
    std::error_code ec;
    if (fs::exists(authored, ec)) return authored;
    for (const std::string& root : searchRoots())
        if (fs::exists(root + "/" + p.string(), ec)) return root + "/" + p.string();
    // Not found anywhere: errors name the authored place.
    return authored;
}

std::unique_ptr<AudioClip> AudioClip::FromWav(const uint8_t* bytes, size_t size, const std::string& file,
                                               std::string name) {
    WavData wav = ParseWav(bytes, size, file);
    return std::make_unique<AudioClip>(std::move(name), wav.channels, wav.frequency, std::move(wav.samples));
}

AudioClip* AudioClip::Load(const std::string& path) {
    auto& c = cache();
    // The key is the path as written, so "audio/Pop" and "audio/Pop.wav" are two entries with a
    // clip each.
    if (auto it = c.find(path); it != c.end()) return it->second.get();
    const std::string file = FileOf(path);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(file, "", "cannot read the file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::unique_ptr<AudioClip> clip = FromWav(bytes.data(), bytes.size(), file, fs::path(file).stem().string());
    clip->path_ = path;
    AudioClip* raw = clip.get();
    // Stored only after parsing has succeeded, so a failed load leaves no entry and the next call
    // tries the file again.
    c[path] = std::move(clip);
    return raw;
}

void AudioClip::ClearCache() {
    // No voice may keep reading a clip about to go.
    Audio::backend()->StopAll();
    cache().clear();
}

}  // namespace burrow
