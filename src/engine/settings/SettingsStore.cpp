/*
 * Stores ints and strings by key in a SQLite table and answers reads from a map in memory. Open
 * prepares the directory, opens the file and runs Init, which checks or creates the schema,
 * prepares the statements and fills the map. A file that is not a settings database is moved
 * aside, and an unusable location gives an in-memory store instead. Setters go through Write,
 * which changes the map only after SQLite reports success; Report then hands the change to the
 * listener. After a failed write the map is refreshed from the database where it can be read.
 */
#include "engine/settings/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

namespace burrow {

namespace {

namespace fs = std::filesystem;

// The create script in Init writes this number as a literal, so the two must change together. Init
// accepts no other version: a file with a different one is moved aside, not migrated.
constexpr int kSchemaVersion = 1;
// Only another process holding the file could make us wait; don't stall a frame for long.
constexpr int kBusyTimeoutMs = 100;

// JSON string literal of s. Invalid UTF-8 becomes U+FFFD so the trace stays valid JSON.
std::string JsonQuote(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out += buf;
                    } else {
                        out += char(c);
                    }
            }
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte (rejects overlongs and surrogates).
        size_t len = 0;
        // The default range of a continuation byte. Some lead bytes narrow it: ED A0 80 would
        // encode a surrogate, and because ED lowers hi to 0x9F, the A0 is refused.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        }
        // The length test comes before p[i + 1] is read, so a sequence cut off at the end of the
        // string is rejected without reading past it. A len of 0 means that c cannot start a
        // sequence.
        bool ok = len != 0 && i + len <= n && p[i + 1] >= lo && p[i + 1] <= hi;
        for (size_t k = 2; ok && k < len; ++k) ok = (p[i + k] & 0xC0) == 0x80;
        if (ok) {
            out.append(s, i, len);
            i += len;
        } else {
            out += "\\ufffd";
            // Skips one byte only, so that a valid character right after a bad byte is still
            // found. C0 AF therefore gives two replacement characters, one for each byte.
            ++i;
        }
    }
    out += '"';
    return out;
}

// SQLite's messages are one line already; keep ours that way whatever the OS says.
std::string OneLine(std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    std::replace(s.begin(), s.end(), '\r', ' ');
    return s;
}

bool IsNotADatabase(int rc) {
    // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779,
    // and 779 & 0xFF is 11, which is SQLITE_CORRUPT. Other errors, such as a locked file, must not
    // match here, because a match makes Open move the file away.
    rc &= 0xFF;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// Finalizes its statement on every way out of a scope. Finalizing null does nothing, so a failed
// prepare needs no special case.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

// Runs a statement returning one integer; false with rc set on any error.
bool QueryInt(sqlite3* db, const char* sql, int64_t& value, int& rc) {
    Stmt st;
    rc = sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(st.s);
    // A statement that yields no row also counts as failure, with rc left at SQLITE_DONE.
    if (rc != SQLITE_ROW) return false;
    value = sqlite3_column_int64(st.s, 0);
    rc = SQLITE_OK;
    return true;
}

// Moves the bad file (and any WAL or journal beside it, which must not be replayed onto the
// fresh store) to the first free "<path>.corrupt-<n>".
bool MoveAside(const std::string& path, std::string& aside, std::string& why) {
    std::error_code ec;
    // The side files' names must be free as well, or the renames below could replace those of an
    // earlier copy. If "settings.db.corrupt-1" or "settings.db.corrupt-1-wal" exists, n goes on to
    // 2.
    for (int n = 1;; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        if (!fs::exists(aside, ec) && !fs::exists(aside + "-wal", ec) && !fs::exists(aside + "-journal", ec))
            break;
    }
    // The database goes first: if it cannot be moved, the function returns with its side files
    // still in place.
    fs::rename(path, aside, ec);
    if (ec) {
        why = "could not move it to '" + aside + "': " + ec.message();
        return false;
    }
    // SQLite finds a WAL or journal by the database's name plus the suffix, so the suffix goes
    // after the new name and the moved copy still pairs with its own files.
    for (const char* suffix : {"-wal", "-journal"}) {
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
    }
    fs::remove(path + "-shm", ec);  // only an index into the WAL; rebuilt from it
    return true;
}

// Checks what can be known before SQLite opens the file and creates missing parent directories. On
// false, why holds a phrase for the message.
bool PrepareLocation(const std::string& path, std::string& why) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        why = "it is a directory";
        return false;
    }
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent part and lands in the working directory, so there is nothing
    // to create.
    if (parent.empty()) return true;
    fs::create_directories(parent, ec);
    // The second test catches a parent path that exists but is something other than a directory.
    if (ec || !fs::is_directory(parent, ec)) {
        why = "cannot create directory '" + parent.string() + "': " + (ec ? ec.message() : "not a directory");
        return false;
    }
    return true;
}

