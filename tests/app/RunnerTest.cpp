// The headless runner as a user drives it: options, errors and repeatable traces.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/settings/SettingsStore.h"

namespace fs = std::filesystem;

namespace {
struct Result {
    int status = -1;
    std::string out;
};

// Runs a shell command, capturing its standard output.
Result RunShell(const std::string& cmd) {
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Runs burrow with `args`, capturing standard output (and standard error when asked).
Result RunBurrow(const std::string& args, bool withStderr = false) {
    return RunShell(std::string(BURROW_BIN_DIR) + "/burrow " + args +
                    (withStderr ? " 2>&1" : " 2>/dev/null"));
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("burrow-runner-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};
}  // namespace

TEST_F(RunnerTest, SameOptionsAndSeedGiveIdenticalTraces) {
    std::ofstream(dir_ / "input.jsonl") << R"({"frame": 10, "finger": "down", "x": 540, "y": 1500})" "\n"
                                        << R"({"frame": 20, "finger": "move", "x": 600, "y": 1200})" "\n"
                                        << R"({"frame": 30, "finger": "up"})" "\n";
    std::string args = "--headless --frames 240 --seed 7 --input " + (dir_ / "input.jsonl").string() + " --trace ";
    Result a = RunBurrow(args + (dir_ / "a.jsonl").string());
    Result b = RunBurrow(args + (dir_ / "b.jsonl").string());
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    std::string ta = ReadFile(dir_ / "a.jsonl"), tb = ReadFile(dir_ / "b.jsonl");
    EXPECT_FALSE(ta.empty());
    EXPECT_EQ(ta, tb);
    // Four frame_stats lines for 240 frames, and the exit line last.
    size_t stats = 0;
    for (size_t at = ta.find("\"frame_stats\""); at != std::string::npos; at = ta.find("\"frame_stats\"", at + 1)) ++stats;
    EXPECT_EQ(stats, 4u);
    std::string last = ta.substr(ta.rfind('{'));
    EXPECT_NE(last.find("\"event\": \"exit\""), std::string::npos) << last;
    EXPECT_NE(last.find("\"frames\": 240"), std::string::npos) << last;
}

TEST_F(RunnerTest, TraceToStandardOutputAndStoredLevel) {
    Result r = RunBurrow("--headless --frames 2 --level 3 --trace -");
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(R"("event": "stored", "key": "LevelIndex", "value": 3)"), std::string::npos) << r.out;
}

TEST_F(RunnerTest, SettingsFileKeepsWhatTheRunStored) {
    fs::path db = dir_ / "s.db";
    ASSERT_EQ(RunBurrow("--headless --frames 1 --level 4 --settings " + db.string()).status, 0);
    std::string message;
    auto store = burrow::SettingsStore::Open(db.string(), message);
    EXPECT_TRUE(message.empty()) << message;
    EXPECT_EQ(store->GetInt("LevelIndex", -1), 4);
}

TEST_F(RunnerTest, AWonLevelContinuesToTheNextAndTheStoredBalanceIsWhatLanded) {
    // The route bot plays the first level; the runner presses continue 5 s after its end screen.
    fs::path db = dir_ / "s.db";
    Result r = RunBurrow("--headless --autoplay --levels 2 --frames 2400 --settings " + db.string() + " --trace -");
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(R"("event": "win")"), std::string::npos);
    EXPECT_NE(r.out.find(R"("event": "panel", "name": "completed")"), std::string::npos);
    EXPECT_NE(r.out.find(R"("event": "level_built", "index": 1)"), std::string::npos) << "continue built the next level";
    // The last balance line is what the wallet holds; the store must hold the same.
    size_t at = r.out.rfind(R"("event": "balance", "value": )");
    ASSERT_NE(at, std::string::npos);
    int balance = std::stoi(r.out.substr(at + std::strlen(R"("event": "balance", "value": )")));
    EXPECT_GT(balance, 0);
    std::string message;
    auto store = burrow::SettingsStore::Open(db.string(), message);
    EXPECT_EQ(store->GetInt("Coins", -1), balance);
    EXPECT_EQ(store->GetInt("LevelIndex", -1), 1);
}

struct BadRun {
    const char* args;
    const char* says;
};

class RunnerErrorTest : public RunnerTest, public ::testing::WithParamInterface<BadRun> {};

TEST_P(RunnerErrorTest, RefusedWithOneClearLine) {
    std::ofstream(dir_ / "bad.jsonl") << R"({"frame": 1, "finger": "wiggle", "x": 1, "y": 2})" "\n";
    std::string args = GetParam().args;
    size_t at = args.find("BAD");
    if (at != std::string::npos) args.replace(at, 3, (dir_ / "bad.jsonl").string());
    Result r = RunBurrow(args, true);
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(GetParam().says), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Options, RunnerErrorTest,
    ::testing::Values(BadRun{"--headless --frobnicate", "frobnicate"},
                      BadRun{"--headless --input /nonexistent/file.jsonl", "/nonexistent/file.jsonl"},
                      BadRun{"--headless --input BAD", "line 1 /finger"},
                      BadRun{"--headless --screenshot nope", "FRAME:FILE"},
                      BadRun{"--headless --size 10", "WxH"},
                      BadRun{"--headless --trace /nonexistent/dir/t.jsonl", "cannot write the trace file"},
                      BadRun{"--seed 5 --frames 1", "--seed needs --headless"}));

// The game scene loads after the loading screen; a broken reference in it is reported, not a crash.
TEST_F(RunnerTest, AMalformedGameSceneEndsTheRunWithItsFileAndField) {
    fs::path assets = dir_ / "assets";
    fs::copy(BURROW_ASSETS_DIR, assets, fs::copy_options::recursive);
    std::string scene = ReadFile(assets / "scenes" / "Game.json");
    size_t at = scene.find("\"templates/BossPart\"");
    ASSERT_NE(at, std::string::npos);
    scene.replace(at, std::strlen("\"templates/BossPart\""), "\"templates/NoSuchPart\"");
    std::ofstream(assets / "scenes" / "Game.json") << scene;
    Result r = RunBurrow("--headless --frames 400 --assets " + assets.string(), true);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("scenes/Game.json"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("BossPartPrefab"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("templates/NoSuchPart"), std::string::npos) << r.out;
}

// The level benchmark reads this summary: only played frames count, and every build is timed.
TEST_F(RunnerTest, TimingsSummariseThePlayedFramesAndTheLevelBuild) {
    Result r = RunBurrow("--headless --autoplay --timings --level 0 --frames 900 --trace -");
    ASSERT_EQ(r.status, 0);
    size_t at = r.out.find("\"event\": \"timings\"");
    ASSERT_NE(at, std::string::npos) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    std::string line = r.out.substr(at, r.out.find('\n', at) - at);
    for (const char* key : {"\"update_ms_median\"", "\"update_ms_p99\"", "\"physics_ms_median\"", "\"physics_ms_p99\"",
                            "\"step_ms_median\"", "\"step_ms_p99\"", "\"rebuilds_per_s\"", "\"build_ms\": ["})
        EXPECT_NE(line.find(key), std::string::npos) << key << " in " << line;
    // Loading takes about 200 frames and is not play.
    int played = std::stoi(line.substr(line.find("\"played_frames\": ") + 17));
    EXPECT_GT(played, 0);
    EXPECT_LT(played, 900 - 180);
    // The worst frame is no better than either 99th percentile, and it was a played frame.
    auto number = [&](const char* key) { return std::stod(line.substr(line.find(key) + std::strlen(key))); };
    const double worst = number("\"frame_ms_max\": ");
    EXPECT_GE(worst, number("\"update_ms_p99\": "));
    EXPECT_GE(worst, number("\"physics_ms_p99\": "));
    // Per step over the frames that stepped: never zero, and no step outlasts the worst frame.
    const double stepMedian = number("\"step_ms_median\": "), stepP99 = number("\"step_ms_p99\": ");
    EXPECT_GT(stepMedian, 0.0);
    EXPECT_GE(stepP99, stepMedian);
    EXPECT_GE(worst, stepP99);
    const double worstAt = number("\"frame_max_at\": ");
    EXPECT_GE(worstAt, 900 - played);
    EXPECT_LT(worstAt, 900);
    // Guys at full speed move less than their radius a step: few steps need sweeping.
    const double swept = number("\"swept_share\": ");
    EXPECT_GE(swept, 0.0);
    EXPECT_LT(swept, 0.5);
    // Without --timings the trace stays free of wall-clock values.
    EXPECT_EQ(RunBurrow("--headless --autoplay --level 0 --frames 300 --trace -").out.find("timings"), std::string::npos);
}

// Without a trace the summary still reaches standard output, with the steady frames' allocations:
// counted by the game's operator new, or null where the address sanitizer keeps its own.
TEST_F(RunnerTest, TimingsWithoutATraceCountTheSteadyFramesAllocations) {
    Result r = RunBurrow("--headless --autoplay --timings --level 0 --frames 900");
    ASSERT_EQ(r.status, 0);
    size_t at = r.out.find("{\"event\":\"timings\"");
    ASSERT_NE(at, std::string::npos) << r.out;
    nlohmann::json t = nlohmann::json::parse(r.out.substr(at, r.out.find('\n', at) - at));
    // Steady frames are the played frames after the level's first second.
    ASSERT_TRUE(t["steady_frames"].is_number());
    EXPECT_EQ(t["steady_frames"].get<int>(), t["played_frames"].get<int>() - 60);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(t["allocs"].is_null());
#else
    ASSERT_TRUE(t["allocs"].is_number()) << t.dump();
    EXPECT_LE(t["alloc_frames"].get<int>(), t["steady_frames"].get<int>());
    EXPECT_LE(t["allocs_max"].get<uint64_t>(), t["allocs"].get<uint64_t>());
    if (t["allocs_max"].get<int>() > 0) {
        EXPECT_GT(t["allocs_max_frame"].get<int>(), 60);
    }
#endif
}

// --frames caps a run; an explicit --levels still ends it once those levels are over.
TEST_F(RunnerTest, ExplicitLevelsEndARunBeforeItsFrameCap) {
    Result r = RunBurrow("--headless --autoplay --level 0 --levels 1 --frames 20000 --trace -");
    ASSERT_EQ(r.status, 0);
    ASSERT_NE(r.out.find("\"event\": \"win\""), std::string::npos) << "the bot wins the first level";
    std::string last = r.out.substr(r.out.rfind("{\"frame\""));
    EXPECT_NE(last.find("\"reason\": \"levels\""), std::string::npos) << last;
    int frames = std::stoi(last.substr(last.find("\"frames\": ") + 10));
    EXPECT_LT(frames, 20000);
}

// Level pairs that once failed only when played in a row, each for a different thing the first
// level left behind: the destroyed boss part's crowd read by the next build (a crash), a pooled guy
// whose body woke where its last life ended (the crowd seemed to leap up the course), survivors
// that brought a bonus level's speed into the next start crowd, and locks on enemies of a past life.
struct LevelPair {
    int level;
    int seed;
};

class LevelPairTest : public RunnerTest, public ::testing::WithParamInterface<LevelPair> {};

TEST_P(LevelPairTest, BothLevelsOfThePairAreWon) {
    const LevelPair p = GetParam();
    Result r = RunBurrow("--headless --autoplay --levels 2 --level-frames 7200 --level " + std::to_string(p.level) +
                         " --seed " + std::to_string(p.seed) + " --trace -");
    ASSERT_EQ(r.status, 0) << "the run crashed";
    size_t wins = 0;
    for (size_t at = r.out.find(R"("event": "win")"); at != std::string::npos; at = r.out.find(R"("event": "win")", at + 1)) ++wins;
    EXPECT_EQ(wins, 2u);
    EXPECT_NE(r.out.find(R"("level_built", "index": )" + std::to_string(p.level + 1)), std::string::npos);
    EXPECT_NE(r.out.find(R"("reason": "levels")"), std::string::npos) << r.out.substr(r.out.size() > 300 ? r.out.size() - 300 : 0);
}

INSTANTIATE_TEST_SUITE_P(InARow, LevelPairTest,
                         ::testing::Values(LevelPair{8, 12}, LevelPair{15, 12}, LevelPair{24, 1}, LevelPair{40, 21}),
                         [](const ::testing::TestParamInfo<LevelPair>& i) {
                             return "Level" + std::to_string(i.param.level) + "Seed" + std::to_string(i.param.seed);
                         });

// A stroke straight down level 1 leaves the crowd resting on a shelf: once it has stood still for
// 10 s with no finger down the level is lost, and the failed screen offers the restart.
TEST_F(RunnerTest, ACrowdThatStandsStillWithNoFingerDownLosesTheLevel) {
    std::ofstream in(dir_ / "straight.jsonl");
    in << R"({"frame": 200, "finger": "down", "world": [0, 2]})" "\n";
    for (int f = 201; f <= 1360; ++f)
        in << R"({"frame": )" << f << R"(, "finger": "move", "world": [0.0, )" << 2.0 + 0.05 * (f - 200) << "]}\n";
    in << R"({"frame": 1361, "finger": "up"})" "\n";
    in.close();
    Result r = RunBurrow("--headless --size 540x960 --level 1 --frames 3000 --input " + (dir_ / "straight.jsonl").string() +
                         " --trace -");
    ASSERT_EQ(r.status, 0);
    size_t stalled = r.out.find("the crowd has stalled");
    ASSERT_NE(stalled, std::string::npos);
    EXPECT_NE(r.out.find(R"("event": "game_over")", stalled), std::string::npos);
    EXPECT_NE(r.out.find(R"("event": "panel", "name": "failed")", stalled), std::string::npos);
    EXPECT_EQ(r.out.find(R"("event": "win")"), std::string::npos);
}

// The in-game screen's corner button starts the level again, as the failed panel's restart does:
// the same layout, the start panel, nothing won or lost.
TEST_F(RunnerTest, TheInGameRestartReplaysTheLevel) {
    // Where the button is, as the dump tells a script.
    std::ofstream(dir_ / "start.jsonl") << R"({"frame": 300, "finger": "down", "x": 540, "y": 900})" "\n"
                                        << R"({"frame": 305, "finger": "up"})" "\n";
    ASSERT_EQ(RunBurrow("--headless --level 1 --frames 360 --input " + (dir_ / "start.jsonl").string() + " --dump " +
                        (dir_ / "d.json").string()).status, 0);
    std::string dump = ReadFile(dir_ / "d.json");
    size_t at = dump.find(R"("path":"Canvas/InGame/Restart")");
    ASSERT_NE(at, std::string::npos) << dump.substr(dump.find("\"ui\""));
    size_t rect = dump.find(R"("rect":[)", at) + 8;
    float x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(dump.c_str() + rect, "%f,%f,%f,%f", &x, &y, &w, &h), 4);
    std::ofstream in(dir_ / "restart.jsonl");
    in << R"({"frame": 300, "finger": "down", "x": 540, "y": 900})" "\n" << R"({"frame": 305, "finger": "up"})" "\n";
    in << R"({"frame": 400, "finger": "down", "x": )" << x + w / 2 << R"(, "y": )" << y + h / 2 << "}\n";
    in << R"({"frame": 402, "finger": "up"})" "\n";
    in.close();
    Result r = RunBurrow("--headless --level 1 --frames 500 --input " + (dir_ / "restart.jsonl").string() + " --trace -");
    ASSERT_EQ(r.status, 0);
    size_t first = r.out.find(R"("event": "level_built", "index": 1)");
    ASSERT_NE(first, std::string::npos);
    size_t second = r.out.find(R"("event": "level_built", "index": 1)", first + 1);
    ASSERT_NE(second, std::string::npos) << "the restart built the level again";
    auto sections = [&](size_t from) { size_t s = r.out.find("\"sections\"", from); return r.out.substr(s, r.out.find(']', s) - s); };
    EXPECT_EQ(sections(first), sections(second));
    EXPECT_NE(r.out.find(R"("event": "panel", "name": "start")", second), std::string::npos);
    EXPECT_EQ(r.out.find(R"("event": "game_over")"), std::string::npos);
}

// Ten against ten at level 1's final crowd: the last guy dies a moment before the last enemy. The
// level is lost, and the wiped-out crowd's reward must not be paid over the failed panel. The tie
// hangs on the exact course of the physics (here a stroke 0.195 m right of the middle): a change
// to the physics can need the stroke moved again to find a tie.
TEST_F(RunnerTest, ALostLevelPaysNothingMore) {
    Result r = RunBurrow("--headless --size 540x960 --seed 1 --level 1 --frames 1700 --input " BURROW_TESTS_DIR
                         "/app/inputs/level1-tie.jsonl --trace -");
    ASSERT_EQ(r.status, 0);
    size_t lost = r.out.find(R"("event": "game_over")");
    ASSERT_NE(lost, std::string::npos);
    EXPECT_NE(r.out.find(R"("crowd": "FinalCrowd", "count": 0)", lost), std::string::npos) << "the tie is no longer a tie";
    EXPECT_EQ(r.out.find(R"("event": "coins")", lost), std::string::npos);
    EXPECT_EQ(r.out.find(R"("event": "win")"), std::string::npos);
}

namespace {
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}
}  // namespace

