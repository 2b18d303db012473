// Damages every authored file in each way a designer's slip can (truncated, a byte changed, a
// field deleted, a number made a string, negative, huge, beyond any double or not a number, an
// array emptied, a reference to a missing file, nesting far too deep) and reads the copy through
// the reader the game uses for that file. Nothing may escape but an AssetError, and every refusal
// names the damaged file. Seeded: a failure prints the seed and the damage to replay it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Project.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game_flow/ContentReader.h"
#include "game_flow/GameModule.h"

using namespace burrow;
namespace fs = std::filesystem;

namespace {

// Each file's generator starts from this seed XORed with a hash of the file's relative path, so
// its damages don't depend on which files ran before it. std::hash and the distributions differ
// between standard libraries, so a seed replays the same damage only on the same one.
constexpr uint32_t kSeed = 22;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A key as a JSON pointer token: override keys are paths ("Label/Text").
std::string Escaped(const std::string& key) {
    std::string out;
    // One pass over the characters, so the "~" of a replacement is not escaped again: "Label/Text"
    // becomes "Label~1Text". An unescaped slash would make the pointer look for "Text" inside
    // "Label".
    for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
}

// Every JSON pointer of the tree whose value passes `keep`.
void Pointers(const Json& j, const std::string& at, const std::function<bool(const Json&)>& keep,
              std::vector<std::string>& out) {
    // A parent is listed before its children, and the root's own pointer is the empty string.
    // Callers must therefore not take an empty pointer as proof that nothing matched.
    if (keep(j)) out.push_back(at);
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) Pointers(it.value(), at + "/" + Escaped(it.key()), keep, out);
    else if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) Pointers(j[i], at + "/" + std::to_string(i), keep, out);
}

Json::json_pointer Ptr(const std::string& s) { return Json::json_pointer(s); }

struct Damage {
    std::string name;
    std::string text;   // the damaged file; empty: this file offers nothing to damage this way
    bool mustRefuse;    // no reader may accept it
};

