// The validator over the real assets and over a copy with deliberately broken content.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Project.h"
#include "engine/core/Template.h"
#include "validate/Validator.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace burrow {
namespace {

// Runs the content validator over the real assets and over temporary copies with chosen parts
// replaced, then matches the text of its findings. A test that breaks content writes altered JSON
// into an AssetCopy, hands the copy's root to a helper or to the executable, and searches the
// outcome. Validate covers static checks and plain builds, Play lets the route bot play single
// levels, and PlayCampaign chains them; the last two leave the validator with the caller so that
// its verdicts can be read. Asset root and caches are shared by the whole process, so a copy puts
// them back when it goes.
const std::string kRealAssets = std::string(BURROW_SOURCE_DIR) + "/assets";

// A copy of the real assets in a temporary folder, removed afterwards.
class AssetCopy {
public:
    AssetCopy() {
        // mkdtemp replaces the X's in place, so the name has to be a writable array and not a
        // pointer to a literal. The folder exists when the copy starts, so the contents of the
        // real asset folder land directly under root_.
        char name[] = "/tmp/burrow-validate-XXXXXX";
        root_ = mkdtemp(name);
        fs::copy(kRealAssets, root_, fs::copy_options::recursive);
    }
    // Brings the process back to the real assets before the folder disappears, so that a later
    // test does not work from cached content of this copy. The root is switched first and the
    // project loaded last, after the caches are dropped.
    ~AssetCopy() {
        Assets::SetRoot(kRealAssets);
        Assets::ClearCache();
        Template::ClearCache();
        Project::Load();
        std::error_code ec;
        // The error_code form reports a failed removal through ec instead of throwing, which
        // inside a destructor would end the test program.
        fs::remove_all(root_, ec);
    }
    // Takes the asset path without its extension and replaces a file of that name. The temporary
    // stream closes at the end of the statement, so the JSON is on disk before the validator runs.
    // Missing folders are not created.
    void Write(const std::string& path, const json& j) { std::ofstream(root_ + "/" + path + ".json") << j.dump(1); }
    void Remove(const std::string& path) { fs::remove(root_ + "/" + path + ".json"); }
    // Deletes the entries but keeps the folder itself, so the validator meets an empty folder and
    // not a missing one.
    void EmptyFolder(const std::string& folder) {
        for (const auto& e : fs::directory_iterator(root_ + "/" + folder)) fs::remove(e.path());
    }
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

// A minimal section: a SectionPart with a baked box, a rock and an item spot.
json Section(json bounds = {{"center", {0, 0, 0}}, {"extents", {5, 4, 1}}}) {
    // Tests edit this tree by position: child 0 is the item spot, 1 the route, 2 the rock, and
    // component 0 is the SectionPart. Reordering them would break a different thing than the test
    // means to. The default box has half sizes 5 and 4, so it covers x -5..5 and y -4..4, just as
    // wide as the field, and the route runs inside it from y -3 to 3.
    return {{"name", "Probe"},
            {"components", {{{"type", "SectionPart"}, {"SectionBounds", bounds}, {"itemsPositions", {"Spot"}}}}},
            {"children",
             {{{"name", "Spot"}},
              {{"name", "Route"},
               {"children",
                {{{"name", "P0"}, {"transform", {{"position", {0, -3, 0}}}}},
                 {{"name", "P1"}, {"transform", {{"position", {0, 3, 0}}}}}}}},
              {{"name", "Rock"},
               {"layer", "Walls"},
               {"components", {{{"type", "MeshFilter"}, {"mesh", "Cube"}}, {{"type", "MeshRenderer"}, {"material", "materials/Rock"}}}}}}}};
}

// Keeps the findings of one severity, in the order they were met, as the text a user would see.
std::vector<std::string> Lines(const std::vector<Finding>& fs, Finding::Severity s) {
    std::vector<std::string> out;
    for (const Finding& f : fs)
        if (f.severity == s) out.push_back(f.Line());
    return out;
}

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& l : v) s += l + "\n";
    return s;
}