// Two quick taps on CLAIM under the bonus gear of level 3's completed screen: the advertisement
// answers the first at once, and the gear pays once, from the level's own coins.
TEST_F(RunnerTest, TwoTapsOnTheGearsClaimPayOnce) {
    std::ofstream(dir_ / "claim.jsonl") << R"({"frame": 1300, "finger": "down", "x": 270, "y": 909})" "\n"
                                        << R"({"frame": 1302, "finger": "up"})" "\n"
                                        << R"({"frame": 1304, "finger": "down", "x": 270, "y": 909})" "\n"
                                        << R"({"frame": 1306, "finger": "up"})" "\n";
    Result r = RunBurrow("--headless --size 540x960 --seed 1 --level 2 --autoplay --frames 1700 --input " +
                         (dir_ / "claim.jsonl").string() + " --trace -");
    ASSERT_EQ(r.status, 0);
    ASSERT_NE(r.out.find(R"("event": "panel", "name": "completed")"), std::string::npos);
    EXPECT_EQ(Count(r.out, "rewarded requested"), 1u);
    EXPECT_EQ(Count(r.out, R"("direct": true)"), 1u) << "one payout";
    EXPECT_NE(r.out.find(R"("amount": 50, "direct": true, "level_coins": 100)"), std::string::npos);
    EXPECT_EQ(Count(r.out, R"("event": "panel", "name": "rewardcards")"), 1u);
}

