// Campaigns: the validator plays levels 0..N-1 in one game per seed, the way a player does (continue
// after a win, restart after a loss, the replay of the same layout), with the route bot idling
// through every few plays so the loss and restart paths run too. A campaign fails when the game
// crashes, a level never ends, a level ends otherwise than the same level played alone, a restart
// does not replay its layout, or memory grows from level to level.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Project.h"
#include "validate/Command.h"
#include "validate/Validator.h"

namespace burrow {

namespace {

using Json = nlohmann::json;

// Memory follows the biggest level played so far (pools grow to the largest need, and so do the
// physics allocator and the template caches), and the last eleven levels hold the biggest levels
// of every kind: over them the resident memory may not grow by more than a tenth, where a leak of a
// few hundred kilobytes a level shows. After level 5 is reported for comparison. Pools may grow to
// a new need, but never hold on to an old life: right after a build the only pooled objects in use
// are the start crowd and the final crowd.
constexpr int kEarlyLevel = 5;
constexpr int kSettledLevels = 11;  // levels before the last where memory must have settled
constexpr double kGrowth = 1.10;

struct Play {
    int level = -1;
    Json sections;
    int startGuys = 0;
    int finalEnemies = 0;
    bool idle = false;
    std::string outcome;  // "win", "game_over" or empty
    std::string section;  // where the crowd was when it ended
};

struct Memory {
    int level = -1;
    long rssKb = 0;
};

std::string Mb(long kb) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MB", static_cast<double>(kb) / 1024.0);
    return buf;
}

// Plays needed so that `levels` of them are won when every `idleEvery`-th is idled away.
int PlaysFor(int levels, int idleEvery) {
    int plays = levels;
    if (idleEvery > 1)
        while (plays - plays / idleEvery < levels) ++plays;
    return plays;
}

int SignalOf(int status) {
    // The shell reports a signal as 128 + its number.
    if (WIFSIGNALED(status)) return WTERMSIG(status);
    if (WIFEXITED(status) && WEXITSTATUS(status) > 128) return WEXITSTATUS(status) - 128;
    return 0;
}

}  // namespace

std::string ContentValidator::PlayAlone(int level, unsigned seed) const {
    std::string cmd = Quote(options_.runner) + " --headless --autoplay --levels 1 --level " + std::to_string(level) +
                      " --seed " + std::to_string(seed) + " --frames " + std::to_string(options_.frames) +
                      " --trace - --assets " + Quote(Assets::Root());
    CommandResult r = RunCommand(cmd);
    for (const std::string& l : r.out) {
        Json j = Json::parse(l, nullptr, false);
        if (!j.is_object()) continue;
        const std::string e = j.value("event", "");
        if (e == "win") return "won";
        if (e == "game_over") return "lost";
    }
    return SignalOf(r.status) ? "crashed" : "never ended";
}

