/*
 * Checks analytics from both ends: a component that queues level progressions and forwards them,
 * and the service that hands events to a backend or appends them to a file. The first fixture
 * swaps the service's backend for recorders, so its tests drive frames or flush by hand and then
 * look at what was recorded. The file tests install a settings store in a temporary directory
 * instead, because the store's location decides where the events are written. The queue, backend,
 * settings pointer and size cap are all static, so whatever a test changes must be put back before
 * the next one runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/settings/Settings.h"
#include "game_flow/TraceCapture.h"
#include "services/AnalyticsService.h"
#include "services/GameAnalytic.h"

namespace burrow::testing {
namespace {

// Filled by the backend callbacks in call order, so an index here also checks the order of
// sending.
struct Sent {
    std::vector<std::pair<int, std::string>> progressions;
    std::vector<std::pair<std::string, AnalyticsService::Params>> appEvents;
};

class GameAnalyticTest : public ::testing::Test {
protected:
    // The recorders go in before the component is created, so nothing it sends from its first
    // moment on can slip past them. The queue is static and is emptied here in case an earlier
    // test left records in it.
    void SetUp() override {
        Time::Reset();
        World::SetCurrent(&world);
        Settings::Use(nullptr);
        GameAnalytic::v_LevelsProgressions.clear();
        AnalyticsService::backend.progression = [this](int s, const std::string& n) { sent.progressions.push_back({s, n}); };
        AnalyticsService::backend.appEvent = [this](const std::string& n, const AnalyticsService::Params& p) {
            sent.appEvents.push_back({n, p});
        };
        analytic = world.CreateObject("Analytics")->AddComponent<GameAnalytic>();
    }
    // The callbacks capture this fixture, so they must be dropped before it is destroyed or a
    // later send would write into freed memory.
    void TearDown() override {
        AnalyticsService::backend = {};
        GameAnalytic::v_LevelsProgressions.clear();
        world.Clear();
    }
    World world;
    Sent sent;
    GameAnalytic* analytic = nullptr;
};

TEST_F(GameAnalyticTest, StartOfTheGameIsSentBeforeTheFirstFrame) {
    world.Frame(1.0f / 60.0f);
    ASSERT_EQ(sent.progressions.size(), 1u);
    EXPECT_EQ(sent.progressions[0], (std::pair<int, std::string>{1, "startTheGame"}));
    ASSERT_EQ(sent.appEvents.size(), 1u);
    EXPECT_EQ(sent.appEvents[0].first, "startTheGame");
    EXPECT_TRUE(sent.appEvents[0].second.empty());
}

TEST_F(GameAnalyticTest, RecordsLeaveWithinAFifthOfASecondEvenWhilePaused) {
    world.Frame(1.0f / 60.0f);
    // Drops the start event sent in the first frame, so the counts below cover just the queued
    // record.
    sent = {};
    Time::timeScale = 0.0f;
    GameAnalytic::AddProgression(LevelProgression(2, "Level 0"));
    // 13 frames of 1/60 s come to about 0.217 s, just over the fifth of a second allowed. With the
    // time scale at zero, scaled time stands still, so the flush has to run on real time to pass.
    for (int i = 0; i < 13; ++i) world.Frame(1.0f / 60.0f);
    ASSERT_EQ(sent.progressions.size(), 1u);
    EXPECT_EQ(sent.progressions[0], (std::pair<int, std::string>{2, "Level 0"}));
    EXPECT_TRUE(GameAnalytic::v_LevelsProgressions.empty());
}

TEST_F(GameAnalyticTest, AppEventsByStateWithTheLevelName) {
    world.Frame(1.0f / 60.0f);
    sent = {};
    GameAnalytic::AddProgression(LevelProgression(1, "Level 1"));
    GameAnalytic::AddProgression(LevelProgression(2, "Level 1"));
    GameAnalytic::AddProgression(LevelProgression(3, "Level 2"));
    // Flushes directly instead of waiting for the interval, which keeps the three records in one
    // batch and in the order they were added.
    analytic->FireAllEvents();
    ASSERT_EQ(sent.progressions.size(), 3u);
    EXPECT_EQ(sent.progressions[2], (std::pair<int, std::string>{3, "Level 2"}));
    ASSERT_EQ(sent.appEvents.size(), 2u) << "a started level has no app event";
    EXPECT_EQ(sent.appEvents[0].first, "Completed");
    EXPECT_EQ(sent.appEvents[0].second.at("LevelName"), "Level 1");
    EXPECT_EQ(sent.appEvents[1].first, "Faild");
    EXPECT_EQ(sent.appEvents[1].second.at("LevelName"), "Level 2");
}

// Follows one progression and one app event through to disk with a real store. The sink writes one
// JSON object per line, in sending order.
TEST(AnalyticsServiceTest, LocalSinkWritesBesideTheSettingsAndTraces) {
    char dir[] = "/tmp/burrow-analytics-XXXXXX";
    // mkdtemp replaces the X characters in place, which is why the path is a writable array and
    // not a string literal.
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string message;
    auto store = SettingsStore::Open(std::string(dir) + "/settings.db", message);
    Settings::Use(store.get());
    TraceCapture trace;
    AnalyticsService::ActivateAppEvents();
    AnalyticsService::SendProgression(2, "Level 3");
    AnalyticsService::LogAppEvent("Completed", {{"LevelName", "Level 3"}});
    std::ifstream in(std::string(dir) + "/analytics.jsonl");
    std::string a, b;
    ASSERT_TRUE(std::getline(in, a) && std::getline(in, b));
    auto first = nlohmann::json::parse(a), second = nlohmann::json::parse(b);
    EXPECT_EQ(first["kind"], "progression");
    EXPECT_EQ(first["state"], 2);
    EXPECT_EQ(first["name"], "Level 3");
    EXPECT_EQ(second["name"], "Completed");
    EXPECT_EQ(second["params"]["LevelName"], "Level 3");
    // Two events were sent but one trace line is expected: the progression is traced under this
    // name and the app event is not.
    auto lines = trace.Events("analytics");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["state"], 2);
    EXPECT_EQ(lines[0]["name"], "Level 3");
    // Settings was given a raw pointer, so it is detached before the store it points to is
    // destroyed.
    Settings::Use(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
}

// A settings store in a fresh directory, and the analytics files beside it.
class AnalyticsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/burrow-analytics-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::string message;
        store = SettingsStore::Open((dir / "settings.db").string(), message);
        Settings::Use(store.get());
        AnalyticsService::ActivateAppEvents();
    }
    // The cap is static and would carry over into other tests. Settings lets go of the store
    // before it is closed, and the directory is removed last, once the store no longer uses it.
    void TearDown() override {
        AnalyticsService::localFileCap = AnalyticsService::kDefaultLocalFileCap;
        Settings::Use(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }
    // A missing file gives an empty list. A line that is not valid JSON makes parse throw, which
    // fails the calling test, so reading a file also checks its format.
    std::vector<nlohmann::json> Lines(const std::filesystem::path& p) {
        std::vector<nlohmann::json> out;
        std::ifstream in(p);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::filesystem::path dir;
    std::unique_ptr<SettingsStore> store;
};

TEST_F(AnalyticsFileTest, WritingPastTheCapKeepsTwoFilesWithTheNewestEventsCurrent) {
    AnalyticsService::localFileCap = 2000;
    const std::filesystem::path current = dir / "analytics.jsonl", older = dir / "analytics.jsonl.1";
    // Each line takes at least 49 bytes, so 500 of them need over 24,000. That is many times the
    // 2000-byte cap and forces the files to roll over repeatedly, not just once.
    for (int i = 0; i < 500; ++i) AnalyticsService::SendProgression(2, "Level " + std::to_string(i));
    uintmax_t total = 0;
    int files = 0;
    // The settings database shares this directory, so only names that begin with "analytics" are
    // counted. A third file left by a rollover would show up here.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("analytics", 0) == 0) {
            ++files;
            EXPECT_LE(e.file_size(), AnalyticsService::localFileCap) << e.path();
            total += e.file_size();
        }
    EXPECT_EQ(files, 2);
    EXPECT_LT(total, 2 * AnalyticsService::localFileCap);
    // The current file ends with the last event and carries on where the older one stops.
    auto now = Lines(current), before = Lines(older);
    ASSERT_FALSE(now.empty());
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(now.back()["name"], "Level 499");
    // Skips the six characters of "Level " to get the number: "Level 473" gives 473, and the
    // current file must then open with "Level 474". A gap or a repeat would mean the rollover lost
    // or doubled an event.
    const int lastBefore = std::stoi(before.back()["name"].get<std::string>().substr(6));
    EXPECT_EQ(now.front()["name"], "Level " + std::to_string(lastBefore + 1));
}

// Events that cannot be written, or carry text that is not UTF-8, never throw and leave the
// settings working.
TEST_F(AnalyticsFileTest, AnEventThatCannotBeWrittenLosesNothingElse) {
    struct Case {
        const char* what;
        bool fileIsADirectory;
        std::string param;
    };
    // A directory with the log's name makes opening the file fail. The bytes 0xff and 0xfe can't
    // occur in UTF-8, and the JSON library throws on such text by default when it serialises.
    for (const Case& c : {Case{"unwritable file", true, "Level 1"}, Case{"not UTF-8", false, "Level \xff\xfe"}}) {
        // Clears the directory made by the first case, which would otherwise block the file in the
        // second.
        std::filesystem::remove_all(dir / "analytics.jsonl");
        if (c.fileIsADirectory) std::filesystem::create_directory(dir / "analytics.jsonl");
        Settings::SetInt("Coins", 41);
        EXPECT_NO_THROW(AnalyticsService::SendProgression(3, c.param)) << c.what;
        EXPECT_NO_THROW(AnalyticsService::LogAppEvent("Faild", {{"LevelName", c.param}})) << c.what;
        // Writes a value different from the 41 stored before the events, so reading back 42 proves
        // that this later write worked.
        Settings::SetInt("Coins", 42);
        EXPECT_EQ(Settings::GetInt("Coins"), 42) << c.what;
        if (!c.fileIsADirectory) {
            // Both events must have been written, and as parseable lines, even though their text
            // was not valid UTF-8.
            auto lines = Lines(dir / "analytics.jsonl");
            ASSERT_EQ(lines.size(), 2u) << c.what;
            EXPECT_EQ(lines[1]["name"], "Faild");
        }
    }
}

TEST(AnalyticsServiceTest, InMemorySettingsWriteNoFile) {
    Settings::Use(nullptr);
    EXPECT_EQ(AnalyticsService::LocalFile(), "");
    AnalyticsService::SendProgression(1, "Level 0");  // nothing to write to, nothing fails
}

}  // namespace
}  // namespace burrow::testing