// A balance at the int maximum stays there through a won level: it is never stored wrapped.
TEST_F(RunnerTest, ABalanceAtTheIntMaximumSurvivesAWonLevel) {
    fs::path db = dir_ / "s.db";
    {
        std::string message;
        auto store = burrow::SettingsStore::Open(db.string(), message);
        ASSERT_TRUE(store) << message;
        store->SetInt("Coins", 2147483647);
    }
    Result r = RunBurrow("--headless --size 540x960 --autoplay --frames 1700 --settings " + db.string() + " --trace -");
    ASSERT_EQ(r.status, 0);
    ASSERT_NE(r.out.find(R"("event": "win")"), std::string::npos);
    ASSERT_NE(r.out.find(R"("event": "coins")"), std::string::npos);
    EXPECT_EQ(r.out.find(R"("key": "Coins", "value": -)"), std::string::npos) << "stored wrapped";
    EXPECT_EQ(r.out.find(R"("event": "balance", "value": -)"), std::string::npos);
    std::string message;
    auto store = burrow::SettingsStore::Open(db.string(), message);
    EXPECT_EQ(store->GetInt("Coins", -1), 2147483647);
}

// GUYS purchases on the start panel of level 1 (10 start guys; the line's levels give 5, 10, 15, ...
// extra guys in total). The crowd on the field, the counter's trace and the next build must agree:
// a second level bought on top of one bought in an earlier session was counted twice, and the
// counter stayed at the crowd before the last purchase.
struct GuysPurchase {
    const char* name;
    int boughtBefore;  // "ShopedItemIndex100" stored before the run; -1: nothing bought
    int taps;          // on the GUYS button
    int guys;          // expected in the crowd afterwards
};