std::string Unwritable(const std::string& path, const std::string& why) {
    // The whole message is flattened, since the path itself may contain a line break.
    return OneLine("settings: cannot save settings at '" + path + "' (" + why +
                   "); keeping them in memory for this session only");
}

}  // namespace

// Statements are finalized before the connection closes, otherwise close_v2 would keep it alive
// until they are. Null handles are accepted by all these calls, so a store whose opening failed
// halfway can be destroyed too.
SettingsStore::~SettingsStore() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    sqlite3_finalize(select_);
    sqlite3_close_v2(db_);
}

std::string SettingsStore::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and HOME is tried instead. With XDG_DATA_HOME=/data the
    // result is /data/burrow/settings.db.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/burrow/settings.db";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/burrow/settings.db";
    // Open takes an empty path as "no location" and answers with an in-memory store.
    return "";
}

// path_ stays empty, which is what IsInMemory tests. Init finds an empty database and creates the
// table, so reads and writes then run the same code as for a file.
std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    std::string why;
    bool notOurs = false;
    if (sqlite3_open(":memory:", &store->db_) != SQLITE_OK || !store->Init(why, notOurs)) {
        // Only out-of-memory gets here; nothing sensible is left to do.
        std::fprintf(stderr, "settings: cannot create an in-memory store: %s\n", why.c_str());
        std::abort();
    }
    return store;
}

// Sets out only on Ok. On any other result the local store is destroyed on return, which closes
// the connection before Open tries to move the file.
SettingsStore::OpenResult SettingsStore::OpenFile(const std::string& file,
                                                  std::unique_ptr<SettingsStore>& out, std::string& why) {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->path_ = file;
    const int rc =
        sqlite3_open_v2(file.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // There is no handle to ask when SQLite could not allocate one, so the text then comes
        // from the result code.
        why = store->db_ ? sqlite3_errmsg(store->db_) : sqlite3_errstr(rc);
        return IsNotADatabase(rc) ? OpenResult::NotOurs : OpenResult::Unusable;
    }
    // SQLite falls back to read-only when the file cannot be written.
    if (sqlite3_db_readonly(store->db_, "main") == 1) {
        why = "the file is read-only";
        return OpenResult::Unusable;
    }
    bool notOurs = false;
    if (!store->Init(why, notOurs)) return notOurs ? OpenResult::NotOurs : OpenResult::Unusable;
    out = std::move(store);
    return OpenResult::Ok;
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path, std::string& message) {
    message.clear();
    if (path.empty()) {
        message =
            "settings: no location for settings (neither XDG_DATA_HOME nor HOME is set); keeping them in "
            "memory for this session only";
        return OpenInMemory();
    }
    std::string why;
    if (!PrepareLocation(path, why)) {
        message = Unwritable(path, why);
        return OpenInMemory();
    }
    std::unique_ptr<SettingsStore> store;
    OpenResult result = OpenFile(path, store, why);
    if (result == OpenResult::Ok) return store;
    // Unusable says nothing against the contents: the file may be locked or read-only. It stays
    // where it is, and only this session goes without it.
    if (result == OpenResult::Unusable) {
        message = Unwritable(path, why);
        return OpenInMemory();
    }

    // Not a settings database: keep the bytes for whoever wants to look, and start over.
    const std::string reason = why;
    std::string aside;
    // MoveAside and the second OpenFile both overwrite why, so the first cause was copied to
    // reason for the messages below.
    if (!MoveAside(path, aside, why)) {
        message = OneLine("settings: '" + path + "' is not a valid settings database (" + reason + ") and " +
                          why + "; keeping settings in memory for this session only");
        return OpenInMemory();
    }
    // The path is free now, so this creates a new file. It is tried once: a second failure of
    // either kind ends in memory and moves nothing more.
    result = OpenFile(path, store, why);
    if (result != OpenResult::Ok) {
        message = OneLine("settings: '" + path + "' was not a valid settings database (" + reason +
                          "), moved it to '" + aside + "', but cannot create a new one (" + why +
                          "); keeping settings in memory for this session only");
        return OpenInMemory();
    }
    message = OneLine("settings: '" + path + "' was not a valid settings database (" + reason +
                      "); moved it to '" + aside + "' and started with empty settings");
    return store;
}

