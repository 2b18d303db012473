// The preview tool: a section's picture has the section's shape, and bad input is refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Runs the preview executable through the shell and judges it by exit code, printed text and the
// picture it leaves. RunPreview collects the first two in a Result, and PngSize reads the
// dimensions straight from the file, so no image library is needed.
struct Result {
    int status = -1;
    std::string output;
};

Result RunPreview(const std::string& args) {
    Result r;
    std::string cmd = std::string(BURROW_PREVIEW_EXE) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) r.output += buf;
    // pclose returns a wait status, not an exit code. A process ended by a signal has no code and
    // keeps -1, which both tests reject.
    int s = pclose(p);
    r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return r;
}

// Width and height from a PNG's header chunk.
bool PngSize(const std::string& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24] = {};
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    if (b[0] != 0x89 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
    // The sizes are stored high byte first: the bytes 0, 0, 1, 69 give 256 + 69 = 325.
    w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    return true;
}

TEST(Preview, SectionPictureFramesTheSectionAndTheField) {
    std::string out = std::filesystem::temp_directory_path() / ("burrow-preview-" + std::to_string(getpid()) + ".png");
    Result r = RunPreview("--section resources/SectionPartsEasy/E01 --width 200 --out " + out);
    ASSERT_EQ(r.status, 0) << r.output;
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(out, w, h)) << r.output;
    // E01 is 20 high, the field 10 wide; 3 units of margin all round: 16 x 26 units.
    EXPECT_EQ(w, 200);
    // 200 pixels over 16 units is 12.5 per unit, and 26 x 12.5 = 325.
    EXPECT_EQ(h, 325);
    std::filesystem::remove(out);
}

TEST(Preview, MissingSectionIsRefusedWithItsName) {
    Result r = RunPreview("--section resources/SectionPartsEasy/NoSuchPart --out /tmp/never-written.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("no section part \"resources/SectionPartsEasy/NoSuchPart\""), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists("/tmp/never-written.png"));
}

}  // namespace
