#include "engine/core/Assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace burrow {

namespace fs = std::filesystem;

namespace {
std::string& rootSlot() {
    static std::string root;
    return root;
}
std::map<std::string, std::unique_ptr<Json>>& cache() {
    static std::map<std::string, std::unique_ptr<Json>> c;
    return c;
}
std::string FindRoot() {
    if (const char* env = std::getenv("BURROW_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // build/bin/burrow -> ../../assets
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.parent_path(); p = p.parent_path())
            if (fs::exists(p / "assets" / "project.json")) return (p / "assets").string();
    }
#ifdef BURROW_SOURCE_DIR
    return std::string(BURROW_SOURCE_DIR) + "/assets";
#else
    return "assets";
#endif
}
}  // namespace

const std::string& Assets::Root() {
    if (rootSlot().empty()) rootSlot() = FindRoot();
    return rootSlot();
}

void Assets::SetRoot(const std::string& root) {
    rootSlot() = root;
    ClearCache();
}

std::string Assets::FileOf(const std::string& assetPath) { return Root() + "/" + assetPath + ".json"; }

bool Assets::Exists(const std::string& assetPath) { return fs::is_regular_file(FileOf(assetPath)); }

const Json& Assets::LoadJson(const std::string& assetPath) {
    auto& c = cache();
    if (auto it = c.find(assetPath); it != c.end()) return *it->second;
    std::string file = FileOf(assetPath);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(file, "", "cannot read the file");
    std::stringstream ss;
    ss << in.rdbuf();
    auto json = std::make_unique<Json>();
    try {
        *json = Json::parse(ss.str());
    } catch (const Json::parse_error& e) {
        throw AssetError(file, "", std::string("malformed JSON: ") + e.what());
    }
    const Json& ref = *json;
    c[assetPath] = std::move(json);
    return ref;
}

std::vector<std::string> Assets::List(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Root() + "/" + folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    for (auto& n : names) n = folder + "/" + n;
    return names;
}

void Assets::ClearCache() { cache().clear(); }

}  // namespace burrow