// Works on a throwaway copy of the authored JSON, so no damage reaches the source tree. SetUp
// copies the files and points the asset root at the copy. A test then overwrites one file, calls
// Read and writes the original text back before the next damage. The asset root, the caches and
// the project settings are shared by the whole process, which is why TearDown puts them back.
class AssetFuzz : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Application::RegisterEngineComponents();
        RegisterGameComponents();
        // The recordings are build output beside the authored files; only the JSON is copied.
        AudioClip::AddSearchRoot(BURROW_ASSETS_DIR);
    }

    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's copies. The
        // directory is emptied first because an earlier run that died may have left one under the
        // same id.
        root_ = fs::temp_directory_path() / ("burrow-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        const fs::path source = BURROW_ASSETS_DIR;
        for (const auto& e : fs::recursive_directory_iterator(source)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            const fs::path rel = fs::relative(e.path(), source);
            // The recordings and their manifest are the synthesiser's output, not authored.
            if (rel.begin()->string() == "sounds") continue;
            fs::create_directories((root_ / rel).parent_path());
            fs::copy_file(e.path(), root_ / rel);
            files_.push_back(rel.generic_string());
        }
        // Directory iteration has no specified order; sorting makes every run visit the files in
        // the same sequence.
        std::sort(files_.begin(), files_.end());
        // The root moves before the project is loaded, so the settings come from the copy as well.
        Assets::SetRoot(root_.string());
        Template::ClearCache();
        Project::Load();
        World::SetCurrent(&world_);
    }
    void TearDown() override {
        world_.Clear();
        Assets::ClearCache();
        Template::ClearCache();
        fs::remove_all(root_);
        // The root must be back on the authored files before Project::Load, since the copy has
        // just been deleted.
        Assets::SetRoot(BURROW_ASSETS_DIR);
        Project::Load();
    }

    // The game's own reader of each kind of file.
    void Read(const std::string& rel) {
        // Without dropping both caches, a file parsed earlier could be served from memory and the
        // damage on disk would go unseen.
        Assets::ClearCache();
        Template::ClearCache();
        // Cuts the five characters of ".json", so "scenes/Game.json" is asked for as
        // "scenes/Game". A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(ReadAuthoredFile(rel.substr(0, rel.size() - 5), &world_)) << "nothing reads " << rel;
    }

    // Damages of one file, each drawn with `rng`.
    std::vector<Damage> Damages(const std::string& text, std::mt19937& rng) {
        std::vector<Damage> out;
        // An empty list yields an empty string and draws nothing from the generator.
        auto pick = [&rng](const std::vector<std::string>& v) {
            return v.empty() ? std::string() : v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng)];
        };
        const Json tree = Json::parse(text);
        // Edits a fresh copy of the tree, so damages never pile up, and returns its text. An empty
        // pointer means the root, which is edited only when it is an object; otherwise the result
        // is empty.
        auto edited = [&](const std::string& at, const std::function<void(Json&)>& edit) {
            if (at.empty() && !tree.is_object()) return std::string();
            Json t = tree;
            edit(at.empty() ? t : t[Ptr(at)]);
            return t.dump(1);
        };
        auto isNumber = [](const Json& j) { return j.is_number(); };
        std::vector<std::string> numbers, members, arrays, refs, leaves;
        Pointers(tree, "", isNumber, numbers);
        Pointers(tree, "", [](const Json& j) { return j.is_array() && !j.empty(); }, arrays);
        Pointers(tree, "", [](const Json& j) { return !j.is_object() && !j.is_array(); }, leaves);
        Pointers(tree, "",
                 [](const Json& j) {
                     // Only strings that name an existing asset count as references; other text
                     // with a slash in it is left alone.
                     return j.is_string() && j.get<std::string>().find('/') != std::string::npos &&
                            Assets::Exists(j.get<std::string>());
                 },
                 refs);
        Pointers(tree, "", [](const Json&) { return true; }, members);
        // Deleting works by key, so the root and array elements drop out: "/a/0" goes because "/a"
        // is an array. Cutting at the last slash finds the parent reliably because slashes inside
        // keys are escaped.
        std::erase_if(members, [&](const std::string& p) {
            if (p.empty()) return true;
            const std::string parent = p.substr(0, p.rfind('/'));
            return !(parent.empty() ? tree : tree[Ptr(parent)]).is_object();
        });

        // At least the last two bytes are lost. Dropping one could remove just a final newline and
        // leave valid JSON: with 10 bytes ending in a brace and a newline, the longest cut keeps 8
        // and loses both. The text must hold at least two bytes, or the unsigned subtraction
        // wraps.
        const size_t cut = std::uniform_int_distribution<size_t>(0, text.size() - 2)(rng);
        out.push_back({"truncated at byte " + std::to_string(cut), text.substr(0, cut), true});
        {
            std::string t = text;
            const size_t at = std::uniform_int_distribution<size_t>(0, t.size() - 1)(rng);
            const char was = t[at];
            // The drawn byte may equal the old one or land where it does no harm, such as inside a
            // name, so this damage may be read or refused.
            t[at] = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng));
            out.push_back({"byte " + std::to_string(at) + " '" + std::string(1, was) + "' changed", t, false});
        }
        const std::string member = pick(members);
        // The edit runs on the parent object, and back() gives the unescaped key: for
        // "/a/Label~1Text" the parent is "/a" and the erased key "Label/Text".
        out.push_back({"field " + member + " deleted", member.empty() ? "" : edited(member.substr(0, member.rfind('/')), [&](Json& p) {
                           p.erase(Json::json_pointer(member).back());
                       }),
                       false});
        const std::string n1 = pick(numbers), n2 = pick(numbers), n3 = pick(numbers);
        out.push_back({n1 + " made a string", n1.empty() ? "" : edited(n1, [](Json& v) { v = v.dump(); }), false});
        out.push_back({n2 + " made -1000000", n2.empty() ? "" : edited(n2, [](Json& v) { v = -1000000; }), false});
        out.push_back({n3 + " made 1e30", n3.empty() ? "" : edited(n3, [](Json& v) { v = 1e30; }), false});
        // Texts no double holds, or no number at all, only exist outside a parsed tree.
        const std::string leaf = pick(leaves);
        // Puts a marker string in place of the leaf, then swaps the marker for raw text that a
        // Json value could not hold. The marker is searched for as dump() writes it, with control
        // characters escaped and quotes included, so the quotes vanish too and 1e999 stands bare.
        // With no leaf to replace, an object becomes {"x":1e999}.
        auto spliced = [&](const std::string& raw) {
            if (leaf.empty() && !tree.is_object()) return std::string();
            std::string t = edited(leaf, [](Json& v) { v = "\x01SPLICE\x01"; });
            const std::string mark = Json("\x01SPLICE\x01").dump();
            if (leaf.empty()) t = Json::object({{"x", "\x01SPLICE\x01"}}).dump();
            return t.replace(t.find(mark), mark.size(), raw);
        };
        // The largest double is about 1.8e308, so 1e999 overflows, and NaN is not a JSON literal.
        // Both must fail whatever field they land in.
        out.push_back({leaf + " made 1e999", spliced("1e999"), true});
        out.push_back({leaf + " made -1e999", spliced("-1e999"), true});
        out.push_back({leaf + " made NaN", spliced("NaN"), true});
        const std::string arr = pick(arrays);
        out.push_back({arr + " emptied", arr.empty() ? "" : edited(arr, [](Json& v) { v = Json::array(); }), false});
        const std::string ref = pick(refs);
        // Keeps the folder and swaps the last part, so "a/b/Old" becomes "a/b/NoSuchFile".
        out.push_back({ref + " pointed at a missing file", ref.empty() ? "" : edited(ref, [](Json& v) {
                           const std::string s = v.get<std::string>();
                           v = s.substr(0, s.rfind('/') + 1) + "NoSuchFile";
                       }),
                       false});
        // The brackets balance, so the text is well-formed JSON and depth alone has to cause the
        // refusal.
        out.push_back({leaf + " inside 500000 arrays", spliced(std::string(500000, '[') + "1" + std::string(500000, ']')), true});
        // A child chain far deeper than any hierarchy, where the file has children.
        std::vector<std::string> children;
        Pointers(tree, "", [](const Json& j) { return j.is_object() && j.contains("children") && j["children"].is_array(); },
                 children);
        const std::string parent = pick(children);
        // Tests the list rather than the picked pointer, because an empty pointer here can be the
        // root object with its own children.
        if (!children.empty()) {
            std::string t = edited(parent, [](Json& v) { v["children"] = "\x01SPLICE\x01"; });
            const std::string mark = Json("\x01SPLICE\x01").dump();
            std::string chain;
            // Two rounds would give [{"name": "n", "children": [{"name": "n", "children": []}]}].
            // Each round opens an array and an object, so 20000 rounds nest 40000 containers
            // around the innermost empty array.
            for (int i = 0; i < 20000; ++i) chain += "[{\"name\": \"n\", \"children\": ";
            chain += "[]";
            for (int i = 0; i < 20000; ++i) chain += "}]";
            out.push_back({parent + "/children 20000 deep", t.replace(t.find(mark), mark.size(), chain), true});
        }
        return out;
    }

    fs::path root_;
    std::vector<std::string> files_;
    World world_;
};

