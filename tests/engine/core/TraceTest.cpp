// Trace lines written field by field read exactly as the JSON writer would print them, and a
// warm line allocates nothing (this test binary counts every global operator new).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/physics/AllocationCounter.h"

namespace burrow::testing {
namespace {

// Each test runs with an open sink and a pinned clock, writes some lines, then reads the file back
// through Written(). The file belongs to the fixture, so TearDown removes it whether or not the
// test has already closed the sink.
class TraceTest : public ::testing::Test {
protected:
    // Also called by hand inside the tests to start over with a reopened sink, so it has to cope
    // with running more than once per test.
    void SetUp() override {
        // One file per process: the test runner runs these side by side.
        path_ = ::testing::TempDir() + "trace_test_" + std::to_string(::getpid()) + ".jsonl";
        std::string message;
        ASSERT_TRUE(Trace::Open(path_, message)) << message;
        // Both values appear at the head of every line the tests compare. The time has more digits
        // than are printed: 1.23456 comes out as 1.2346, so the rounding is checked too.
        Time::frameCount = 42;
        Time::time = 1.23456f;
    }
    void TearDown() override {
        Trace::Close();
        std::remove(path_.c_str());
    }
    // Closes the sink before reading so that the complete output is in the file. Nothing more can
    // be recorded after this call until SetUp opens the sink again.
    std::string Written() {
        Trace::Close();
        std::ifstream in(path_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string path_;
};

TEST_F(TraceTest, ALineWrittenFieldByFieldReadsAsTheJsonWriterPrintsIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One event described twice: as a finished JSON object for Trace::Emit, and as a chain of Add
    // calls. The line is a plain function pointer, so its lambda can capture nothing and has to
    // build the NaN again itself.
    struct Case {
        const char* what;
        TraceFields json;
        void (*line)();
    };
    const Case cases[] = {
        {"integers", TraceFields{{"a", 0}, {"b", -17}, {"c", 2147483647}},
         [] { TraceLine("e").Add("a", 0).Add("b", -17).Add("c", 2147483647); }},
        {"wide integers", TraceFields{{"u", 18446744073709551615ull}, {"s", -9223372036854775807ll - 1}},
         [] { TraceLine("e").Add("u", 18446744073709551615ull).Add("s", -9223372036854775807ll - 1); }},
        {"numbers", TraceFields{{"a", 1.0}, {"b", 0.1}, {"c", 0.95}, {"d", 1e21}, {"e", 1e-7}, {"f", -0.0}, {"g", 123456.789}},
         [] { TraceLine("e").Add("a", 1.0).Add("b", 0.1).Add("c", 0.95).Add("d", 1e21).Add("e", 1e-7).Add("f", -0.0).Add("g", 123456.789); }},
        {"a float and a non-number", TraceFields{{"f", 0.3f}, {"n", nan}},
         [] { TraceLine("e").Add("f", 0.3f).Add("n", std::numeric_limits<double>::quiet_NaN()); }},
        {"truth and nothing", TraceFields{{"t", true}, {"f", false}, {"z", nullptr}},
         [] { TraceLine("e").Add("t", true).Add("f", false).Add("z", nullptr); }},
        {"text", TraceFields{{"plain", "Guy_3"}, {"quoted", "say \"hi\"\\"}, {"controls", "a\nb\tc\x01\x1f\x7f"}, {"utf8", "caf\xc3\xa9"}},
         [] {
             // The values go in as a character array, a std::string and a std::string_view, so
             // each kind of text argument passes through the escaping.
             TraceLine("e").Add("plain", "Guy_3").Add("quoted", std::string("say \"hi\"\\")).Add("controls", std::string_view("a\nb\tc\x01\x1f\x7f")).Add("utf8", "caf\xc3\xa9");
         }},
        {"a nested value", TraceFields{{"v", TraceFields{{"x", 1}, {"y", TraceFields::array({1, 2})}}}},
         [] { TraceLine("e").Add("v", TraceFields{{"x", 1}, {"y", TraceFields::array({1, 2})}}); }},
    };
    for (const Case& c : cases) {
        // Reopens the file for each case. The comparison below needs exactly two lines in it, the
        // one from Emit and then the one from TraceLine.
        SetUp();
        Trace::Emit("e", c.json);
        c.line();
        std::string both = Written();
        size_t cut = both.find('\n');
        ASSERT_NE(cut, std::string::npos) << c.what;
        // The first newline ends Emit's line and is kept in that half, so the two halves match
        // only if the field-by-field line ends with its own newline and nothing follows it.
        EXPECT_EQ(both.substr(cut + 1), both.substr(0, cut + 1)) << c.what;
    }
    // The cases above compare two writers with each other; this one pins the literal text,
    // including the frame and time prefix.
    EXPECT_EQ([&] {
        SetUp();
        TraceLine("guys").Add("count", 7);
        return Written();
    }(), "{\"frame\": 42, \"time\": 1.2346, \"event\": \"guys\", \"count\": 7}\n");
}

TEST_F(TraceTest, ALineRaisedWhileAnotherIsBeingWrittenComesFirstAndBothAreWhole) {
    // The inner line is a temporary that ends with its own statement, before the lambda returns 3.
    // The outer temporary lives to the end of its whole chain, so it is finished second.
    auto logged = [] {
        TraceLine("log").Add("text", "inner");
        return 3;
    };
    TraceLine("outer").Add("a", 1).Add("b", logged());
    EXPECT_EQ(Written(),
              "{\"frame\": 42, \"time\": 1.2346, \"event\": \"log\", \"text\": \"inner\"}\n"
              "{\"frame\": 42, \"time\": 1.2346, \"event\": \"outer\", \"a\": 1, \"b\": 3}\n");
}

TEST_F(TraceTest, AWarmLineAllocatesNothingAndNoSinkWritesNothing) {
    // Too long for a string's inline storage, so a copy made anywhere on the way would show up as
    // an allocation.
    const std::string source = "a source name longer than any short string";
    auto line = [&] { TraceLine("sound").Add("clip", "splash").Add("source", source).Add("pitch", 1.125).Add("n", 3u); };
    line();  // the buffer grows once
    burrow::test::CountAllocations(true);
    for (int i = 0; i < 100; ++i) line();
    // Read before counting is switched off, and after 100 lines, so even one allocation in a
    // single pass would be seen.
    EXPECT_EQ(burrow::test::AllocationCount(), 0);
    burrow::test::CountAllocations(false);
    Trace::Close();
    // With the sink closed this line has nowhere to go. Had it reached the file, it would be the
    // last line read below.
    TraceLine("lost").Add("x", 1);
    std::ifstream in(path_);
    std::string last, l;
    while (std::getline(in, l)) last = l;
    EXPECT_EQ(last.find("lost"), std::string::npos);
}

}  // namespace
}  // namespace burrow::testing