void PrintTo(const GuysPurchase& c, std::ostream* os) { *os << c.name; }

class GuysPurchaseTest : public RunnerTest, public ::testing::WithParamInterface<GuysPurchase> {};

TEST_P(GuysPurchaseTest, TheCrowdAndItsCounterFollowThePurchaseAtOnce) {
    const GuysPurchase c = GetParam();
    fs::path db = dir_ / "s.db";
    {
        std::string message;
        auto store = burrow::SettingsStore::Open(db.string(), message);
        ASSERT_TRUE(message.empty()) << message;
        store->SetInt("Coins", 1000);
        if (c.boughtBefore >= 0) {
            store->SetInt("ShopedItemIndex100", c.boughtBefore);
            store->SetInt("CurrentItemIndex100", c.boughtBefore + 1);
        }
    }
    std::ofstream in(dir_ / "buy.jsonl");
    for (int i = 0; i < c.taps; ++i)
        in << R"({"frame": )" << 250 + 50 * i << R"(, "finger": "down", "x": 100.0, "y": 893.0})" << "\n"
           << R"({"frame": )" << 253 + 50 * i << R"(, "finger": "up"})" << "\n";
    in.close();
    Result r =
        RunBurrow("--headless --size 540x960 --level 1 --frames 420 --settings " + db.string() + " --input " +
                  (dir_ / "buy.jsonl").string() + " --dump " + (dir_ / "d.json").string() + " --trace -");
    ASSERT_EQ(r.status, 0);
    int purchases = 0, lastCount = -1;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json e = nlohmann::json::parse(line);
        if (e["event"] == "guys") lastCount = e["count"];
        if (e["event"] == "log" && e["text"].get<std::string>().rfind("Upgrade ID : 100", 0) == 0)
            ++purchases;
    }
    ASSERT_EQ(purchases, c.taps) << "every tap reached the GUYS button";
    nlohmann::json dump = nlohmann::json::parse(ReadFile(dir_ / "d.json"));
    EXPECT_EQ(static_cast<int>(dump["guys"].size()), c.guys);
    EXPECT_EQ(lastCount, c.guys) << "the counter follows the crowd";
}