TEST_F(AssetFuzz, EveryDamagedFileIsReadOrRefusedByName) {
    // Guards against a copy that came out nearly empty, with which the loop would pass without
    // testing much.
    ASSERT_GT(files_.size(), 50u);
    int refused = 0, read = 0;
    for (const std::string& rel : files_) {
        const std::string original = ReadText(root_ / rel);
        // Undamaged, every file reads: a refusal below is the damage's doing.
        try {
            Read(rel);
        } catch (const std::exception& e) {
            ADD_FAILURE() << rel << " is refused undamaged: " << e.what();
            continue;
        }
        std::mt19937 rng(kSeed ^ static_cast<uint32_t>(std::hash<std::string>{}(rel)));
        for (const Damage& d : Damages(original, rng)) {
            // Empty text usually means there was nothing to damage, but a truncation at byte 0 is
            // also empty and must still be refused.
            if (d.text.empty() && !d.mustRefuse) continue;
            SCOPED_TRACE(rel + ": " + d.name + " (seed " + std::to_string(kSeed) + ")");
            WriteText(root_ / rel, d.text);
            bool wasRefused = false;
            try {
                Read(rel);
            } catch (const AssetError& e) {
                wasRefused = true;
                EXPECT_NE(std::string(e.what()).find(rel), std::string::npos) << e.what();
            } catch (const std::exception& e) {
                // Any other exception is a failure even for damage that had to be refused, as
                // wasRefused stays false.
                ADD_FAILURE() << "escaped the reader: " << e.what();
            }
            if (d.mustRefuse) {
                EXPECT_TRUE(wasRefused);
            }
            (wasRefused ? refused : read) += 1;
            // Other files may refer to this one, so it is restored before anything else is read.
            WriteText(root_ / rel, original);
        }
        // Project settings are global; loading the restored file keeps values from an accepted
        // damaged copy away from the files that follow.
        if (rel == "project.json") Project::Load();
    }
    RecordProperty("refused", refused);
    RecordProperty("read", read);
    EXPECT_GT(refused, 0);
}

