// The game's event trace: one JSON object per line with "frame", "time" and "event" first, then
// the event's own keys. The headless runner opens it; with no sink, Emit costs one branch.
//
// Events raised in play (sounds, crowd counts, coins) write through TraceLine, field by field into
// a buffer kept from line to line: no JSON values are built and, once the buffer has grown, a line
// allocates nothing. Emit takes a ready JSON object, for the rarer events with nested values.
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Assets.h"

namespace burrow {

// Keeps keys in the order they were added, so trace lines read naturally and diff stably.
using TraceFields = nlohmann::ordered_json;

class Trace {
public:
    static bool enabled() { return out_ != nullptr; }
    // Writes to `file` ("-" for standard output). Returns false with a message when it cannot.
    static bool Open(const std::string& file, std::string& message);
    static void Close();
    // Emits {"frame": Time::frameCount, "time": Time::time, "event": event, ...fields}.
    static void Emit(const char* event, const TraceFields& fields = TraceFields::object());

private:
    friend class TraceLine;
    static std::FILE* out_;
    static bool ownsFile_;
};

// One trace line, written when the object goes (at the end of the statement that makes it):
//   TraceLine("guys").Add("count", n);
// Values come out as Emit prints them. Without a sink nothing is written or kept.
class TraceLine {
public:
    explicit TraceLine(const char* event);
    ~TraceLine();
    TraceLine(const TraceLine&) = delete;
    TraceLine& operator=(const TraceLine&) = delete;

    template <std::integral T>
        requires(!std::same_as<T, bool>)
    TraceLine& Add(const char* key, T value) {
        if (!line_) return *this;
        Key(key);
        char digits[24];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
        line_->append(digits, static_cast<size_t>(end - digits));
        return *this;
    }
    TraceLine& Add(const char* key, double value);
    TraceLine& Add(const char* key, float value) { return Add(key, static_cast<double>(value)); }
    TraceLine& Add(const char* key, bool value);
    TraceLine& Add(const char* key, std::string_view value);
    TraceLine& Add(const char* key, const char* value) { return Add(key, std::string_view(value)); }
    TraceLine& Add(const char* key, const std::string& value) { return Add(key, std::string_view(value)); }
    TraceLine& Add(const char* key, std::nullptr_t);
    // A ready JSON value (dumped, so it allocates: for Emit and rare nested values).
    TraceLine& Add(const char* key, const TraceFields& value);

private:
    void Key(std::string_view key);
    std::string* line_ = nullptr;  // null: no sink
    int exceptions_;
};

}  // namespace burrow