INSTANTIATE_TEST_SUITE_P(StartPanel, GuysPurchaseTest,
                         ::testing::Values(GuysPurchase{"ThreeLevelsInOneSession", -1, 3, 10 + 15},
                                           GuysPurchase{"TheSecondLevelAfterARelaunch", 0, 1, 10 + 10}),
                         [](const ::testing::TestParamInfo<GuysPurchase>& i) {
                             return std::string(i.param.name);
                         });

// --level takes the levels the game has; anything else is refused before the game starts (the
// largest int once showed "Level -2147483648").
TEST_F(RunnerTest, ALevelOutsideTheGamesLevelsIsRefusedWithOneLine) {
    for (const char* bad : {"10000", "2147483647", "-1", "99999999999", "3x", "+5"}) {
        const std::string value = bad;
        Result r = RunBurrow("--headless --frames 2 --level " + value, true);
        EXPECT_EQ(r.status, 2) << value;
        EXPECT_EQ(r.out, "burrow: --level wants a level index from 0 to 9999, got \"" + value + "\"\n");
    }
    Result last = RunBurrow("--headless --frames 200 --level 9999 --trace -");
    ASSERT_EQ(last.status, 0);
    EXPECT_NE(last.out.find(R"("event": "level_built", "index": 9999,)"), std::string::npos);
}

