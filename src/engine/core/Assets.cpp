/*
 * Locates the folder of authored JSON, loads files from it by asset path and keeps the parsed
 * trees. LoadJson goes from the cache to the file to ParseJson, which checks the nesting before
 * the parser runs and turns parser exceptions into AssetError with the place in the document. The
 * root and the cache are shared by all callers and not locked here. References returned by
 * LoadJson last until ClearCache or SetRoot empties the cache.
 */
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
// A function-local static is built on first use, so the root can be asked for during another
// file's static initialization.
std::string& rootSlot() {
    static std::string root;
    return root;
}
std::map<std::string, std::unique_ptr<Json>>& cache() {
    static std::map<std::string, std::unique_ptr<Json>> c;
    return c;
}
std::string FindRoot() {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("BURROW_ASSETS"); env && *env) return env;
    std::error_code ec;
    // Where this link cannot be read, `ec` is set and the search up the folders is skipped in
    // favour of the fallback below.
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
    // Empty means not looked up yet, so SetRoot("") makes the next call search again.
    if (rootSlot().empty()) rootSlot() = FindRoot();
    return rootSlot();
}

void Assets::SetRoot(const std::string& root) {
    rootSlot() = root;
    // Cache keys do not contain the root, so old entries would otherwise answer for files under
    // the new one.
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
    // Parsed before it is stored: a file that fails leaves no entry and is read again on the next
    // call.
    auto json = std::make_unique<Json>(ParseJson(ss.str(), file));
    const Json& ref = *json;
    c[assetPath] = std::move(json);
    return ref;
}

namespace {
// Where the text first nests deeper than `limit`, or npos. One pass, strings skipped, so the
// parser and everything after it only ever see shallow trees.
size_t TooDeepAt(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (ch == '\\')
                ++i;
            else if (ch == '"')
                inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            // With a limit of 2, "[[[" returns 2, the offset of the first bracket too many.
            if (++depth > limit) return i;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

// The JSON pointer of the value the parser was in at byte `offset`, for errors found after
// parsing has stopped; rebuilt by a shallow scan, empty when the text does not say.
std::string PointerAt(const std::string& text, size_t offset) {
    struct Level {
        bool array;
        size_t index;
        std::string key;
    };
    std::vector<Level> stack;
    std::string lastString;
    // keyPending is true from an object's start or comma until its next colon, while no key
    // applies yet.
    bool inString = false, keyPending = false;
    std::string current;
    for (size_t i = 0; i < text.size() && i < offset; ++i) {
        const char ch = text[i];
        if (inString) {
            if (ch == '\\') {
                if (i + 1 < text.size()) current += text[++i];
            } else if (ch == '"') {
                inString = false;
                lastString = current;
            } else {
                current += ch;
            }
            continue;
        }
        switch (ch) {
            case '"': inString = true; current.clear(); break;
            case '{': stack.push_back({false, 0, ""}); keyPending = true; break;
            case '[': stack.push_back({true, 0, ""}); break;
            case '}': case ']': if (!stack.empty()) stack.pop_back(); break;
            case ':': if (!stack.empty() && !stack.back().array) stack.back().key = lastString; keyPending = false; break;
            case ',':
                if (!stack.empty()) {
                    if (stack.back().array) ++stack.back().index;
                    else keyPending = true;
                }
                break;
            default: break;
        }
    }
    // For {"a":[1,x with the offset at x, the stack holds key "a" and index 1, giving "/a/1".
    std::string ptr;
    for (size_t k = 0; k < stack.size(); ++k) {
        const Level& l = stack[k];
        if (l.array) {
            ptr += "/" + std::to_string(l.index);
        } else if (k + 1 < stack.size() || !keyPending) {
            if (l.key.empty()) break;
            ptr += "/" + l.key;
        }
    }
    return ptr;
}
}  // namespace

Json Assets::ParseJson(const std::string& text, const std::string& file) {
    if (size_t at = TooDeepAt(text, kMaxJsonDepth); at != std::string::npos)
        throw AssetError(file, PointerAt(text, at),
                         "nested deeper than " + std::to_string(kMaxJsonDepth) + " arrays or objects (byte " +
                             std::to_string(at) + ")");
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The parser counts bytes from 1 and PointerAt from 0; the test keeps a count of 0 from
        // wrapping.
        throw AssetError(file, PointerAt(text, e.byte > 0 ? e.byte - 1 : 0), std::string("malformed JSON: ") + e.what());
    } catch (const Json::exception& e) {
        // A number no double holds (1e999) is out_of_range, not a parse error; the parser's
        // message says which, and the pointer says where.
        std::string what = e.what();
        size_t at = std::string::npos;
        // Takes the text between the message's first two apostrophes, such as 1e999, and looks up
        // its first occurrence in the document. If either step finds nothing, the pointer stays
        // empty.
        if (size_t q = what.find('\''); q != std::string::npos) {
            size_t q2 = what.find('\'', q + 1);
            if (q2 != std::string::npos) at = text.find(what.substr(q + 1, q2 - q - 1));
        }
        throw AssetError(file, at == std::string::npos ? "" : PointerAt(text, at), "unreadable JSON: " + what);
    }
}

// Returns paths that LoadJson accepts, with the folder and without ".json". Subfolders are not
// entered, and a folder that cannot be opened gives an empty list.
std::vector<std::string> Assets::List(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Root() + "/" + folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    for (auto& n : names) n = folder + "/" + n;
    return names;
}

void Assets::ClearCache() { cache().clear(); }

}  // namespace burrow