// Values the reader once took without a word, each now refused naming its field.
TEST_F(AssetFuzz, ValuesOutsideTheirRangeAreRefusedNamingTheField) {
    struct Case {
        const char* file;
        std::function<bool(const std::string& ptr, const Json& v)> where;  // the first value to damage
        Json value;
        const char* field;  // words of the refused pointer
    };
    auto endsWith = [](const char* tail) {
        // The length check comes first because the subtraction would wrap for a pointer shorter
        // than the tail.
        return [tail](const std::string& p, const Json&) {
            return p.size() >= strlen(tail) && p.compare(p.size() - strlen(tail), strlen(tail), tail) == 0;
        };
    };
    // The expected field can go deeper than the damaged one: with [0, 50000, 0] written to
    // "/transform/position", element 1 is at fault, so the error must name
    // "/transform/position/1".
    const std::vector<Case> cases = {
        {"scenes/Game.json", endsWith("/StartGuyCount"), -1000000, "/StartGuyCount"},
        {"scenes/Game.json", endsWith("/SectionCount"), 0, "/SectionCount"},
        {"scenes/Game.json", endsWith("/difficultyState"), 9, "/difficultyState"},
        {"scenes/Game.json", endsWith("/LevelsSectionInfos"), Json::array(), "/LevelsSectionInfos"},
        {"resources/SectionPartsTutorial/T01_Dig.json", endsWith("/transform/position"), Json::array({0, 1e30, 0}),
         "/transform/position/1"},
        {"resources/SectionPartsTutorial/T01_Dig.json", endsWith("/transform/position"), Json::array({0, 50000, 0}),
         "/transform/position/1"},
        {"resources/SectionPartsEasy/E01.json", endsWith("/transform/scale"), Json::array({-1000000, 1, 1}),
         "/transform/scale/0"},
        {"resources/SectionPartsHard/H03.json", endsWith("/splinePoints"), Json::array({Json::array({0, 50000, 0})}),
         "/splinePoints/0/1"},
        {"templates/Gate.json", endsWith("/Count"), -3, "/Count"},
        {"templates/EnemyCrowd.json", endsWith("/Count"), -1, "/Count"},
        {"templates/Wall.json", endsWith("/DoorCount"), -10, "/DoorCount"},
        {"scenes/Game.json", endsWith("/grassChunkWidth"), 0, "/grassChunkWidth"},
        {"templates/Gear.json", [](const std::string& p, const Json& v) { return p.ends_with("/pivot") && v.is_string(); },
         "", "/pivot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.field + " = " + c.value.dump());
        const std::string original = ReadText(root_ / c.file);
        Json tree = Json::parse(original);
        std::vector<std::string> at;
        Pointers(tree, "", [](const Json&) { return true; }, at);
        // Keeps the pointers the case accepts; only the first of them is damaged, even when
        // several fields match.
        std::erase_if(at, [&](const std::string& p) { return !c.where(p, tree[Ptr(p.empty() ? "" : p)]); });
        ASSERT_FALSE(at.empty()) << "no such field in " << c.file;
        tree[Ptr(at.front())] = c.value;
        WriteText(root_ / c.file, tree.dump(1));
        try {
            Read(c.file);
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
            EXPECT_NE(e.jsonPath.find(c.field), std::string::npos) << e.what();
        }
        // Several cases share a file, so each must start from the authored text.
        WriteText(root_ / c.file, original);
    }
}

}  // namespace