// A store written by something else may hold any index: the game plays the nearest level it has.
TEST_F(RunnerTest, AStoredLevelIndexOutsideTheGamesLevelsPlaysTheNearestOne) {
    struct Case {
        int stored, played;
        const char* file;
    } cases[] = {{2147483647, 9999, "high.db"}, {-7, 0, "low.db"}};
    for (const Case& c : cases) {
        fs::path db = dir_ / c.file;
        {
            std::string message;
            auto store = burrow::SettingsStore::Open(db.string(), message);
            store->SetInt("LevelIndex", c.stored);
        }
        Result r = RunBurrow("--headless --frames 200 --settings " + db.string() + " --trace -", true);
        ASSERT_EQ(r.status, 0);
        EXPECT_NE(r.out.find(R"("event": "level_built", "index": )" + std::to_string(c.played) + ","),
                  std::string::npos)
            << "stored " << c.stored;
        EXPECT_NE(r.out.find("stored LevelIndex " + std::to_string(c.stored) + " is outside"),
                  std::string::npos);
    }
}

// A level's layout (sections, final crowd, star reference) follows from the run's seed and its
// index alone: playing the level before it first changes nothing, another seed changes it.
TEST_F(RunnerTest, ALevelsLayoutDoesNotDependOnWhatWasPlayedBeforeIt) {
    auto built = [](const std::string& trace, int index) {
        const std::string key = R"("event": "level_built", "index": )" + std::to_string(index) + ",";
        size_t at = trace.find(key);
        return at == std::string::npos ? std::string() : trace.substr(at, trace.find('\n', at) - at);
    };
    Result chain = RunBurrow("--headless --autoplay --level 6 --levels 2 --trace -");
    ASSERT_EQ(chain.status, 0);
    ASSERT_NE(chain.out.find(R"("event": "win")"), std::string::npos) << "the bot wins level 6 and continues";
    Result alone = RunBurrow("--headless --level 7 --frames 200 --trace -");
    Result other = RunBurrow("--headless --level 7 --frames 200 --seed 2 --trace -");
    ASSERT_FALSE(built(alone.out, 7).empty());
    EXPECT_EQ(built(chain.out, 7), built(alone.out, 7));
    EXPECT_NE(built(other.out, 7), built(alone.out, 7));
}

// The window seeds every launch from the clock (it once played the same "random" layouts at every
// launch) and says its seed, with which a headless run builds the same levels again.
TEST_F(RunnerTest, TheWindowSeedsEachLaunchFromTheClockAndSaysTheSeed) {
    // The window runs until it is closed: SDL turns the interrupt into a quit. The seed is said
    // before the window opens; EGL needs no display.
    auto launch = [this](const char* db) {
        return RunShell("SDL_VIDEODRIVER=offscreen timeout -s INT -k 5 2 " + std::string(BURROW_BIN_DIR) +
                        "/burrow --level 7 --settings " + (dir_ / db).string() + " --trace - 2>/dev/null");
    };
    auto seedOf = [](const std::string& trace) {
        const std::string key = R"("text": "random seed )";
        size_t at = trace.find(key);
        return at == std::string::npos
                   ? std::string()
                   : trace.substr(at + key.size(), trace.find('"', at + key.size()) - at - key.size());
    };
    Result first = launch("a.db");
    Result second = launch("b.db");
    const std::string seed = seedOf(first.out);
    ASSERT_FALSE(seed.empty()) << first.out.substr(0, 400);
    EXPECT_NE(seedOf(second.out), seed);
    EXPECT_EQ(RunBurrow("--headless --seed " + seed + " --frames 1").status, 0)
        << "the seed said is one --seed takes";
}