// Both fragments must sit in the same line; a file named by one finding and a problem named by
// another do not count as a match.
bool HasLine(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    for (const auto& l : lines)
        if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
}

// Without a runner no level is built, so what comes back is the result of the static checks alone,
// whatever the level count.
std::vector<Finding> Validate(const std::string& root, int levels = 0, std::string runner = "") {
    ValidateOptions o;
    o.assets = root;
    o.levels = levels;
    o.runner = std::move(runner);
    // Builds only: the route bot's verdicts have tests of their own.
    o.autoplay = false;
    o.seeds = {1};
    return ContentValidator(o).Run();
}

TEST(ContentValidator, RealAssetsHaveNoStaticErrors) {
    std::vector<Finding> fs = Validate(kRealAssets, 50);
    EXPECT_EQ(ContentValidator::ErrorCount(fs), 0) << Joined(Lines(fs, Finding::Severity::Error));
}

TEST(ContentValidator, BrokenContentNamesFileFieldAndProblem) {
    AssetCopy a;
    json unknown = Section();
    // The section already has component 0, so the added one is found at /components/1.
    unknown["components"].push_back({{"type", "NoSuchComponent"}});
    a.Write("resources/SectionPartsEasy/X1_Unknown", unknown);
    json dangling = Section();
    dangling["components"][0]["itemsPositions"] = {"NoSuchSpot"};
    a.Write("resources/SectionPartsEasy/X2_Dangling", dangling);
    // Centre 3 with half width 5 spans x -2..8, which passes the field's right edge at 5.
    a.Write("resources/SectionPartsEasy/X3_Outside", Section({{"center", {3, 0, 0}}, {"extents", {5, 4, 1}}}));
    json noPart = Section();
    noPart["components"] = json::array();
    a.Write("resources/SectionPartsEasy/X4_NoPart", noPart);
    // A half height of 0 leaves a box without area.
    a.Write("resources/SectionPartsEasy/X5_Flat", Section({{"center", {0, 0, 0}}, {"extents", {5, 0, 1}}}));
    json route = Section();
    // Child 1 of the route is P1; x 7 lies beyond the field's edge at 5, while P0 stays valid.
    route["children"][1]["children"][1]["transform"]["position"] = {7, 3, 0};
    a.Write("resources/SectionPartsEasy/X6_Route", route);
    json lost = Section();
    // Takes the route out and leaves the spot and the rock, so the missing route is the one thing
    // wrong.
    lost["children"].erase(1);
    a.Write("resources/SectionPartsEasy/X7_NoRoute", lost);
    // One emptied folder yields three errors: one for the folder and one for each of the two level
    // records that draw from it.
    a.EmptyFolder("resources/SectionPartsHard");

    // Whatever the real content already reports is not this test's business.
    std::vector<std::string> before = Lines(Validate(kRealAssets, 50), Finding::Severity::Error);
    std::vector<std::string> errors;
    // Findings name files relative to the asset root, so the same problem reads the same in the
    // real folder and in the copy and can be dropped by comparing whole lines.
    for (const std::string& l : Lines(Validate(a.root(), 50), Finding::Severity::Error))
        if (std::find(before.begin(), before.end(), l) == before.end()) errors.push_back(l);
    // The first text covers the start of the line, up to the file or the place in it; the second
    // is a piece of the problem.
    struct Case {
        const char* file;
        const char* problem;
    };
    const Case cases[] = {
        {"error: resources/SectionPartsEasy/X1_Unknown.json: /components/1", "NoSuchComponent"},
        {"error: resources/SectionPartsEasy/X2_Dangling.json", "NoSuchSpot"},
        {"error: resources/SectionPartsEasy/X3_Outside.json: SectionPart.SectionBounds",
         "spans x -2..8 when placed, outside the field's x -5..5"},
        {"error: resources/SectionPartsEasy/X4_NoPart.json: /components", "no SectionPart component"},
        {"error: resources/SectionPartsEasy/X5_Flat.json: SectionPart.SectionBounds", "empty box"},
        {"error: resources/SectionPartsEasy/X6_Route.json: Route/P1", "point at x 7 lies outside the field's x -5..5"},
        {"error: resources/SectionPartsEasy/X7_NoRoute.json: Route", "no route"},
        {"error: resources/SectionPartsHard: ", "section folder is empty"},
        {"error: scenes/Game.json: GameManager.LevelsSectionInfos[3].difficultyState",
         "Hard takes its sections from resources/SectionPartsHard, which is empty"},
        {"error: scenes/Game.json: GameManager.LevelsSectionInfos[4].difficultyState",
         "Hard takes its sections from resources/SectionPartsHard, which is empty"},
    };
    for (const Case& c : cases) EXPECT_TRUE(HasLine(errors, c.file, c.problem)) << c.file << "\n" << Joined(errors);
    // The untouched sections stay clean: exactly the broken ones are named.
    EXPECT_EQ(errors.size(), std::size(cases)) << Joined(errors);
}

