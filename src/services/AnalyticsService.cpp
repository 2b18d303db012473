#include "services/AnalyticsService.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/settings/Settings.h"

namespace burrow {

AnalyticsService::Backend AnalyticsService::backend;
bool AnalyticsService::appEventsActive_ = false;
std::string AnalyticsService::userId_;

namespace {
void Append(const Json& line) {
    std::string file = AnalyticsService::LocalFile();
    if (file.empty()) return;
    std::ofstream out(file, std::ios::app);
    if (!out) {
        static bool warned = false;
        if (!warned) Debug::LogWarning("analytics: cannot append to " + file);
        warned = true;
        return;
    }
    out << line.dump() << "\n";
}
}  // namespace

std::string AnalyticsService::LocalFile() {
    const std::string& store = Settings::Store().path();
    if (store.empty()) return "";
    return (std::filesystem::path(store).parent_path() / "analytics.jsonl").string();
}

void AnalyticsService::Initialize(const std::string& customUserId) { userId_ = customUserId; }

void AnalyticsService::InitializeSocial(const std::function<void()>& onInitialized) {
    if (onInitialized) onInitialized();
}

void AnalyticsService::SendProgression(int state, const std::string& name) {
    Trace::Emit("analytics", TraceFields{{"state", state}, {"name", name}});
    if (backend.progression) {
        backend.progression(state, name);
        return;
    }
    Json line = {{"kind", "progression"}, {"state", state}, {"name", name}};
    if (!userId_.empty()) line["user"] = userId_;
    Append(line);
}

void AnalyticsService::LogAppEvent(const std::string& name, const Params& params) {
    if (!appEventsActive_) return;
    if (backend.appEvent) {
        backend.appEvent(name, params);
        return;
    }
    Json p = Json::object();
    for (const auto& [k, v] : params) p[k] = v;
    Append(Json{{"kind", "app_event"}, {"name", name}, {"params", p}});
}

}  // namespace burrow