// Checks that the database is ours (or empty), sets it up and loads the cache. On failure
// notOurs tells a bad file (move it aside) from a location we cannot use.
bool SettingsStore::Init(std::string& why, bool& notOurs) {
    notOurs = false;
    // Set before the first read, because that read can already meet another process's lock.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Must run directly after the failing call, since the next SQLite call on this connection may
    // replace the error text.
    auto fail = [&](int rc) {
        why = sqlite3_errmsg(db_);
        notOurs = IsNotADatabase(rc);
        return false;
    };

    // The first read of the header: garbage bytes fail here with SQLITE_NOTADB.
    int rc = SQLITE_OK;
    int64_t version = 0, objects = 0;
    if (!QueryInt(db_, "PRAGMA user_version", version, rc)) return fail(rc);
    if (!QueryInt(db_, "SELECT count(*) FROM sqlite_master", objects, rc)) return fail(rc);
    // Both must be zero. A database made by another program often has user_version 0 too, but it
    // has objects, so it is refused below instead of getting our table added.
    const bool fresh = version == 0 && objects == 0;
    if (!fresh) {
        if (version != kSchemaVersion) {
            why = version == 0 ? std::string("it holds other data")
                               : "schema version " + std::to_string(version) + ", expected " +
                                     std::to_string(kSchemaVersion);
            notOurs = true;
            return false;
        }
        {
            // The inner scope finalizes this statement early. Only its first row is read, so it
            // would otherwise remain active, and SQLite refuses to switch to WAL while another
            // statement is reading.
            Stmt check;
            rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.s, nullptr);
            if (rc != SQLITE_OK) return fail(rc);
            rc = sqlite3_step(check.s);
            if (rc != SQLITE_ROW) return fail(rc);
            const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
            // A sound database gives the single row "ok"; otherwise the first row describes a
            // problem and goes into the message.
            if (!verdict || std::string(verdict) != "ok") {
                why = std::string("integrity check failed: ") + (verdict ? verdict : "no result");
                notOurs = true;
                return false;
            }
        }
        // Exactly our two columns, keyed by name.
        Stmt info;
        rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid", -1,
                                &info.s, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        std::string layout;
        while ((rc = sqlite3_step(info.s)) == SQLITE_ROW) {
            layout += reinterpret_cast<const char*>(sqlite3_column_text(info.s, 0));
            // A star marks a primary key column. The expected table gives "key*," and then
            // "value,"; a missing table gives no rows and so an empty layout. Declared column
            // types are not compared.
            layout += sqlite3_column_int(info.s, 1) ? "*," : ",";
        }
        if (rc != SQLITE_DONE) return fail(rc);
        if (layout != "key*,value,") {
            why = layout.empty() ? "no settings table" : "unexpected settings table layout";
            notOurs = true;
            return false;
        }
    }

    // Answers "wal" when it took, the old mode where it cannot (memory databases, some VFSes).
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail(sqlite3_errcode(db_));
    }
    if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail(sqlite3_errcode(db_));
    }
    // Table and version are written in one transaction. If the process died between them without
    // it, the next open would find a table with version 0 and move the file aside as other data.
    if (fresh) {
        // No type on value: SQLite then keeps integers as integers and text as text.
        const char* create =
            "BEGIN;"
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value);"
            "PRAGMA user_version = 1;"
            "COMMIT;";
        if (sqlite3_exec(db_, create, nullptr, nullptr, nullptr) != SQLITE_OK) {
            // The error is saved first because ROLLBACK would replace it. The rollback is needed
            // since a failure after BEGIN leaves the transaction open; if BEGIN itself failed, it
            // does nothing and its result is ignored.
            const int err = sqlite3_errcode(db_);
            why = sqlite3_errmsg(db_);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            notOurs = IsNotADatabase(err);
            return false;
        }
    }

    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const statements[] = {
        {&upsert_,
         "INSERT INTO settings (key, value) VALUES (?1, ?2) "
         "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&delete_, "DELETE FROM settings WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM settings"},
        {&select_, "SELECT value FROM settings WHERE key = ?1"},
    };
    // This has to follow the creation of the table, as preparing against a missing table fails.
    // The statements live as long as the store, which is what the persistent flag tells SQLite. If
    // one fails, the destructor finalizes those already made.
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return LoadCache(why, notOurs);
}

