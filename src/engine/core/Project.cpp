/*
 * Holds the project settings in one process-wide Data object that is filled on first use. The
 * queries call EnsureLoaded, directly or through LayerIndex, and then read that object. Load
 * parses and checks the JSON into a local copy and stores it only at the end, so a malformed file
 * leaves the previous settings in place. SetLayersCollide changes the matrix in memory only, and a
 * later Load replaces those changes.
 */
#include "engine/core/Project.h"

#include "engine/core/Assets.h"

namespace burrow {

namespace {
struct Data {
    bool loaded = false;
    std::vector<std::string> tags;
    std::array<std::string, Project::kLayerCount> layers;
    // Bit b of collide[a] says whether layers a and b collide. The matrix is stored in full, so
    // each change must update both rows.
    std::array<uint32_t, Project::kLayerCount> collide;  // row masks
    std::vector<std::string> scenes;
};
// A function-local static is built on first call, so it is ready even for code that runs during
// static initialisation.
Data& data() {
    static Data d;
    return d;
}
}  // namespace

void Project::Load() {
    Data d;
    d.loaded = true;
    // These defaults also stand when there is no project file: one tag, one named layer, and every
    // pair colliding.
    d.tags = {"Untagged"};
    d.layers[0] = "Default";
    d.collide.fill(0xFFFFFFFFu);
    if (!Assets::Exists("project")) {
        data() = d;
        return;
    }
    const Json& j = Assets::LoadJson("project");
    std::string file = Assets::FileOf("project");
    if (!j.is_object()) throw AssetError(file, "", "expected an object");
    if (j.contains("tags")) {
        const Json& t = j["tags"];
        if (!t.is_array()) throw AssetError(file, "/tags", "expected an array of strings");
        for (size_t i = 0; i < t.size(); ++i) {
            if (!t[i].is_string()) throw AssetError(file, "/tags/" + std::to_string(i), "expected a string");
            // "Untagged" is already the first entry, so an authored one is skipped rather than
            // listed twice.
            if (t[i] != "Untagged") d.tags.push_back(t[i]);
        }
    }
    if (j.contains("layers")) {
        const Json& l = j["layers"];
        if (!l.is_array() || l.size() > kLayerCount)
            throw AssetError(file, "/layers", "expected an array of at most 32 names");
        // A shorter list leaves the remaining layers as they were: an empty array keeps "Default"
        // at 0, while a first entry replaces it.
        for (size_t i = 0; i < l.size(); ++i) {
            if (!l[i].is_string()) throw AssetError(file, "/layers/" + std::to_string(i), "expected a string");
            d.layers[i] = l[i];
        }
    }
    // Must follow the layers block, because the pairs are looked up among the names just read.
    if (j.contains("ignoreCollisions")) {
        // Pairs of layer names that do not collide: [["Guys", "Coins"], ...]
        const Json& pairs = j["ignoreCollisions"];
        if (!pairs.is_array()) throw AssetError(file, "/ignoreCollisions", "expected an array of name pairs");
        for (size_t i = 0; i < pairs.size(); ++i) {
            std::string where = "/ignoreCollisions/" + std::to_string(i);
            const Json& p = pairs[i];
            if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
                throw AssetError(file, where, "expected a pair of layer names");
            int a = -1, b = -1;
            for (int k = 0; k < kLayerCount; ++k) {
                if (d.layers[k] == p[0].get<std::string>()) a = k;
                if (d.layers[k] == p[1].get<std::string>()) b = k;
            }
            if (a < 0 || b < 0) throw AssetError(file, where, "unknown layer name");
            // For layers 1 and 3, row 1 loses bit 3 (0xFFFFFFF7) and row 3 loses bit 1
            // (0xFFFFFFFD).
            d.collide[a] &= ~(1u << b);
            d.collide[b] &= ~(1u << a);
        }
    }
    if (j.contains("scenes")) {
        const Json& s = j["scenes"];
        if (!s.is_array()) throw AssetError(file, "/scenes", "expected an array of scene paths");
        for (size_t i = 0; i < s.size(); ++i) {
            if (!s[i].is_string()) throw AssetError(file, "/scenes/" + std::to_string(i), "expected a string");
            d.scenes.push_back(s[i]);
        }
    }
    data() = d;
}

void Project::EnsureLoaded() {
    // A Load that throws leaves loaded false, so the next query tries again and throws again while
    // the file stays malformed.
    if (!data().loaded) Load();
}

bool Project::HasTag(const std::string& tag) {
    EnsureLoaded();
    for (const auto& t : data().tags)
        if (t == tag) return true;
    return false;
}

const std::vector<std::string>& Project::tags() {
    EnsureLoaded();
    return data().tags;
}

int Project::LayerIndex(const std::string& name) {
    EnsureLoaded();
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (data().layers[i] == name) return i;
    return -1;
}

const std::string& Project::LayerName(int layer) {
    EnsureLoaded();
    // Static, because the function returns a reference and an out-of-range layer still needs a
    // string that outlives the call.
    static const std::string none;
    return layer >= 0 && layer < kLayerCount ? data().layers[layer] : none;
}

uint32_t Project::GetMask(std::initializer_list<const char*> names) {
    uint32_t mask = 0;
    // Names at layers 0 and 3 give 1 | 8 = 9; if no name is known, the mask is 0.
    for (const char* n : names)
        if (int i = LayerIndex(n); i >= 0) mask |= 1u << i;
    return mask;
}

bool Project::LayersCollide(int a, int b) {
    EnsureLoaded();
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (data().collide[a] >> b) & 1u;
}

void Project::SetLayersCollide(int a, int b, bool collide) {
    EnsureLoaded();
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    if (collide) {
        data().collide[a] |= 1u << b;
        data().collide[b] |= 1u << a;
    } else {
        data().collide[a] &= ~(1u << b);
        data().collide[b] &= ~(1u << a);
    }
}

const std::vector<std::string>& Project::scenes() {
    EnsureLoaded();
    return data().scenes;
}

}  // namespace burrow
