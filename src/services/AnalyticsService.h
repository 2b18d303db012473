// The analytics service and the social network's app-event log, behind one small facade. The
// default backend appends one JSON line per event to "analytics.jsonl" beside the settings store
// (nothing is written with an in-memory store); every progression event also goes to the trace.
// The file is kept small on a player's disk: a line that would take it past the cap first moves
// it to "analytics.jsonl.1" (replacing the older one), so the two never hold more than twice the
// cap. A failed write is logged once and dropped; it never throws and never touches the settings.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace burrow {

class AnalyticsService {
public:
    using Params = std::map<std::string, std::string>;

    struct Backend {
        std::function<void(int state, const std::string& name)> progression;
        std::function<void(const std::string& name, const Params& params)> appEvent;
    };

    static void Initialize(const std::string& customUserId);
    // The social SDK's start; `onInitialized` runs once it is ready (at once here).
    static void InitializeSocial(const std::function<void()>& onInitialized);
    static void ActivateAppEvents() { appEventsActive_ = true; }
    static bool appEventsActive() { return appEventsActive_; }
    static const std::string& customUserId() { return userId_; }

    static void SendProgression(int state, const std::string& name);
    static void LogAppEvent(const std::string& name, const Params& params = {});

    // The file the local backend writes, or "" when the settings live in memory.
    static std::string LocalFile();
    // Replaces the local backend (tests); an empty backend restores it.
    static Backend backend;
    // Bytes the local file may hold before it is rotated.
    static constexpr uintmax_t kDefaultLocalFileCap = 1024 * 1024;
    static uintmax_t localFileCap;

private:
    static bool appEventsActive_;
    static std::string userId_;
};

}  // namespace burrow
