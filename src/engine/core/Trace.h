// The game's event trace: one JSON object per line with "frame", "time" and "event" first, then
// the event's own keys. The headless runner opens it; with no sink, Emit costs one branch.
#pragma once

#include <cstdio>
#include <string>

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
    static std::FILE* out_;
    static bool ownsFile_;
};

}  // namespace burrow
