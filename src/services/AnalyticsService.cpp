/*
 * Takes progression and app events and passes each to the replaceable backend or, when that slot
 * is empty, to a local file as a JSON line. Progression events are traced first in either case.
 * App events are dropped until ActivateAppEvents has been called, so activation must come before
 * the first one worth keeping.
 */
#include "services/AnalyticsService.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/settings/Settings.h"

namespace burrow {

AnalyticsService::Backend AnalyticsService::backend;
uintmax_t AnalyticsService::localFileCap = AnalyticsService::kDefaultLocalFileCap;
bool AnalyticsService::appEventsActive_ = false;
std::string AnalyticsService::userId_;

namespace {
void WarnOnce(const std::string& what) {
    // One flag serves every cause: after a failed rotation is reported, a later failed append
    // stays silent.
    static bool warned = false;
    if (!warned) Debug::LogWarning("analytics: " + what + "; events are not kept on disk");
    warned = true;
}

void Append(const Json& line) {
    namespace fs = std::filesystem;
    const std::string file = AnalyticsService::LocalFile();
    if (file.empty()) return;
    // Replace, not throw, on text that is not UTF-8 (a user id, a parameter).
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    // A missing file sets ec and an empty one has size 0, so neither is rotated. With a cap of
    // 1048576, a file of 1048500 bytes and a line of 100 give 1048600, and the file is moved aside
    // first.
    if (!ec && size > 0 && size + text.size() > AnalyticsService::localFileCap) {
        fs::rename(file, file + ".1", ec);
        if (ec) {
            // Never grow past the cap: without a rotation the line is dropped.
            WarnOnce("cannot rotate " + file + " (" + ec.message() + ")");
            return;
        }
    }
    // Binary mode keeps the newline one byte on every platform, so the bytes written match the
    // size checked above.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush())
        WarnOnce("cannot append to " + file);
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
    // The user id goes only on locally written progression lines; the backend gets just state and
    // name.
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