TEST(ContentValidator, LevelRecordsThatBuildNothingAreErrors) {
    AssetCopy a;
    json scene = json::parse(std::ifstream(a.root() + "/scenes/Game.json"));
    json* gm = nullptr;
    // The lambda has to be a std::function with a declared type because it calls itself. It walks
    // objects and their children and leaves gm pointing into the scene, so edits made through it
    // are part of what gets written.
    std::function<void(json&)> find = [&](json& n) {
        if (n.contains("components"))
            for (json& c : n["components"])
                if (c.value("type", "") == "GameManager") gm = &c;
        if (n.contains("children"))
            for (json& ch : n["children"]) find(ch);
    };
    for (json& o : scene["objects"]) find(o);
    // Stops the test here, before a null pointer is followed.
    ASSERT_NE(gm, nullptr);
    json& records = (*gm)["LevelsSectionInfos"];
    // A record of no sections is refused where the game reads it, naming the field.
    const json good = records;
    // records refers into the scene while good is a separate copy taken before this edit, which is
    // what makes the later restore possible.
    records[1]["SectionCount"] = 0;
    a.Write("scenes/Game", scene);
    std::vector<Finding> fs = Validate(a.root(), 50);
    std::vector<std::string> errors = Lines(fs, Finding::Severity::Error);
    EXPECT_TRUE(HasLine(errors, "scenes/Game.json: /objects/0/children/1/components/0/LevelsSectionInfos/1/SectionCount",
                        "out of range"))
        << Joined(errors);

    // Undoes the zero count first, so that the second run meets a readable list with the repeated
    // record as its only change.
    records = good;
    records.push_back({{"StartFromLevel", records[1]["StartFromLevel"]}, {"SectionCount", 2}, {"difficultyState", "Easy"}});
    // The new record was appended, so its index is the size minus one. It is worked out rather
    // than written down, so adding records to the real scene does not break the test.
    const std::string last = "GameManager.LevelsSectionInfos[" + std::to_string(records.size() - 1) + "]";
    a.Write("scenes/Game", scene);
    fs = Validate(a.root(), 50);
    std::vector<std::string> warnings = Lines(fs, Finding::Severity::Warning);
    // A second record at the same level is never the nearest.
    EXPECT_TRUE(HasLine(warnings, last, "never chosen")) << Joined(warnings);
}

