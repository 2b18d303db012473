// burrow: the desktop game, and with --headless the runner that tests and tools drive.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <string>

#include "engine/app/Application.h"
#include "bot/RouteBot.h"
#include "feedback/Haptics.h"
#include "engine/app/RunnerHooks.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameModule.h"
#include "game_flow/LevelGenerator.h"
#include "services/QuaysideMax.h"

// Turns the command line into RunOptions and a few static settings of the game, checks what CLI11
// cannot, connects the game to the engine through RunnerHooks and runs the Application. The order
// matters: options are parsed first, the hooks and the route bot are set from them, and only then
// is the Application built. A value refused here prints one line to stderr and returns 2, while
// parse errors return the code CLI11 chooses.
int main(int argc, char** argv) {
    burrow::RunOptions o;
    CLI::App cli{"Burrow: dig channels, guide the crowd."};
    cli.add_flag("--headless", o.headless, "run without a window, 1/60 s per frame");
    // Read as text so that every bad value, however long, gets the same refusal below.
    std::string level;
    cli.add_option("--level", level, "store \"LevelIndex\" = N before start (0 to " +
                                         std::to_string(burrow::GameManager::MaxLevelIndex) + ")");
    cli.add_option("--seed", o.seed, "with --headless, seed of the random generator (default 1)");
    cli.add_option("--frames", o.frames, "stop after F frames")->check(CLI::PositiveNumber);
    cli.add_option("--input", o.input, "scripted fingers, JSON lines")->check(CLI::ExistingFile);
    cli.add_flag("--autoplay", o.autoplay, "the route bot digs the level's routes");
    cli.add_option("--levels", o.levels, "play K levels in a row")->check(CLI::PositiveNumber);
    cli.add_option("--trace", o.trace,
                   "game events as JSON lines (- for standard output); \"panel\" names each screen shown: start, "
                   "ingame, boss, completed, failed, rewardcards, boxes, shop, settings");
    cli.add_option("--settings", o.settings, "the settings database to use");
    std::vector<std::string> shots;
    // Collected as raw text; each FRAME:FILE is split and checked after parsing.
    cli.add_option("--screenshot", shots, "FRAME:FILE, render that frame to a PNG (repeatable)");
    cli.add_option("--dump", o.dump,
                   "at exit, the field's contours, the characters' positions and every visible button and switch "
                   "(\"ui\": name, path, rect in screen pixels, interactable) as JSON");
    cli.add_flag("--timings", o.timings, "add wall-clock timings to frame_stats");
    // Bound straight to the generator's static list, so parsing alone sets it. The comma delimiter
    // lets one argument carry several parts: "A,B" gives two entries.
    cli.add_option("--sections", burrow::LevelGenerator::playSections,
                   "build every level from these section parts, in order (resources/SectionPartsEasy/E01 ...)")
        ->delimiter(',');
    std::string size;
    cli.add_option("--size", size, "screen size WxH in pixels (default 1080x1920)");
    cli.add_option("--assets", o.assets, "asset folder (default: the one beside the build)");
    burrow::RouteBotOptions bot;
    cli.add_option("--idle-every", bot.idleEvery, "with --autoplay, idle through every K-th play so it is lost")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--level-frames", o.levelFrames, "stop when one level lasts this many frames (default 36000)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--ads", burrow::QuaysideMax::headlessAnswer,
                   "with --headless, how every advertisement answers (default succeeded)")
        ->check(CLI::IsMember({"succeeded", "closed", "failed", "not_ready"}));
    // CLI11 also throws for --help; exit prints the help or the error and returns the matching
    // code, 0 for help.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    // Records that the option was typed, which the value in o.levels cannot tell when it equals
    // the default.
    o.levelsGiven = cli.count("--levels") > 0;
    // Refused rather than ignored, so nobody takes a windowed run for a repeatable one.
    if (cli.count("--seed") > 0 && !o.headless) {
        std::fprintf(stderr, "burrow: --seed needs --headless (the window seeds from the clock)\n");
        return 2;
    }
    if (cli.count("--level") > 0) {
        int n = -1;
        const char* end = level.data() + level.size();
        // from_chars stops at the first character that is no digit, so "12x" leaves `at` before
        // `end`; a number too long for int sets `ec`; "-3" parses but fails the range test.
        auto [at, ec] = std::from_chars(level.data(), end, n);
        if (level.empty() || ec != std::errc() || at != end || n < 0 ||
            n > burrow::GameManager::MaxLevelIndex) {
            std::fprintf(stderr, "burrow: --level wants a level index from 0 to %d, got \"%s\"\n",
                         burrow::GameManager::MaxLevelIndex, level.c_str());
            return 2;
        }
        o.level = n;
    }
    for (const std::string& s : shots) {
        // The first colon splits the text, so the file name may hold more of them: "120:out.png"
        // gives frame 120 and "out.png".
        size_t colon = s.find(':');
        int frame = -1;
        if (colon != std::string::npos && colon > 0) {
            try {
                // stoi throws on text without a leading number and on overflow; both become -1 and
                // meet the same refusal as a missing colon.
                frame = std::stoi(s.substr(0, colon));
            } catch (...) {
                frame = -1;
            }
        }
        // Without a colon, frame is still -1 and the first test refuses before colon + 1 can
        // matter. "5:" fails the second test because no file name follows.
        if (frame < 0 || colon + 1 >= s.size()) {
            std::fprintf(stderr, "burrow: --screenshot wants FRAME:FILE, got \"%s\"\n", s.c_str());
            return 2;
        }
        o.screenshots.push_back({frame, s.substr(colon + 1)});
    }
    if (!size.empty()) {
        int w = 0, h = 0;
        char tail = 0;
        // The extra %c catches trailing text: "1080x1920" converts two fields and passes,
        // "1080x1920px" converts three and "1080" only one, so both are refused.
        if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
            std::fprintf(stderr, "burrow: --size wants WxH between 16 and 8192, got \"%s\"\n", size.c_str());
            return 2;
        }
        o.width = w;
        o.height = h;
    }
    // The flag is copied into the closure, so the stored function does not depend on `o`.
    burrow::RunnerHooks::registerComponents = [headless = o.headless] {
        burrow::RegisterGameComponents();
        // The window shows a simulated advertisement; a headless run answers at once.
        burrow::QuaysideMax::simulateInWindow = !headless;
        // The trace says every pulse; a list of them would only grow through a long run.
        burrow::Haptics::keepRecord = false;
    };
    burrow::RunnerHooks::levelEnded = burrow::GameLevelEnded;
    burrow::RunnerHooks::pressContinue = burrow::GamePressContinue;
    burrow::RunnerHooks::frameStats = burrow::GameFrameStats;
    burrow::RunnerHooks::dump = burrow::GameDump;
    burrow::RunnerHooks::playing = burrow::GamePlaying;
    burrow::RunnerHooks::rebuildCount = burrow::GameRebuildCount;
    burrow::RunnerHooks::timings = burrow::GameTimings;
    burrow::RunnerHooks::memory = burrow::GameMemory;
    // Must follow the parse, which fills `bot` from --idle-every.
    burrow::RouteBot::Install(bot);
    burrow::Application app(o);
    return app.Run();
}
