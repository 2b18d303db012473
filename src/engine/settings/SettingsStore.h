// The game's persistent state: ints and strings by key, kept in one SQLite table.
//
// Durability: the store runs in WAL mode with synchronous=NORMAL, and every write is its own
// committed transaction. A commit has reached the operating system by the time the write
// returns, so killing the process at any moment (SIGKILL, the OS reclaiming a backgrounded
// app) loses at most the write in flight, and WAL recovery on the next open never sees a torn
// database. NORMAL skips the fsync per commit that FULL would add: on phone flash that fsync
// can take tens of milliseconds on the main thread, and all it buys is surviving power loss,
// where NORMAL may roll back the last few commits but still never corrupts. Where WAL is not
// available (some browser file systems) the default rollback journal stays, with the same
// guarantee against a killed process.
//
// Reads come from a cache loaded at open; writes go to SQLite first and reach the cache only
// once committed, so the cache always matches the file.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace burrow {

class SettingsStore {
public:
    // Opens or creates the store at path, creating parent directories. message is empty when all
    // went well, else one line for the log:
    //  - the file is not a settings database (garbage, corrupt, another schema): it is moved to
    //    "<path>.corrupt-<n>" (first n that is free) and a fresh store is created at path;
    //  - the location cannot be written (parent is a file, path is a directory, read-only...):
    //    the returned store lives in memory (IsInMemory()) and is lost on exit.
    // Never returns null.
    static std::unique_ptr<SettingsStore> Open(const std::string& path, std::string& message);
    static std::unique_ptr<SettingsStore> OpenInMemory();
    // $XDG_DATA_HOME/burrow/settings.db (when set and absolute), else
    // $HOME/.local/share/burrow/settings.db; empty when neither is set.
    static std::string DefaultPath();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Values keep the type they were written with: reading a string key as an int (or the other
    // way round) gives the default, as does a missing key.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const;

    // Each is committed before it returns. A write that fails (disk full, file locked...) prints
    // one line to stderr, changes nothing visible and does not call onWrite.
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    // Deleting a missing key does nothing.
    void DeleteKey(const std::string& key);
    void DeleteAll();

    bool IsInMemory() const { return path_.empty(); }
    // The file behind the store; empty for an in-memory one.
    const std::string& path() const { return path_; }

    // Called after every successful write with the value as JSON text: 42, "text" (escaped,
    // invalid UTF-8 shown as U+FFFD), or null for a deleted key (DeleteAll reports each key it
    // removed, in key order).
    std::function<void(const std::string& key, const std::string& jsonValue)> onWrite;

private:
    using Value = std::variant<int, std::string>;
    enum class OpenResult { Ok, NotOurs, Unusable };

    SettingsStore() = default;
    static OpenResult OpenFile(const std::string& file, std::unique_ptr<SettingsStore>& out,
                               std::string& why);
    bool Init(std::string& why, bool& notOurs);
    bool LoadCache(std::string& why, bool& notOurs);
    bool Write(const std::string& key, const Value* value);  // nullptr deletes
    void Resync(const std::string& key);
    void Report(const std::string& key, const Value* value);
    void LogFailure(const std::string& what, const char* error) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    std::string path_;
    std::unordered_map<std::string, Value> cache_;
};

}  // namespace burrow