// Files no level reaches are still read the way the game would read them.
TEST(ContentValidator, FilesNoSceneReachesAreReadByTheirKind) {
    AssetCopy a;
    // The colour has the usual # and six places, but Z is no hexadecimal digit.
    a.Write("materials/Orphan", {{"shader", "Lit"}, {"color", "#ZZZZZZ"}});
    // The folder must exist first, as opening a file for writing does not create it.
    fs::create_directories(a.root() + "/notes");
    a.Write("notes/Plan", {{"todo", 1}});
    json q = json::parse(std::ifstream(a.root() + "/resources/QuaysideSettings.json"));
    // A number stands where a string is expected. The other fields keep their real values, so the
    // error can be tied to this one.
    q["mediationSdkKey"] = 7;
    a.Write("resources/QuaysideSettings", q);

    std::vector<Finding> fs = Validate(a.root());
    std::vector<std::string> errors = Lines(fs, Finding::Severity::Error);
    std::vector<std::string> warnings = Lines(fs, Finding::Severity::Warning);
    EXPECT_TRUE(HasLine(errors, "materials/Orphan.json: /color", "colour")) << Joined(errors);
    EXPECT_TRUE(HasLine(errors, "resources/QuaysideSettings.json: /mediationSdkKey", "expected a string")) << Joined(errors);
    // An unread file is a warning and not an error, so it would not make the tool's exit code
    // non-zero.
    EXPECT_TRUE(HasLine(warnings, "notes/Plan.json", "nothing in the game reads this file")) << Joined(warnings);
}

TEST(ContentValidator, LevelBuildsGoThroughTheRunner) {
    AssetCopy a;
    // Tutorial levels 0..2 draw only from the tutorial folder; none of its parts can be placed.
    json noPart = Section();
    // The parts stay readable JSON but have no SectionPart, so the failure shows up when a level
    // is built from them.
    noPart["components"] = json::array();
    std::vector<std::string> stems;
    for (const auto& e : fs::directory_iterator(a.root() + "/resources/SectionPartsTutorial")) stems.push_back(e.path().stem().string());
    // A directory lists its entries in no fixed order, while the expectations below count on parts
    // taken by name.
    std::sort(stems.begin(), stems.end());
    // Level 2 uses parts 2 and 3, so four parts are the least that levels 0 to 2 need.
    ASSERT_GE(stems.size(), 4u);
    for (const std::string& t : stems) a.Write("resources/SectionPartsTutorial/" + t, noPart);

    std::vector<Finding> fs = Validate(a.root(), 3, BURROW_RUNNER_EXE);
    std::vector<std::string> errors = Lines(fs, Finding::Severity::Error);
    for (int level : {0, 1, 2})
        EXPECT_TRUE(HasLine(errors, "scenes/Game.json: level " + std::to_string(level) + ":", "built with no section")) << Joined(errors);
    // The generator's own complaints come through, once per message with the levels that logged it:
    // level L is built from tutorial parts L and L + 1.
    EXPECT_TRUE(HasLine(errors, "scenes/Game.json: level 0:", stems[0] + " has no SectionPart")) << Joined(errors);
    // Level 1 takes parts 1 and 2, level 2 takes parts 2 and 3. Part 2 is thus in both, and its
    // message is merged into one finding for levels 1-2; part 0 is in level 0 alone.
    EXPECT_TRUE(HasLine(errors, "scenes/Game.json: levels 1-2:", stems[2] + " has no SectionPart")) << Joined(errors);
}

// A 20-long section with a x2 gate and a straight route down its middle; `blocked` adds a rock
// across the whole field that no route can pass.
json OpenSection(const std::string& name, bool blocked) {
    // The half height of 10 puts the section at y -10..10, and the route runs from edge to edge.
    // The gate at y -4 comes before the item spot at y 2.
    json s = {{"name", name},
              {"components", {{{"type", "SectionPart"},
                               {"SectionBounds", {{"center", {0, 0, 0}}, {"extents", {5, 10.0, 1}}}},
                               {"itemsPositions", {"Spot"}}}}},
              {"children",
               {{{"name", "Frame"}, {"template", "templates/SectionFrame"}},
                {{"name", "Spot"}, {"transform", {{"position", {0, 2, 0}}}}},
                {{"name", "Gate"}, {"template", "templates/Gate"}, {"transform", {{"position", {0, -4, 0}}}}},
                {{"name", "Route"},
                 {"children",
                  {{{"name", "P0"}, {"transform", {{"position", {0, -10, 0}}}}},
                   {{"name", "P1"}, {"transform", {{"position", {0, 10, 0}}}}}}}}}}};
    // Scale 10 by 1 around (0, 3) covers x -5..5 and y 2.5..3.5: the full field width, past the
    // gate and the spot but before the exit at y 10. The crowd therefore enters the section and is
    // stopped inside it.
    if (blocked)
        s["children"].push_back({{"name", "Slab"},
                                 {"layer", "Walls"},
                                 {"transform", {{"position", {0, 3, -0.3}}, {"scale", {10, 1, 2.2}}}},
                                 {"components",
                                  {{{"type", "MeshFilter"}, {"mesh", "Cube"}},
                                   {{"type", "MeshRenderer"}, {"material", "materials/Rock"}},
                                   {{"type", "Rigidbody2D"}, {"bodyType", "Static"}},
                                   {{"type", "BoxCollider2D"}, {"size", {1, 1}}}}}});
    return s;
}

