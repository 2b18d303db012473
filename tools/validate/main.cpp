// burrow-validate: checks every authored asset and builds the first levels; one line per problem,
// non-zero exit when any is an error.
#include <CLI/CLI.hpp>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "validate/Validator.h"

namespace {
// The runner sits beside this tool in the build's bin folder.
std::string RunnerBesideMe() {
    // One byte of the buffer stays free because readlink writes no terminator; the next lines put
    // a zero after the n bytes it returned. If the link can't be read, the bare name "burrow" is
    // returned instead of a full path.
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "burrow";
    buf[n] = 0;
    return (std::filesystem::path(buf).parent_path() / "burrow").string();
}
}  // namespace

int main(int argc, char** argv) {
    burrow::ValidateOptions o;
    bool noLevels = false;
    bool quiet = false;
    CLI::App cli{"Checks Burrow's authored content: scenes, templates, section parts, level ranges and level builds."};
    cli.add_option("--assets", o.assets, "asset folder (default: the one beside the build)")->check(CLI::ExistingDirectory);
    cli.add_option("--runner", o.runner, "the burrow executable that builds levels (default: beside this tool)");
    cli.add_option("--levels", o.levels, "build levels 0..N-1 (default 50)")->check(CLI::NonNegativeNumber);
    cli.add_option("--seeds", o.seeds, "random seeds each level is played with (default 1,2,3)")->delimiter(',');
    cli.add_option("--frames", o.frames, "frames the runner gets per level (default 7200)")->check(CLI::PositiveNumber);
    cli.add_option("--jobs", o.jobs, "runners at once (default: one per core)")->check(CLI::NonNegativeNumber);
    bool buildOnly = false;
    bool table = false;
    cli.add_flag("--build-only", buildOnly, "only build the levels; the route bot does not play them");
    cli.add_flag("--table", table, "print the route bot's win table");
    cli.add_flag("--chain", o.chain, "play levels 0..N-1 as one campaign per seed instead of one by one");
    cli.add_option("--idle-every", o.idleEvery, "in a campaign, the bot idles through every K-th play (default 7)")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--no-levels", noLevels, "skip the level builds");
    cli.add_flag("--errors-only", quiet, "print errors, not warnings");
    // Bad options and a request for help both leave parse as a ParseError. cli.exit prints the
    // matching text and returns the exit code, which is zero for help.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    // A relative folder is fixed against the current directory here, before anything runs. An
    // empty string is left alone, since it means the default root.
    if (!o.assets.empty()) o.assets = std::filesystem::absolute(o.assets).string();
    // An empty runner is what switches the level builds off, so --no-levels wins even when
    // --runner is also given.
    if (noLevels) o.runner.clear();
    else if (o.runner.empty()) o.runner = RunnerBesideMe();

    o.autoplay = !buildOnly;
    burrow::ContentValidator validator(o);
    std::vector<burrow::Finding> findings;
    try {
        findings = validator.Run();
    } catch (const std::exception& e) {
        // Every asset problem is a finding; anything else is the validator's own fault.
        std::fprintf(stderr, "burrow-validate: stopped by an internal error: %s\n", e.what());
        // Code 3 keeps a crash of the tool apart from code 1, which means that the content has
        // errors.
        return 3;
    }
    int errors = burrow::ContentValidator::ErrorCount(findings);
    // Severity has two values, so whatever is not an error is a warning.
    int warnings = static_cast<int>(findings.size()) - errors;
    // --errors-only filters this printing alone; the closing summary still counts the warnings.
    for (const burrow::Finding& f : findings)
        if (!quiet || f.severity == burrow::Finding::Severity::Error) std::printf("%s\n", f.Line().c_str());
    if (table && !validator.botResults().empty())
        std::printf("%s", burrow::ContentValidator::BotTable(validator.botResults()).c_str());
    for (const burrow::CampaignResult& c : validator.campaigns()) {
        std::printf("campaign seed %u: %d levels won, %d restarts, %d frames, exit \"%s\"", c.seed, c.levelsWon, c.restarts,
                    c.frames, c.reason.c_str());
        // A zero sample means its level was not reached, so a campaign that stopped early prints
        // no memory figures. The samples are in KB: 2048 prints as 2.0 MB.
        if (c.rssEarlyKb > 0 && c.rssLateKb > 0)
            std::printf(", resident %.1f MB after level 5, %.1f MB eleven levels before the last, %.1f MB after the last",
                        c.rssEarlyKb / 1024.0, c.rssSettledKb / 1024.0, c.rssLateKb / 1024.0);
        std::printf("\n");
    }
    std::printf("burrow-validate: %d error%s, %d warning%s\n", errors, errors == 1 ? "" : "s", warnings, warnings == 1 ? "" : "s");
    // Warnings alone still exit with 0.
    return errors > 0 ? 1 : 0;
}