// Replaces the cache only when the whole table could be read.
bool SettingsStore::LoadCache(std::string& why, bool& notOurs) {
    std::unordered_map<std::string, Value> loaded;
    Stmt all;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &all.s, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(all.s);
    // Ends on SQLITE_DONE after the last row or on an error code. A failed prepare skips the loop
    // and is reported by the same check below it.
    for (; rc == SQLITE_ROW; rc = sqlite3_step(all.s)) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 0));
        if (!keyText) continue;
        // The length comes from column_bytes, so a key containing a zero byte is kept whole. It is
        // asked for after column_text, which settles the encoding being counted.
        const std::string key(keyText, size_t(sqlite3_column_bytes(all.s, 0)));
        const int type = sqlite3_column_type(all.s, 1);
        const int64_t i = type == SQLITE_INTEGER ? sqlite3_column_int64(all.s, 1) : 0;
        // SQLite integers have 64 bits. A stored 3000000000 is above the int maximum of
        // 2147483647, so it is skipped with a message, not cut down to a wrong number.
        if (type == SQLITE_INTEGER && i >= std::numeric_limits<int>::min() &&
            i <= std::numeric_limits<int>::max()) {
            loaded[key] = int(i);
        } else if (type == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 1));
            loaded[key] = std::string(text, size_t(sqlite3_column_bytes(all.s, 1)));
        } else {
            // Not something this game writes; left in the file untouched, invisible to reads.
            std::fprintf(stderr, "settings: ignoring %s in '%s': not an int or a string\n",
                         JsonQuote(key).c_str(), path_.c_str());
        }
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db_);
        notOurs = IsNotADatabase(rc);
        return false;
    }
    cache_.swap(loaded);
    return true;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return defaultValue;
    // get_if gives null when the key holds a string, so a type mismatch returns the default
    // instead of throwing.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

bool SettingsStore::HasKey(const std::string& key) const { return cache_.count(key) != 0; }

void SettingsStore::SetInt(const std::string& key, int value) {
    const Value v = value;
    // Report runs after Write has updated the cache, so a listener that reads the key back sees
    // the new value.
    if (Write(key, &v)) Report(key, &v);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    const Value v = value;
    if (Write(key, &v)) Report(key, &v);
}

void SettingsStore::DeleteKey(const std::string& key) {
    // Avoids an empty transaction and a "null" report for a key that was not there.
    if (!HasKey(key)) return;
    if (Write(key, nullptr)) Report(key, nullptr);
}