// Every tutorial part becomes the open section; the one named `blocked` gets the slab.
void TutorialOf(AssetCopy& a, const std::string& blocked) {
    // Rewriting a part under its own stem changes content but not names, so the order of the
    // parts, and with it the choice of parts per level, stays as it was.
    for (const auto& e : fs::directory_iterator(a.root() + "/resources/SectionPartsTutorial")) {
        std::string stem = e.path().stem().string();
        a.Write("resources/SectionPartsTutorial/" + stem, OpenSection(stem, stem == blocked));
    }
}

// The caller passes the validator in because the bot's verdicts live in it and are read after this
// returns. Whatever options it held are replaced. Autoplay keeps its default of true, and 2400
// frames, a third of the default, bound a level that never ends.
std::vector<Finding> Play(ContentValidator& v, const std::string& root, int levels) {
    ValidateOptions o;
    o.assets = root;
    o.levels = levels;
    o.runner = BURROW_RUNNER_EXE;
    o.seeds = {1, 2};
    o.frames = 2400;
    v = ContentValidator(o);
    return v.Run();
}

TEST(ContentValidator, TheRouteBotWinsEveryLevelItCanDig) {
    AssetCopy a;
    TutorialOf(a, "");
    ContentValidator v({});
    // Level 3 ends in the boss push, which the bot must see through to the kick.
    std::vector<Finding> fs = Play(v, a.root(), 4);
    std::vector<std::string> errors = Lines(fs, Finding::Severity::Error);
    // Asks for route bot errors only; other errors in the copied assets do not fail this test.
    EXPECT_FALSE(HasLine(errors, "level", "route bot")) << Joined(errors);
    // Four levels with two seeds give eight verdicts. The count is asserted because the loop below
    // would pass on an empty list.
    ASSERT_EQ(v.botResults().size(), 8u);
    for (const BotResult& r : v.botResults()) EXPECT_EQ(r.outcome, BotResult::Outcome::Won) << "level " << r.level << " seed " << r.seed;
    std::string table = ContentValidator::BotTable(v.botResults());
    EXPECT_NE(table.find("won 8 of 8"), std::string::npos) << table;
}

TEST(ContentValidator, ALevelTheBotCannotWinNamesLevelSeedAndSection) {
    AssetCopy a;
    // Level 0 is built from the first two tutorial parts; the second one is walled off.
    std::vector<std::string> stems;
    for (const auto& e : fs::directory_iterator(a.root() + "/resources/SectionPartsTutorial")) stems.push_back(e.path().stem().string());
    std::sort(stems.begin(), stems.end());
    ASSERT_GE(stems.size(), 2u);
    TutorialOf(a, stems[1]);
    ContentValidator v({});
    // One level is enough: level 0 holds parts 0 and 1, so the bot crosses the open part and gets
    // stuck in the walled one.
    std::vector<std::string> errors = Lines(Play(v, a.root(), 1), Finding::Severity::Error);
    for (const char* seed : {"level 0 seed 1", "level 0 seed 2"})
        EXPECT_TRUE(HasLine(errors, seed, "the route bot got stuck in section " + stems[1])) << Joined(errors);
    std::string table = ContentValidator::BotTable(v.botResults());
    EXPECT_NE(table.find("STUCK " + stems[1]), std::string::npos) << table;
    // One level with two seeds makes two plays, and neither is won.
    EXPECT_NE(table.find("won 0 of 2"), std::string::npos) << table;
}