// A headless run draws only the frames it captures, so a long run costs no more than a short one.
TEST_F(RunnerTest, AScreenshotRunDrawsOnlyTheCapturedFrames) {
    struct Case {
        std::vector<int> frames;          // one screenshot at each
        std::vector<int> drawnAtEachShot;  // frames drawn so far, as each is written
    };
    for (const Case& c : {Case{{295}, {1}}, Case{{10, 10, 200}, {1, 1, 2}}}) {
        std::ostringstream shots;
        for (size_t i = 0; i < c.frames.size(); ++i)
            shots << " --screenshot " << c.frames[i] << ":" << (dir_ / "s").string() << i << ".png";
        fs::path trace = dir_ / "t.jsonl";
        std::ostringstream args;
        args << "--headless --size 270x480 --frames 300" << shots.str() << " --trace " << trace.string();
        Result r = RunBurrow(args.str(), true);
        if (r.out.find("offscreen GL context") != std::string::npos) GTEST_SKIP() << r.out;
        ASSERT_EQ(r.status, 0) << r.out;
        std::vector<int> drawn;
        std::istringstream lines(ReadFile(trace));
        for (std::string line; std::getline(lines, line);) {
            nlohmann::json j = nlohmann::json::parse(line);
            if (j.value("event", "") != "screenshot") continue;
            EXPECT_TRUE(fs::exists(j.value("file", ""))) << line;
            drawn.push_back(j.value("frames_drawn", -1));
        }
        EXPECT_EQ(drawn, c.drawnAtEachShot) << shots.str();
    }
}

// A frame drawn first, with no frame before it drawn, looks as it would had every frame been
// drawn: nothing the picture needs is left to the frames skipped. (Drawing earlier frames moves
// later heap addresses; opaque surfaces meeting at equal depth once took their order from those.)
TEST_F(RunnerTest, ACapturedFrameLooksTheSameWithOrWithoutFramesDrawnBeforeIt) {
    const std::string run = "--headless --level 0 --size 540x960 --frames 800";
    const fs::path alone = dir_ / "alone.png", warmed = dir_ / "warmed.png";
    std::ostringstream first, second;
    first << run << " --screenshot 795:" << alone.string();
    second << run << " --screenshot 700:" << (dir_ / "early.png").string() << " --screenshot 795:" << warmed.string();
    Result a = RunBurrow(first.str(), true);
    if (a.out.find("offscreen GL context") != std::string::npos) GTEST_SKIP() << a.out;
    ASSERT_EQ(a.status, 0) << a.out;
    Result b = RunBurrow(second.str(), true);
    ASSERT_EQ(b.status, 0) << b.out;
    const std::string pa = ReadFile(alone), pb = ReadFile(warmed);
    ASSERT_FALSE(pa.empty());
    EXPECT_TRUE(pa == pb) << "frame 795 drawn first differs from frame 795 drawn after frame 700";
}

// A won first level, and every way through its completed panel, tapped as a player taps at
// 1080x1920: the gear claimed or not, the reward cards or (three keys held) the mystery boxes,
// the advertisements watched or closed. Every path reaches the next level's start panel.
struct CompletedPath {
    const char* name;
    bool claimGear;
    bool threeKeys;
    const char* ads;
    bool interstitialRule;  // after a paid gear no interstitial is asked for
};

class CompletedPanelTest : public RunnerTest, public ::testing::WithParamInterface<CompletedPath> {};

