// The boss level's push platform through the whole game: its door opens on the wipe-out of the
// final crowd, never at the level build, neither on the first play nor on a restart; and the view
// holds the push itself while it runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RunTrace {
    int status = -1;
    std::vector<nlohmann::json> events;
};

RunTrace RunBurrow(const std::string& args) {
    std::string cmd = std::string(BURROW_BIN_DIR) + "/burrow --headless --trace - " + args + " 2>/dev/null";
    RunTrace r;
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) r.events.push_back(nlohmann::json::parse(line));
    return r;
}

// One play of a level: the events from its build to the next build.
struct Play {
    int index = -1;
    std::string end;
    int built = -1;
    int firstSeen = -1;       // the final crowd's first count in play
    int wiped = -1;           // the final crowd's first count of 0
    int firstDoorSound = -1;  // fireworks or fitality before the win
    int win = -1;
    int gameOver = -1;
};

// Events of a build's frame belong to the level built then, even those traced before its
// `level_built` line (the build plays its sounds first).
std::vector<Play> Plays(const RunTrace& r) {
    std::vector<Play> plays;
    for (const nlohmann::json& e : r.events)
        if (e.value("event", "") == "level_built") {
            Play p;
            p.index = e["index"].get<int>();
            p.end = e["end"].get<std::string>();
            p.built = e["frame"].get<int>();
            plays.push_back(p);
        }
    for (const nlohmann::json& e : r.events) {
        const std::string ev = e.value("event", "");
        const int frame = e.value("frame", -1);
        Play* at = nullptr;
        for (Play& p : plays)
            if (p.built <= frame) at = &p;
        if (!at) continue;
        Play& p = *at;
        if (ev == "enemies" && e.value("crowd", "") == "FinalCrowd") {
            if (p.firstSeen < 0) p.firstSeen = frame;
            if (p.wiped < 0 && e["count"].get<int>() == 0) p.wiped = frame;
        } else if (ev == "sound" && p.win < 0 && p.firstDoorSound < 0) {
            const std::string clip = e.value("clip", "");
            if (clip == "fireworks" || clip == "fitality") p.firstDoorSound = frame;
        } else if (ev == "win" && p.win < 0) {
            p.win = frame;
        } else if (ev == "game_over" && p.gameOver < 0) {
            p.gameOver = frame;
        }
    }
    return plays;
}

std::string Describe(const Play& p) {
    return "level " + std::to_string(p.index) + " built " + std::to_string(p.built) + ", seen " +
           std::to_string(p.firstSeen) + ", wiped " + std::to_string(p.wiped) + ", door sound " +
           std::to_string(p.firstDoorSound) + ", win " + std::to_string(p.win);
}

// An ordinary level then a boss level, both won by the bot: on the boss level the door sounds only
// once the guys have wiped out the final crowd, which they first met well after the build.
class BossDoorRunTest : public ::testing::TestWithParam<int> {};

TEST_P(BossDoorRunTest, TheDoorOpensWhenTheFinalCrowdIsWipedOutAndTheBotWins) {
    RunTrace r =
        RunBurrow("--autoplay --levels 2 --level-frames 7200 --level " + std::to_string(GetParam() - 1));
    ASSERT_EQ(r.status, 0);
    std::vector<Play> plays = Plays(r);
    ASSERT_EQ(plays.size(), 2u);
    const Play& boss = plays[1];
    ASSERT_EQ(boss.end, "boss");
    ASSERT_EQ(boss.index, GetParam());
    EXPECT_GT(plays[0].win, 0) << "the level before is won";
    ASSERT_GT(boss.firstSeen, boss.built) << Describe(boss);
    ASSERT_GT(boss.wiped, boss.firstSeen) << Describe(boss);
    EXPECT_EQ(boss.firstDoorSound, boss.wiped) << Describe(boss);
    EXPECT_GT(boss.win, boss.wiped) << Describe(boss);
    EXPECT_LT(boss.gameOver, 0) << Describe(boss);
}

INSTANTIATE_TEST_SUITE_P(BossLevels, BossDoorRunTest, ::testing::Values(3, 8),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "Level" + std::to_string(i.param);
                         });

// The bot idles through both plays, so the crowd never reaches the final crowd: neither the build
// nor the restart's rebuild may open the door.
TEST(BossDoorRestartTest, NeitherTheBuildNorTheRestartOpensTheDoor) {
    RunTrace r = RunBurrow("--autoplay --idle-every 1 --levels 2 --level 3");
    ASSERT_EQ(r.status, 0);
    std::vector<Play> plays = Plays(r);
    ASSERT_EQ(plays.size(), 2u);
    for (const Play& p : plays) {
        EXPECT_EQ(p.index, 3);
        EXPECT_GT(p.gameOver, p.built) << Describe(p);
        EXPECT_LT(p.wiped, 0) << Describe(p);
        EXPECT_LT(p.firstDoorSound, 0) << Describe(p);
    }
}

// Level 18's bot leaves stragglers far up the course while the rest of the crowd pushes. From the
// boss panel to the kick the rig stays at the crowd's front (the pushers at the wall), never back
// with a straggler, and the push is still won.
TEST(BossPushRunTest, TheViewHoldsTheContestNotTheStragglers) {
    RunTrace r = RunBurrow("--autoplay --level 18 --frames 2450");
    ASSERT_EQ(r.status, 0);
    int panel = -1, kick = -1;
    for (const nlohmann::json& e : r.events) {
        const std::string ev = e.value("event", "");
        if (ev == "panel" && e.value("name", "") == "boss" && panel < 0) panel = e["frame"].get<int>();
        if (ev == "sound" && e.value("clip", "") == "Wind" && kick < 0) kick = e["frame"].get<int>();
    }
    ASSERT_GT(panel, 0) << "the contest started";
    ASSERT_GT(kick, panel) << "the guys won the push and kicked the boss";
    int samples = 0;
    for (const nlohmann::json& e : r.events) {
        if (e.value("event", "") != "frame_stats") continue;
        const int frame = e["frame"].get<int>();
        if (frame <= panel || frame >= kick || e["crowd_y"].is_null() || e["camera_y"].is_null()) continue;
        ++samples;
        const double front = e["crowd_y"].get<double>(), rig = e["camera_y"].get<double>();
        EXPECT_NEAR(rig, front, 1.5) << "frame " << frame << ": the view is away from the contest";
    }
    EXPECT_GE(samples, 5);
}

}  // namespace