// Like Play, but with chain set: levels 0 to levels-1 run in one game. A single seed means a
// single campaign, so the tests can look at the first entry.
std::vector<Finding> PlayCampaign(ContentValidator& v, const std::string& root, int levels, int idleEvery) {
    ValidateOptions o;
    o.assets = root;
    o.levels = levels;
    o.runner = BURROW_RUNNER_EXE;
    o.seeds = {1};
    o.frames = 2400;
    o.chain = true;
    o.idleEvery = idleEvery;
    v = ContentValidator(o);
    return v.Run();
}

// Every second play is idled away: each must be lost, restarted, replayed with its layout and won.
TEST(ContentValidator, ACampaignContinuesAfterWinsAndReplaysAfterALoss) {
    AssetCopy a;
    TutorialOf(a, "");
    ContentValidator v({});
    std::vector<std::string> errors = Lines(PlayCampaign(v, a.root(), 3, 2), Finding::Severity::Error);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
    ASSERT_EQ(v.campaigns().size(), 1u);
    const CampaignResult& c = v.campaigns().front();
    // With every second play idled, play 1 wins level 0, play 2 loses level 1, play 3 wins it,
    // play 4 loses level 2 and play 5 wins it: three wins and two restarts.
    EXPECT_EQ(c.levelsWon, 3);
    EXPECT_EQ(c.restarts, 2);
    // The campaign ended because the levels were done, not because frames ran out.
    EXPECT_EQ(c.reason, "levels");
}

TEST(ContentValidator, ACampaignNamesTheLevelItCannotGetPast) {
    AssetCopy a;
    std::vector<std::string> stems;
    for (const auto& e : fs::directory_iterator(a.root() + "/resources/SectionPartsTutorial")) stems.push_back(e.path().stem().string());
    std::sort(stems.begin(), stems.end());
    // The walled part is the one at index 2, so three parts must exist.
    ASSERT_GE(stems.size(), 3u);
    // Level 0 is built from parts 0 and 1, level 1 from parts 1 and 2: only level 1 is walled off.
    TutorialOf(a, stems[2]);
    ContentValidator v({});
    std::vector<std::string> errors = Lines(PlayCampaign(v, a.root(), 3, 0), Finding::Severity::Error);
    // The bot keeps digging at the wall, so the level never ends, alone as in the campaign.
    EXPECT_TRUE(HasLine(errors, "seed 1", "level 1 (section " + stems[2] + ") never ended (no result within 2400 frames); alone it is never ended"))
        << Joined(errors);
    // The campaign was to run through level 2, its last, so getting stuck in level 1 is also
    // reported as not having reached the goal.
    EXPECT_TRUE(HasLine(errors, "seed 1", "the campaign stopped before winning level 2")) << Joined(errors);
    ASSERT_EQ(v.campaigns().size(), 1u);
    // Level 0 has no walled part and is won; nothing after it is.
    EXPECT_EQ(v.campaigns().front().levelsWon, 1);
}

TEST(ContentValidator, CommandLineExitsNonZeroOnErrors) {
    AssetCopy a;
    a.EmptyFolder("resources/SectionPartsTutorial");
    // Without level builds the exit code depends on the static checks alone. Findings go to
    // standard output, so the pipe catches them without redirecting the error stream.
    std::string cmd = std::string(BURROW_VALIDATE_EXE) + " --no-levels --assets " + a.root();
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    // The code must be exactly 1: an internal error also exits non-zero, with 3, and has to fail
    // this test.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
    EXPECT_NE(out.find("error: resources/SectionPartsTutorial: section folder is empty"), std::string::npos) << out;
}

}  // namespace
}  // namespace burrow
