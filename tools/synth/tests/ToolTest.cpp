// The command line: bad arguments and unwritable folders are refused with a message saying why.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& s) {
    std::string q(1, '"');
    q += s;
    q += '"';
    return q;
}

struct Outcome {
    int code;
    std::string err;
};

Outcome Synth(const std::string& args) {
    // The process id keeps test processes running at the same time from sharing this file.
    const fs::path err = fs::temp_directory_path() / ("burrow-synth-err-" + std::to_string(getpid()));
    // args is pasted in unquoted so that the shell splits it: "a b" arrives as two arguments. A
    // path goes through Quoted first to stay one word.
    const std::string cmd =
        std::string("\"") + BURROW_SYNTH_EXE + "\" " + args + " > /dev/null 2> \"" + err.string() + "\"";
    const int status = std::system(cmd.c_str());
    std::ifstream f(err);
    // The stream is read to its end here, before the file is removed. The code is -1 when the
    // shell did not exit normally.
    Outcome r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {std::istreambuf_iterator<char>(f), {}}};
    fs::remove(err);
    return r;
}

TEST(Tool, RefusesBadArgumentsWithUsage) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"", "missing OUTDIR"},
        {"a b", "unexpected argument b"},
        {"--loud a", "unknown option --loud"},
        {"a --preview", "--preview needs a folder"},
    };
    for (const Case& c : cases) {
        const Outcome r = Synth(c.args);
        // Status 2 marks a misused command line; the folder test below expects 1 for a failure
        // while running.
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << c.args;
    }
}

TEST(Tool, NamesTheFolderItCannotCreate) {
    const fs::path blocker = fs::temp_directory_path() / ("burrow-synth-file-" + std::to_string(getpid()));
    // A regular file already holds the name, so creating a folder there fails.
    std::ofstream(blocker) << "in the way";
    const Outcome r = Synth(Quoted(blocker.string()));
    fs::remove(blocker);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(blocker.string()), std::string::npos) << r.err;
}

}  // namespace