void SettingsStore::DeleteAll() {
    // The names are copied before the cache is cleared, because they are reported afterwards. They
    // are sorted because an unordered_map has no order of its own.
    std::vector<std::string> keys;
    keys.reserve(cache_.size());
    for (const auto& [key, value] : cache_) keys.push_back(key);
    std::sort(keys.begin(), keys.end());

    const int rc = sqlite3_step(deleteAll_);
    if (rc != SQLITE_DONE) {
        // The message is taken before the reset and the re-read, which may change it.
        LogFailure("clear the settings", sqlite3_errmsg(db_));
        sqlite3_reset(deleteAll_);
        std::string why;
        bool notOurs;
        // Many keys are involved, so the whole table is read again instead of calling Resync for
        // one. If that fails as well, the cache stays as it was.
        if (!LoadCache(why, notOurs)) {
            std::fprintf(stderr, "settings: cannot re-read '%s': %s\n", path_.c_str(), why.c_str());
        }
        return;
    }
    sqlite3_reset(deleteAll_);
    // Cleared before the first report, so a listener already sees an empty store while the keys
    // are being announced.
    cache_.clear();
    for (const std::string& key : keys) Report(key, nullptr);
}

// One statement in autocommit mode: its own transaction, committed when step returns DONE.
bool SettingsStore::Write(const std::string& key, const Value* value) {
    sqlite3_stmt* st = value ? upsert_ : delete_;
    // SQLITE_STATIC means that SQLite keeps the pointer without copying. The caller's key and
    // value must stay unchanged until the bindings are cleared below, and they do, as both are
    // used only within this call.
    sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (value) {
        if (const int* i = std::get_if<int>(value)) {
            sqlite3_bind_int(st, 2, *i);
        } else {
            const std::string& s = std::get<std::string>(*value);
            sqlite3_bind_text(st, 2, s.data(), int(s.size()), SQLITE_STATIC);
        }
    }
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) LogFailure((value ? "save " : "delete ") + JsonQuote(key), sqlite3_errmsg(db_));
    // Reset makes the statement ready for its next use, and it has to come before Resync so that
    // the failed write is finished. Clearing the bindings drops the pointers into the caller's
    // strings.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) {
        // The caller gets false and skips Report, so a failed write is never announced.
        Resync(key);
        return false;
    }
    if (value) {
        cache_.insert_or_assign(key, *value);
    } else {
        cache_.erase(key);
    }
    return true;
}

// After a failed write: a failed statement is rolled back, but take the file's word for it.
void SettingsStore::Resync(const std::string& key) {
    sqlite3_bind_text(select_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        // A value that is neither integer nor text leaves the cached entry alone.
        const int type = sqlite3_column_type(select_, 0);
        if (type == SQLITE_INTEGER) {
            cache_.insert_or_assign(key, Value(sqlite3_column_int(select_, 0)));
        } else if (type == SQLITE_TEXT) {
            cache_.insert_or_assign(
                key, Value(std::string(reinterpret_cast<const char*>(sqlite3_column_text(select_, 0)),
                                       size_t(sqlite3_column_bytes(select_, 0)))));
        }
    } else if (rc == SQLITE_DONE) {
        // The read worked and found no row, so the key is not in the database and must leave the
        // cache too.
        cache_.erase(key);
    }
    // Unreadable too: the cache still holds what the last successful write stored.
    sqlite3_reset(select_);
    // The text was copied into the cache before the reset, which invalidates the pointer from
    // column_text. The binding refers to the caller's key and must not outlive this call.
    sqlite3_clear_bindings(select_);
}

void SettingsStore::Report(const std::string& key, const Value* value) {
    if (!onWrite) return;
    if (!value) {
        // A deletion sends the bare word null, while a stored string "null" arrives with its
        // quotes, so a listener can tell them apart.
        onWrite(key, "null");
    } else if (const int* i = std::get_if<int>(value)) {
        onWrite(key, std::to_string(*i));
    } else {
        onWrite(key, JsonQuote(std::get<std::string>(*value)));
    }
}

void SettingsStore::LogFailure(const std::string& what, const char* error) const {
    const std::string where = path_.empty() ? std::string("memory") : "'" + path_ + "'";
    std::fprintf(stderr, "settings: could not %s in %s: %s\n", what.c_str(), where.c_str(), error);
}

}  // namespace burrow