TEST_P(CompletedPanelTest, EveryPathReachesTheNextLevelsStartPanel) {
    const CompletedPath p = GetParam();
    fs::path db = dir_ / "s.db";
    if (p.threeKeys) {
        std::string message;
        auto store = burrow::SettingsStore::Open(db.string(), message);
        store->SetInt("KeyC", 3);
    }
    std::ofstream in(dir_ / "taps.jsonl");
    int frame = 1300;
    auto tap = [&](int x, int y, int wait) {
        in << R"({"frame": )" << frame << R"(, "finger": "down", "x": )" << x << R"(, "y": )" << y << "}\n"
           << R"({"frame": )" << frame + 2 << R"(, "finger": "up"})" "\n";
        frame += wait;
    };
    if (p.claimGear) tap(540, 1820, 90);  // CLAIM under the gear; paid, the reward step follows 1 s later
    if (!p.claimGear || std::string(p.ads) != "succeeded") tap(540, 1430, 30);  // the main page's next button
    if (p.threeKeys) {
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 3; ++i) tap(250 + 290 * i, 730 + 290 * round, 15);  // a row of boxes
            if (round < 2) tap(540, 1520, 30);  // +3 KEYS
        }
        tap(540, 1700, 60);  // continue
    } else {
        tap(540, 920, 150);   // the middle card
        tap(880, 1210, 30);   // claim the last card (the first one left is the item card)
        tap(540, 1560, 60);   // continue
    }
    in.close();
    Result r = RunBurrow("--headless --autoplay --level 0 --frames " + std::to_string(frame + 30) + " --ads " + p.ads +
                         " --settings " + db.string() + " --input " + (dir_ / "taps.jsonl").string() + " --trace -");
    ASSERT_EQ(r.status, 0);
    const std::string step = p.threeKeys ? R"("name": "mysteryboxes")" : R"("name": "rewardcards")";
    ASSERT_NE(r.out.find(R"("event": "panel", "name": "progression")"), std::string::npos) << r.out.substr(0, 2000);
    size_t at = r.out.find(step);
    ASSERT_NE(at, std::string::npos) << "the reward step opened";
    EXPECT_EQ(Count(r.out, step), 1u);
    size_t built = r.out.find(R"("event": "level_built", "index": 1)", at);
    ASSERT_NE(built, std::string::npos) << "continue built the next level";
    EXPECT_NE(r.out.find(R"("event": "panel", "name": "start")", built), std::string::npos);
    if (p.interstitialRule) {
        EXPECT_EQ(Count(r.out, "ShowInterstitial"), 0u);
    }
    const bool watched = std::string(p.ads) == "succeeded";
    if (p.threeKeys) {
        // Three keys, then three more twice when the refills are watched.
        EXPECT_EQ(Count(r.out, R"("key": "KeyC", "value": 0)"), watched ? 3u : 1u);
        EXPECT_EQ(Count(r.out, R"("key": "KeyC", "value": 3)"), watched ? 2u : 0u);
    } else {
        // The pick pays; the claimed card pays only when its advertisement was watched.
        size_t paid = 0;
        for (size_t a = r.out.find(R"("direct": false)", at); a != std::string::npos; a = r.out.find(R"("direct": false)", a + 1))
            ++paid;
        EXPECT_EQ(paid, watched ? 2u : 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Level1, CompletedPanelTest,
    ::testing::Values(CompletedPath{"GearCardsWatched", true, false, "succeeded", true},
                      CompletedPath{"NoGearCardsClosed", false, false, "closed", false},
                      CompletedPath{"GearBoxesClosed", true, true, "closed", false},
                      CompletedPath{"NoGearBoxesWatched", false, true, "succeeded", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A player opens the shop from the start panel, pages to the hats, buys the cap (which selects
// it), goes back and plays; the next launch finds the cap stored and every guy wearing it.
TEST_F(RunnerTest, ABoughtSkinIsSelectedStoredAndWornAfterARelaunch) {
    fs::path db = dir_ / "s.db";
    {
        std::string message;
        auto store = burrow::SettingsStore::Open(db.string(), message);
        ASSERT_TRUE(message.empty()) << message;
        store->SetInt("Coins", 500);
    }
    // Taps at the centres the dump gives at 540x960: SKINS, the HATS tab, the cap's price, BACK.
    const int taps[][3] = {{200, 475, 310}, {230, 375, 200}, {320, 270, 399}, {350, 270, 885}};
    std::ofstream in(dir_ / "shop.jsonl");
    for (const auto& t : taps)
        in << R"({"frame": )" << t[0] << R"(, "finger": "down", "x": )" << t[1] << R"(, "y": )" << t[2] << "}\n"
           << R"({"frame": )" << t[0] + 3 << R"(, "finger": "up"})" << "\n";
    in.close();
    Result r = RunBurrow("--headless --size 540x960 --frames 400 --settings " + db.string() + " --input " +
                         (dir_ / "shop.jsonl").string() + " --dump " + (dir_ / "d.json").string() + " --trace -");
    ASSERT_EQ(r.status, 0);
    std::vector<std::string> panels;
    int balance = -1;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json e = nlohmann::json::parse(line);
        if (e["event"] == "panel") panels.push_back(e["name"]);
        if (e["event"] == "balance") balance = e["value"];
    }
    EXPECT_EQ(panels, (std::vector<std::string>{"start", "shop", "start"}));
    EXPECT_EQ(balance, 350) << "the cap costs 150";
    nlohmann::json dump = nlohmann::json::parse(ReadFile(dir_ / "d.json"));
    std::vector<std::string> buttons;
    for (const auto& b : dump["ui"]) buttons.push_back(b["name"]);
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "Shop_Button"), buttons.end()) << dump["ui"].dump();

    {
        std::string message;
        auto store = burrow::SettingsStore::Open(db.string(), message);
        EXPECT_EQ(store->GetInt("SHOPED_Items14863", -1), 1);
        EXPECT_EQ(store->GetInt("SELECTED_Item_1", -1), 1);
    }
    // Relaunch: each guy's skin handler shows hat 1 as it starts.
    Result again = RunBurrow("--headless --size 540x960 --frames 240 --settings " + db.string() + " --trace -");
    ASSERT_EQ(again.status, 0);
    int shown = 0, guys = 0;
    std::istringstream relaunch(again.out);
    for (std::string line; std::getline(relaunch, line);) {
        nlohmann::json e = nlohmann::json::parse(line);
        if (e["event"] == "log" && e["text"] == "1 : 1") ++shown;
        if (e["event"] == "guys") guys = e["count"];
    }
    EXPECT_GT(guys, 0);
    EXPECT_EQ(shown, guys) << "every guy of the start crowd wears the cap";
}
