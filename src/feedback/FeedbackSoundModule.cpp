#include "feedback/FeedbackSoundModule.h"

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"
#include "feedback/AudioController.h"
#include "feedback/SoundManager.h"
#include "feedback/SoundsManager.h"

namespace burrow {

namespace fs = std::filesystem;

std::string GeneratedAssetsFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // <build>/bin/<executable> -> <build>/assets
    const fs::path assets = exe.parent_path().parent_path() / "assets";
    if (!fs::is_regular_file(assets / "sounds" / "manifest.json", ec)) return {};
    return assets.string();
}

void RegisterSoundComponents() {
    TypeRegistry::Register<SoundManager>("SoundManager", 200);
    TypeRegistry::Register<SoundsManager>("SoundsManager", 200);
    TypeRegistry::Register<AudioController>("AudioController", 200);
    if (const std::string folder = GeneratedAssetsFolder(); !folder.empty()) AudioClip::AddSearchRoot(folder);
}

}  // namespace burrow
