// AudioClip: a sound loaded whole into memory as float samples (mono or stereo, at the file's own
// rate; the mixer converts to the device rate as it plays). Clips are loaded once, cached by file,
// and live until ClearCache.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace burrow {

class AudioClip {
public:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved);

    // File name without folder or extension ("Pop"), or the name given.
    const std::string& name() const { return name_; }
    // The path it was loaded by; empty for clips made in code.
    const std::string& path() const { return path_; }
    // Frames (samples per channel).
    int samples() const { return samples_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / static_cast<float>(frequency_) : 0.0f; }
    const std::vector<float>& data() const { return data_; }

    // `path` is an asset path under Assets::Root() ("audio/Pop"; ".wav" may be left off) or an
    // absolute file name. Cached: the same path gives the same clip. Throws AssetError naming the
    // file on a missing or malformed file.
    static AudioClip* Load(const std::string& path);
    // The file name a path resolves to.
    static std::string FileOf(const std::string& path);
    // Folders tried, in the order added, for a relative path with no file under Assets::Root()
    // (the build writes its generated sounds outside the authored folder). Adding one twice does
    // nothing.
    static void AddSearchRoot(const std::string& folder);
    // Parses WAV bytes; `file` names them in errors. Throws AssetError.
    static std::unique_ptr<AudioClip> FromWav(const uint8_t* bytes, size_t size, const std::string& file,
                                              std::string name);
    // Stops every voice, then forgets every loaded clip.
    static void ClearCache();

private:
    std::string name_;
    std::string path_;
    int samples_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    std::vector<float> data_;
};

}  // namespace burrow