void ContentValidator::CheckCampaigns() {
    campaigns_.clear();
    if (options_.runner.empty() || options_.levels <= 0 || gameScene_ < 0) return;
    const std::string file = Project::scenes()[static_cast<size_t>(gameScene_)] + ".json";
    if (access(options_.runner.c_str(), X_OK) != 0) {
        Error(options_.runner, "", "the game runner is missing; build the burrow target to play campaigns");
        return;
    }
    const std::vector<unsigned> seeds = options_.seeds.empty() ? std::vector<unsigned>{1} : options_.seeds;
    const int plays = PlaysFor(options_.levels, options_.idleEvery);
    std::vector<CommandResult> results(seeds.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < seeds.size();) {
            std::string cmd = Quote(options_.runner) + " --headless --autoplay --level 0 --levels " + std::to_string(plays) +
                              " --idle-every " + std::to_string(options_.idleEvery) + " --level-frames " +
                              std::to_string(options_.frames) + " --seed " + std::to_string(seeds[i]) +
                              " --timings --trace - --assets " + Quote(Assets::Root());
            results[i] = RunCommand(cmd);
        }
    };
    unsigned workers = options_.jobs > 0 ? static_cast<unsigned>(options_.jobs) : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < std::min<unsigned>(workers, static_cast<unsigned>(seeds.size())); ++w) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();

    for (size_t si = 0; si < seeds.size(); ++si) {
        const unsigned seed = seeds[si];
        const CommandResult& r = results[si];
        const std::string where = "seed " + std::to_string(seed);
        CampaignResult summary;
        summary.seed = seed;
        std::vector<Play> played;
        std::vector<Memory> memory;
        for (const std::string& line : r.out) {
            Json j = Json::parse(line, nullptr, false);
            if (!j.is_object()) continue;
            const std::string e = j.value("event", "");
            if (e == "level_built") {
                Play p;
                p.level = j.value("index", -1);
                p.sections = j.value("sections", Json::array());
                p.startGuys = j.value("start_guys", 0);
                p.finalEnemies = j["final_enemies"].is_number() ? j["final_enemies"].get<int>() : 0;
                played.push_back(p);
            } else if (played.empty()) {
                continue;
            } else if (e == "bot_idle") {
                played.back().idle = true;
            } else if (e == "bot_section" && played.back().outcome.empty()) {
                played.back().section = j.value("name", "");
            } else if ((e == "win" || e == "game_over") && played.back().outcome.empty()) {
                played.back().outcome = e;
            } else if (e == "memory" && j.value("when", "") == "level_built") {
                // The build this line follows is the last level_built line.
                int inUse = 0;
                std::string pools;
                for (const Json& p : j.value("pools", Json::array())) {
                    const int active = p.value("active", 0);
                    inUse += active;
                    if (active > 0) pools += (pools.empty() ? "" : ", ") + p.value("name", "") + " " + std::to_string(active);
                }
                const Play& b = played.back();
                if (inUse != b.startGuys + b.finalEnemies)
                    Error(file, where, "after building level " + std::to_string(b.level) + ", " + std::to_string(inUse) +
                                           " pooled objects were in use (" + pools + ") where it starts with " +
                                           std::to_string(b.startGuys) + " guys and " + std::to_string(b.finalEnemies) +
                                           " final enemies");
            } else if (e == "memory") {
                memory.push_back(Memory{j.value("level", -1), j.value("rss_kb", 0L)});
            } else if (e == "exit") {
                summary.reason = j.value("reason", "");
                summary.frames = j.value("frames", 0);
            }
        }
        auto at = [](const Play& p) {
            return "level " + std::to_string(p.level) + (p.section.empty() ? "" : " (section " + p.section + ")");
        };
        const int signal = r.status == -1 ? 0 : SignalOf(r.status);
        if (r.status == -1) {
            Error(file, where, "cannot start the runner " + options_.runner);
            campaigns_.push_back(summary);
            continue;
        }
        if (signal || (WIFEXITED(r.status) && WEXITSTATUS(r.status) != 0)) {
            std::string last = r.err.empty() ? "" : ": " + r.err.back();
            std::string what = signal ? "the game crashed (signal " + std::to_string(signal) + ")"
                                      : "the runner exited with status " + std::to_string(WEXITSTATUS(r.status));
            Error(file, where, what + (played.empty() ? "" : " in " + at(played.back())) + last);
        }

        int lostInARow = 0;
        for (size_t i = 0; i < played.size(); ++i) {
            const Play& p = played[i];
            if (i > 0) {
                const Play& before = played[i - 1];
                if (before.outcome == "win" && p.level != before.level + 1)
                    Error(file, where, "after winning level " + std::to_string(before.level) + " the game built level " +
                                           std::to_string(p.level));
                if (before.outcome == "game_over") {
                    ++lostInARow;
                    if (p.level != before.level)
                        Error(file, where, "restarting level " + std::to_string(before.level) + " built level " +
                                               std::to_string(p.level));
                    else if (lostInARow <= 2 && p.sections != before.sections)
                        Error(file, where, "restarting level " + std::to_string(p.level) + " did not replay its layout");
                } else {
                    lostInARow = 0;
                }
            }
            if (p.outcome == "win") {
                ++summary.levelsWon;
                if (p.idle) Error(file, where, at(p) + " was won while the player did nothing");
            } else if (p.outcome == "game_over") {
                ++summary.restarts;
                if (!p.idle)
                    Error(file, where, at(p) + " was lost in the campaign; alone it is " + PlayAlone(p.level, seed));
            } else if (i + 1 == played.size() && !signal) {
                Error(file, where, at(p) + " never ended (no result within " + std::to_string(options_.frames) +
                                       " frames" + (p.idle ? ", the player idling" : "") + "); alone it is " +
                                       PlayAlone(p.level, seed));
            }
        }
        const int lastLevel = options_.levels - 1;
        if (!signal && (played.empty() || played.back().level != lastLevel || played.back().outcome != "win"))
            Error(file, where, "the campaign stopped before winning level " + std::to_string(lastLevel) + " (" +
                                   (summary.reason.empty() ? "no exit line" : summary.reason) + ")");

        // Memory after each level, taken from the line that followed the level's win.
        auto after = [&](int level) -> const Memory* {
            const Memory* found = nullptr;
            for (const Memory& m : memory)
                if (m.level == level) found = &m;
            return found;
        };
        const Memory* early = after(kEarlyLevel);
        const Memory* late = after(lastLevel);
        if (early) summary.rssEarlyKb = early->rssKb;
        if (late && lastLevel > kEarlyLevel) summary.rssLateKb = late->rssKb;
        const int settledLevel = lastLevel - kSettledLevels;
        const Memory* settled = settledLevel > kEarlyLevel ? after(settledLevel) : nullptr;
        if (settled && late) {
            summary.rssSettledKb = settled->rssKb;
            if (late->rssKb > settled->rssKb * kGrowth)
                Error(file, where, "resident memory grew from " + Mb(settled->rssKb) + " after level " +
                                       std::to_string(settledLevel) + " to " + Mb(late->rssKb) + " after level " +
                                       std::to_string(lastLevel));
        }
        campaigns_.push_back(summary);
    }
}

}  // namespace burrow
