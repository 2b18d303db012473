/*
 * Checks the settings store against real SQLite files: typed values that survive a reopen, write
 * reports as JSON, and what happens when the file is locked, damaged, missing or in an impossible
 * place. Most tests open a store in a temporary directory of their own, write through it, close it
 * and open it again, so that the second look has to come from the disk rather than from the first
 * store's cache. Some go behind the store's back with a second SQLite connection or raw byte
 * writes. The crash test forks a writer process, kills it at a random moment and compares the file
 * with what the writer had reported through a pipe.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "engine/settings/SettingsStore.h"

namespace burrow {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in the buffer it is given, so it needs a mutable string, and
        // dir_ can be taken only after the call.
        std::string tmpl = (fs::temp_directory_path() / "burrow-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // The error_code overload reports a failed removal without throwing, so cleanup can't
        // bring the test run down.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Opens a store that must come up clean on disk.
    std::unique_ptr<SettingsStore> OpenClean(const std::string& path) {
        std::string message;
        auto store = SettingsStore::Open(path, message);
        // EXPECT and not ASSERT, because gtest's fatal assertions only compile in functions that
        // return void.
        EXPECT_EQ(message, "");
        EXPECT_FALSE(store->IsInMemory());
        return store;
    }

    fs::path dir_;
};

// Binary mode keeps the bytes exact, which the comparisons of moved files rely on. A file that
// can't be opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL over a connection of its own, past the store. A failed open ends only this helper, not
// the calling test, though the test is still marked as failed.
void Exec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Built by append: GCC 12 warns falsely (-Wrestrict) on Key(i).
std::string Key(int i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

using Writes = std::vector<std::pair<std::string, std::string>>;

// The handler holds a reference, so `writes` has to stay alive for as long as the store may still
// write.
void Record(SettingsStore& store, Writes& writes) {
    store.onWrite = [&writes](const std::string& key, const std::string& json) {
        writes.emplace_back(key, json);
    };
}

// Covers both ends of the int range, keys that would break SQL pasted together from strings, and
// the empty string as a valid key.
const std::pair<std::string, int> kInts[] = {
    {"LevelIndex", 0},
    {"Coins", INT_MAX},
    {"LosedElement", INT_MIN},
    {"sound_on", -1},
    {"k'; DROP TABLE settings; --", 7},
    {"\"quoted\" key", 8},
    {"", 9},
};
// The explicit length of 5 in the last entry keeps the zero byte and what follows it; built from
// the literal alone, the string would end after "a".
const std::pair<std::string, std::string> kStrings[] = {
    {"Empty", ""},
    {"Plain", "hello"},
    {"Unicode", "Грязь 🐛 土"},
    {"Sql", "x'); DELETE FROM settings; --"},
    {"Quotes;Semi", "\"a\";'b'"},
    {"Binaryish", std::string("a\0b\n\t", 5)},
};

// The fallbacks 12345 and "default" match none of the stored values, so a missing key can't pass
// for a present one.
void ExpectAllValues(const SettingsStore& store) {
    for (const auto& [key, value] : kInts) EXPECT_EQ(store.GetInt(key, 12345), value) << key;
    for (const auto& [key, value] : kStrings) EXPECT_EQ(store.GetString(key, "default"), value) << key;
}

TEST_F(SettingsStoreTest, ValuesRoundTripAndPersist) {
    const std::string path = Path("nested/dirs/settings.db");  // parents are created
    {
        // The inner scope closes this store before the path is opened again, so the second check
        // reads what reached the file.
        auto store = OpenClean(path);
        for (const auto& [key, value] : kInts) store->SetInt(key, value);
        for (const auto& [key, value] : kStrings) store->SetString(key, value);
        ExpectAllValues(*store);
    }
    auto store = OpenClean(path);
    ExpectAllValues(*store);
    // Overwriting keeps one value per key, and the last one wins.
    store->SetInt("Coins", 5);
    store->SetInt("Coins", 6);
    store.reset();
    EXPECT_EQ(OpenClean(path)->GetInt("Coins"), 6);
}

TEST_F(SettingsStoreTest, DefaultsAndTypes) {
    const std::string path = Path("settings.db");
    auto store = OpenClean(path);
    EXPECT_EQ(store->GetInt("Missing"), 0);
    EXPECT_EQ(store->GetInt("Missing", 3), 3);
    EXPECT_EQ(store->GetString("Missing"), "");
    EXPECT_EQ(store->GetString("Missing", "x"), "x");
    EXPECT_FALSE(store->HasKey("Missing"));

    // The contents are chosen to tempt a conversion: "12" would parse as an int and 5 would print
    // as text, yet a read of the wrong type must give the fallback.
    store->SetString("Number", "12");
    store->SetInt("Text", 5);
    for (int round = 0; round < 2; ++round) {  // before and after a reopen
        EXPECT_TRUE(store->HasKey("Number"));
        EXPECT_EQ(store->GetInt("Number", -1), -1);  // a string is not read as an int
        EXPECT_EQ(store->GetString("Number"), "12");
        EXPECT_EQ(store->GetString("Text", "none"), "none");
        EXPECT_EQ(store->GetInt("Text"), 5);
        // Closing comes first: with the assignment alone, the new store would open while the old
        // one still held the file.
        store.reset();
        store = OpenClean(path);
    }
    // Writing the other type replaces the value and its type.
    store->SetInt("Number", 12);
    // The pair of checks shows that a key has one value of one type: after SetInt the int reads
    // back and the earlier string is gone.
    EXPECT_EQ(store->GetInt("Number", -1), 12);
    EXPECT_EQ(store->GetString("Number", "gone"), "gone");
}

TEST_F(SettingsStoreTest, DeletesPersist) {
    const std::string path = Path("settings.db");
    auto store = OpenClean(path);
    store->SetInt("a", 1);
    store->SetString("b", "2");
    store->SetInt("c", 3);
    store->DeleteKey("b");
    EXPECT_FALSE(store->HasKey("b"));
    store.reset();
    store = OpenClean(path);
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("a"), 1);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    // This write lands after DeleteAll, so the reopen must find "after" while "a" and "c" stay
    // deleted.
    store->SetInt("after", 4);  // still writable after clearing
    store.reset();
    store = OpenClean(path);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after"), 4);
}

TEST_F(SettingsStoreTest, OnWriteReportsEachWriteAsJson) {
    auto store = OpenClean(Path("settings.db"));
    Writes writes;
    Record(*store, writes);
    store->SetInt("Coins", 42);
    store->SetInt("Coins", -7);
    store->SetString("Name", "text");
    store->SetString("Tricky", std::string("q\" b\\ n\n t\t c\x01 ") + "é🐛");
    store->SetString("Broken",
                     "a\xff"
                     "b\xc3");  // invalid UTF-8 stays valid JSON
    store->SetString("Empty", "");
    store->DeleteKey("Name");
    store->DeleteKey("Name");  // already gone: nothing written, nothing reported
    store->DeleteAll();
    // Sets report the value as JSON and deletes report null. The second DeleteKey adds no entry,
    // and "Name" is missing from the DeleteAll part because it was already gone.
    const Writes want = {
        {"Coins", "42"},
        {"Coins", "-7"},
        {"Name", "\"text\""},
        {"Tricky", "\"q\\\" b\\\\ n\\n t\\t c\\u0001 é🐛\""},
        {"Broken", "\"a\\ufffdb\\ufffd\""},
        {"Empty", "\"\""},
        {"Name", "null"},
        {"Broken", "null"},  // DeleteAll: every remaining key, in key order
        {"Coins", "null"},
        {"Empty", "null"},
        {"Tricky", "null"},
    };
    // Compares the whole list, so an extra report, a missing one or a changed order fails as well
    // as a wrong value.
    EXPECT_EQ(writes, want);
}

TEST_F(SettingsStoreTest, FailedWriteIsLoggedAndChangesNothing) {
    const std::string path = Path("settings.db");
    auto store = OpenClean(path);
    store->SetInt("Coins", 10);
    store->SetString("Name", "old");
    Writes writes;
    Record(*store, writes);

    // Another connection holds the write lock, so every write here fails.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Capture spans just the four refused writes, which is what lets the newline count below stand
    // for one line per write.
    testing::internal::CaptureStderr();
    store->SetInt("Coins", 11);
    store->SetString("Name", "new");
    store->SetInt("Fresh", 1);
    store->DeleteKey("Coins");
    const std::string log = testing::internal::GetCapturedStderr();
    // Ends the exclusive transaction; the later write of "Fresh" depends on this lock being
    // released.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(writes.empty());
    // The cache must not run ahead of the file: the refused set and delete leave 10 in place, and
    // the refused new key doesn't appear.
    EXPECT_EQ(store->GetInt("Coins"), 10);
    EXPECT_EQ(store->GetString("Name"), "old");
    EXPECT_FALSE(store->HasKey("Fresh"));
    // One line per failed write, naming the key and the file.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
    EXPECT_NE(log.find("\"Coins\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"Fresh\""), std::string::npos) << log;
    EXPECT_NE(log.find(path), std::string::npos) << log;

    // Once the lock is gone writes work again, and the file agrees with the cache.
    store->SetInt("Fresh", 2);
    // The list still held nothing from the four refused writes, so the only entry is the one that
    // succeeded.
    EXPECT_EQ(writes.size(), 1u);
    store.reset();
    store = OpenClean(path);
    EXPECT_EQ(store->GetInt("Coins"), 10);
    EXPECT_EQ(store->GetString("Name"), "old");
    EXPECT_EQ(store->GetInt("Fresh"), 2);
}

TEST_F(SettingsStoreTest, ValuesOfOtherTypesAreSkippedButKept) {
    const std::string path = Path("settings.db");
    // The temporary store closes at the end of this statement, leaving a file with the settings
    // table in place for the raw insert.
    OpenClean(path)->SetInt("Coins", 3);
    // Written by some other tool: a real, a blob, an int wider than 32 bits.
    Exec(path, "INSERT INTO settings VALUES ('Real', 1.5), ('Blob', x'00ff'), ('Wide', 4294967296);");
    testing::internal::CaptureStderr();
    // OpenClean also requires an empty message here: values of foreign types are logged to stderr
    // but don't count as a bad file.
    auto store = OpenClean(path);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store->GetInt("Coins"), 3);
    for (const char* key : {"Real", "Blob", "Wide"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
        EXPECT_NE(log.find(std::string("\"") + key + "\""), std::string::npos) << log;
    }
    store.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    // Four rows are "Coins" plus the three skipped ones. The count goes through plain SQLite
    // because the store itself doesn't show the skipped keys.
    EXPECT_EQ(sqlite3_column_int(count, 0), 4);  // still in the file
    sqlite3_finalize(count);
    sqlite3_close(db);
}

// Writes k0, k1, ... and reports each index through the pipe once its write has returned.
[[noreturn]] void RunWriter(const std::string& path, int base, int fd) {
    std::string message;
    auto store = SettingsStore::Open(path, message);
    // _exit skips the exit handlers and stdio buffers that the forked child inherited from the
    // test process. The codes 3, 4 and 0 turn up in the parent's failure text if the writer ends
    // by itself.
    if (!message.empty() || store->IsInMemory()) _exit(3);
    int index = 0;
    // The handler runs inside SetInt, while `index` still names the key being written, so it can
    // report the index by reference. An int is far below the size up to which pipe writes are
    // atomic, so the parent never reads half of one.
    store->onWrite = [&](const std::string&, const std::string&) {
        if (write(fd, &index, sizeof index) != sizeof index) _exit(4);
    };
    for (; index < 1000000; ++index) store->SetInt(Key(index), base + index);
    _exit(0);
}

TEST_F(SettingsStoreTest, SigkillLosesAtMostTheWriteInFlight) {
    const std::string path = Path("settings.db");
    // The seed goes into the trace so that a failing run's delays can be repeated, although where
    // the kill lands also depends on scheduling.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Round 3 writes 3000017 to k17 where round 2 wrote 2000017. The largest possible value,
    // 20999999 in round 20, still fits an int.
    constexpr int kStride = 1000000;  // value = round * kStride + index: a stale value can't pass
    std::map<int, int> previous;      // what the last reopen found, index -> value (missing: absent)

    for (int round = 1; round <= 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(path, round * kStride, fds[1]);
        }
        // The parent must drop its copy of the write end, or the draining loop below would wait
        // forever instead of seeing end of file once the child is dead.
        close(fds[1]);
        std::vector<int> reported;
        int index;
        // Odd rounds may strike while the child is still opening (or creating) the store; even
        // rounds wait for its first write so they always land inside the write loop.
        if (round % 2 == 0 && read(fds[0], &index, sizeof index) == sizeof index) reported.push_back(index);
        // A delay of 0 to 5 ms moves the kill to a different point of the writer's work in each
        // round.
        usleep(std::uniform_int_distribution<useconds_t>(0, 5000)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting first makes sure the child can't write any more. What it had already put in the
        // pipe stays readable, so the loop after this collects every report.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        while (read(fds[0], &index, sizeof index) == sizeof index) reported.push_back(index);
        close(fds[0]);
        // A writer that gave up by itself, for example because its store failed to open, would
        // otherwise look like a kill with few writes.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself with " << WEXITSTATUS(status);

        std::string message;
        auto store = SettingsStore::Open(path, message);
        // A kill must not make the file look corrupt: the reopen has to succeed without a message
        // and without falling back to memory.
        ASSERT_EQ(message, "");
        ASSERT_FALSE(store->IsInMemory());
        const int done = int(reported.size());  // indices 0 .. done-1 had returned
        for (int i = 0; i < done; ++i) {
            // Reports must be exactly 0, 1, 2 and so on, which is what allows the count alone to
            // tell which writes had finished.
            ASSERT_EQ(reported[size_t(i)], i);
            ASSERT_EQ(store->GetInt(Key(i), -1), round * kStride + i) << "key k" << i;
        }
        // The write in flight either made it or left the old value; later keys are untouched.
        const int highest = previous.empty() ? -1 : previous.rbegin()->first;
        // If the last round left k0 to k40 and this one reported 12 writes, k12 may be new or old
        // and k13 to k40 must be old. Taking the larger bound checks k12 even when no earlier
        // round got that far.
        for (int i = done; i <= std::max(done, highest); ++i) {
            const auto old = previous.find(i);
            // -1 stands for an absent key here and is also the fallback passed to GetInt, so
            // absent before and absent now compare equal.
            const int oldValue = old == previous.end() ? -1 : old->second;
            const int got = store->GetInt(Key(i), -1);
            if (i == done && got == round * kStride + i) continue;
            ASSERT_EQ(got, oldValue) << "key k" << i;
        }
        // Rereads the store for the next round, including the write in flight if it made it. Keys
        // are never deleted in this test, so entries are only added or updated.
        for (int i = 0; i <= std::max(done, highest); ++i) {
            const std::string key = Key(i);
            if (store->HasKey(key)) previous[i] = store->GetInt(key);
        }
    }
    // More than 20 distinct indices means that at least one round got as far as k20.
    EXPECT_GT(previous.size(), 20u);  // the writers did get going
}

// One way to spoil a settings file. The name also serves as a directory name in the test, so it
// must be unique and free of slashes; `make` is a plain function pointer, so its lambdas can't
// capture.
struct Corruption {
    const char* name;
    // Leaves a bad file at path; gets a scratch store location to build from.
    void (*make)(const std::string& path);
};

const Corruption kCorruptions[] = {
    {"garbage bytes",
     [](const std::string& path) {
         std::string bytes;
         // A fixed formula gives the same bytes on every run, beginning 0, 138, 25, which is not
         // how an SQLite file starts.
         for (int i = 0; i < 5000; ++i) bytes += char((i * 7919) % 251);
         WriteBytes(path, bytes);
     }},
    {"text file", [](const std::string& path) { WriteBytes(path, "LevelIndex=3\nCoins=100\n"); }},
    {"another program's database",
     [](const std::string& path) { Exec(path, "CREATE TABLE scores (name TEXT, points INTEGER);"); }},
    {"settings table with other columns",
     [](const std::string& path) {
         // The table has the expected name but different columns, so finding a table called
         // settings is not enough to accept the file.
         Exec(path,
              "CREATE TABLE settings (key TEXT PRIMARY KEY, kind INTEGER, value); PRAGMA user_version = 1;");
     }},
    {"damaged table page",
     [](const std::string& path) {
         {
             // The store has to be closed, by leaving this scope, before the file's bytes are read
             // and changed.
             std::string message;
             auto store = SettingsStore::Open(path, message);
             for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
         }
         std::string bytes = ReadBytes(path);
         // Makes sure that the range overwritten next lies inside the file, with more data after
         // it.
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Leaves the first 4096 bytes alone, so the file still begins as a proper SQLite
         // database. With SQLite's default page size this spoils page 2 only, whose first byte
         // becomes 0xA5, not a valid b-tree page type.
         for (size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = char(0xA5 ^ (i & 0xFF));
         WriteBytes(path, bytes);
     }},
    {"truncated store",
     [](const std::string& path) {
         {
             std::string message;
             auto store = SettingsStore::Open(path, message);
             for (int i = 0; i < 200; ++i) store->SetInt("key" + std::to_string(i), i);
         }
         // 6000 bytes keep the first 4096 and 1904 more, so with the default page size the cut
         // falls in the middle of the second page.
         WriteBytes(path, ReadBytes(path).substr(0, 6000));
     }},
};

TEST_F(SettingsStoreTest, BadFileIsMovedAsideAndReplaced) {
    for (const Corruption& c : kCorruptions) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory, so the numbering of moved files starts at 1 every
        // time.
        const std::string path = Path(std::string(c.name) + "/settings.db");
        fs::create_directories(fs::path(path).parent_path());
        c.make(path);
        // Taken before Open, as the reference that the moved file must match byte for byte.
        const std::string bad = ReadBytes(path);

        std::string message;
        auto store = SettingsStore::Open(path, message);
        const std::string aside = path + ".corrupt-1";
        EXPECT_NE(message.find("'" + path + "'"), std::string::npos) << message;
        EXPECT_NE(message.find("'" + aside + "'"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        EXPECT_EQ(ReadBytes(aside), bad);
        ASSERT_FALSE(store->IsInMemory());
        // Nothing is salvaged: key0 was written in the damaged and truncated stores and LevelIndex
        // appears in the text file, but the replacement starts empty.
        EXPECT_FALSE(store->HasKey("key0"));
        EXPECT_FALSE(store->HasKey("LevelIndex"));
        store->SetInt("LevelIndex", 4);
        store.reset();
        store = OpenClean(path);
        EXPECT_EQ(store->GetInt("LevelIndex"), 4);
        // Closed before the file is overwritten, so the store has no open connection to the bytes
        // being replaced.
        store.reset();

        // A second bad file goes next to the first without touching it.
        WriteBytes(path,
                   "still not a database, but longer than a header would be.........................."
                   "................................................................................");
        store = SettingsStore::Open(path, message);
        // With .corrupt-1 taken, the next free number is used, and the check after this one
        // confirms that the first file kept its contents.
        EXPECT_NE(message.find("'" + path + ".corrupt-2'"), std::string::npos) << message;
        EXPECT_EQ(ReadBytes(aside), bad);
        EXPECT_FALSE(store->HasKey("LevelIndex"));
    }
}

// SQLite treats a file of zero bytes as an empty database, so this must not be handled as
// corruption: no message and no file moved aside.
TEST_F(SettingsStoreTest, EmptyFileIsAFreshStore) {
    const std::string path = Path("settings.db");
    WriteBytes(path, "");
    auto store = OpenClean(path);
    store->SetInt("Coins", 1);
    store.reset();
    EXPECT_EQ(OpenClean(path)->GetInt("Coins"), 1);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

TEST_F(SettingsStoreTest, UnwritableLocationFallsBackToMemory) {
    WriteBytes(Path("plainfile"), "x");
    fs::create_directories(Path("adir"));
    const std::string cases[] = {
        Path("plainfile/settings.db"),         // parent is a regular file
        Path("plainfile/deeper/settings.db"),  // so is a grandparent
        Path("adir"),                          // the path is a directory
    };
    // These paths fail because of what is on disk and not because of permissions, so the cases
    // hold even when the tests run as root.
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        std::string message;
        auto store = SettingsStore::Open(path, message);
        EXPECT_NE(message.find("'" + path + "'"), std::string::npos) << message;
        EXPECT_NE(message.find("memory"), std::string::npos) << message;
        EXPECT_TRUE(store->IsInMemory());
        Writes writes;
        Record(*store, writes);
        store->SetInt("Coins", 3);
        store->SetString("Name", "n");
        EXPECT_EQ(store->GetInt("Coins"), 3);
        EXPECT_EQ(store->GetString("Name"), "n");
        // The write handler is called for a store in memory too, once for each of the two sets.
        EXPECT_EQ(writes.size(), 2u);
    }
    // The failed opens must leave what was in the way as it was: same file contents, and nothing
    // created in the directory.
    EXPECT_EQ(ReadBytes(Path("plainfile")), "x");
    EXPECT_TRUE(fs::is_empty(Path("adir")));
}

TEST_F(SettingsStoreTest, InMemoryStoreWorks) {
    auto store = SettingsStore::OpenInMemory();
    EXPECT_TRUE(store->IsInMemory());
    for (const auto& [key, value] : kInts) store->SetInt(key, value);
    for (const auto& [key, value] : kStrings) store->SetString(key, value);
    ExpectAllValues(*store);
    EXPECT_TRUE(SettingsStore::OpenInMemory()->HasKey("Coins") == false);  // each one is separate
}

// Restores one environment variable when the scope ends, so a test can change it without affecting
// later ones. It keeps the name pointer without copying, so the name must outlive the object; a
// literal does.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name) {
        const char* v = std::getenv(name);
        // Copied at once, because a later setenv may invalidate the pointer from getenv. had_
        // tells a variable that was unset from one that was empty, which the destructor needs.
        if (v) saved_ = v;
        had_ = v != nullptr;
    }
    ~ScopedEnv() { had_ ? setenv(name_, saved_.c_str(), 1) : unsetenv(name_); }
    // Null removes the variable, while "" sets it to an empty value; the path test uses both.
    void Set(const char* value) { value ? setenv(name_, value, 1) : unsetenv(name_); }

private:
    const char* name_;
    std::string saved_;
    bool had_;
};

TEST(SettingsStorePath, DefaultPathFollowsXdgThenHome) {
    ScopedEnv xdg("XDG_DATA_HOME"), home("HOME");
    const struct {
        const char* xdg;
        const char* home;
        const char* want;
    } cases[] = {
        {"/data", "/home/u", "/data/burrow/settings.db"},
        {nullptr, "/home/u", "/home/u/.local/share/burrow/settings.db"},
        {"", "/home/u", "/home/u/.local/share/burrow/settings.db"},
        {"relative/dir", "/home/u", "/home/u/.local/share/burrow/settings.db"},  // XDG wants absolute
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        xdg.Set(c.xdg);
        home.Set(c.home);
        // An unset, empty or relative XDG_DATA_HOME gives way to HOME, and with neither set the
        // path is empty.
        EXPECT_EQ(SettingsStore::DefaultPath(), c.want) << (c.xdg ? c.xdg : "(unset)");
    }
    std::string message;
    // The empty path returned for a missing home can go straight into Open, which still hands back
    // a usable store, in memory, with a message saying so.
    auto store = SettingsStore::Open("", message);  // what the game gets with no home at all
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_NE(message, "");
}

}  // namespace
}  // namespace burrow
