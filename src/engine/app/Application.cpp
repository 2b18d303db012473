#include "engine/app/Application.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/app/InputScript.h"
#include "engine/app/Platform.h"
#include "engine/app/RunnerHooks.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/HeapCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Project.h"
#include "engine/core/Template.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/RenderModule.h"
#include "engine/settings/Settings.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIModule.h"

namespace burrow {

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }
// Levels end 5 s before the runner moves on; a level that never ends stops at this many frames.
constexpr int kFramesAfterLevelEnd = 300;
constexpr int kMaxFramesPerLevel = 36000;

// The window plays new layouts at every launch; only headless runs must repeat.
uint32_t ClockSeed() {
    const uint64_t wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const uint64_t mono = static_cast<uint64_t>(Clock::now().time_since_epoch().count());
    const uint64_t mixed = wall ^ (mono << 21) ^ (mono >> 11);
    return static_cast<uint32_t>(mixed ^ (mixed >> 32));
}
}  // namespace

struct Application::State {
    std::unique_ptr<SettingsStore> store;
    std::string tempDir;
    std::unique_ptr<World> world;
    std::unique_ptr<Pools> pools;
    std::unique_ptr<SceneManager> scenes;
    std::unique_ptr<Platform> platform;
    InputScript script;
    int frame = 0;
    int levelsDone = 0;
    int framesThisLevel = 0;
    int endCountdown = -1;
    double updateMsSum = 0, physicsMsSum = 0, maxMs = 0;
    int statFrames = 0;
    // --timings: every played frame's update and physics milliseconds, and its chunk rebuilds.
    std::vector<double> playedUpdateMs, playedPhysicsMs;
    std::vector<double> playedStepMs;  // a stepping frame's physics per step
    std::vector<int> playedFrames;  // the frame number of each played frame
    int64_t playedRebuilds = 0;
    int64_t playedSteps = 0, playedSweptSteps = 0;  // physics steps, and those that swept
    // --timings: heap allocations inside World::Frame. Steady frames are the played frames after
    // each level's first second of play.
    uint64_t allocsInStats = 0;
    int playedThisLevel = 0;
    int64_t steadyFrames = 0, allocFrames = 0;
    uint64_t steadyAllocs = 0, maxFrameAllocs = 0;
    // The same for the level being played, for its memory line.
    int64_t levelAllocFrames = 0;
    uint64_t levelAllocs = 0;
    int maxAllocsFrame = -1;
};

Application::Application(RunOptions options) : options_(std::move(options)), s_(std::make_unique<State>()) {}

Application::~Application() {
    if (s_->world) s_->world->Clear();
    s_->platform.reset();
    s_->scenes.reset();
    s_->pools.reset();
    s_->world.reset();
    Settings::Use(nullptr);
    s_->store.reset();
    if (!s_->tempDir.empty()) {
        std::error_code ec;
        fs::remove_all(s_->tempDir, ec);
    }
    Trace::Close();
}

// [SECTION] set-up

bool Application::SetUp(std::string& error) {
    const RunOptions& o = options_;
    // Options whose part of the game is not there yet are refused rather than ignored.
    if (o.autoplay && !RunnerHooks::autoplayStep) {
        error = "--autoplay is not available: this build has no route bot";
        return false;
    }
    if (o.levels > 1 && (!RunnerHooks::levelEnded || !RunnerHooks::pressContinue)) {
        error = "--levels is not available: this build has no level flow to continue";
        return false;
    }
    if (!o.dump.empty() && !RunnerHooks::dump) {
        error = "--dump is not available: this build has no diggable field";
        return false;
    }
    if (!o.headless && !o.input.empty()) {
        error = "--input needs --headless";
        return false;
    }
    if (!o.assets.empty()) Assets::SetRoot(o.assets);
    if (!fs::exists(Assets::FileOf("project"))) {
        error = "no assets at " + Assets::Root() + " (project.json missing)";
        return false;
    }
    try {
        Project::Load();
        if (!o.input.empty()) s_->script = InputScript::Load(o.input);
    } catch (const AssetError& e) {
        error = e.what();
        return false;
    }
    if (!o.trace.empty()) {
        std::string message;
        if (!Trace::Open(o.trace, message)) {
            error = message;
            return false;
        }
    }
    Time::Reset();
    const uint32_t seed = o.headless ? o.seed : ClockSeed();
    Random::InitState(seed);
    Debug::echoToStderr = !o.headless;
    Debug::sink = [](const std::string& text) {
        TraceLine("log").Add("text", text);
    };
    // Said, so a session's layouts can be looked at again headless with --seed.
    if (!o.headless) Debug::Log("random seed " + std::to_string(seed));

    // Settings: the given file, else the player's own (desktop) or a fresh temporary one (headless).
    std::string path = o.settings;
    if (path.empty() && o.headless) {
        char tmpl[] = "/tmp/burrow-run-XXXXXX";
        if (char* dir = mkdtemp(tmpl)) {
            s_->tempDir = dir;
            path = s_->tempDir + "/settings.db";
        }
    }
    if (path.empty()) path = SettingsStore::DefaultPath();
    std::string message;
    s_->store = path.empty() ? SettingsStore::OpenInMemory() : SettingsStore::Open(path, message);
    if (!message.empty()) std::fprintf(stderr, "burrow: %s\n", message.c_str());
    s_->store->onWrite = [](const std::string& key, const std::string& json) {
        if (!Trace::enabled()) return;
        // Play stores numbers (the balance after each coin): read without building a JSON value.
        int number = 0;
        const char* end = json.data() + json.size();
        if (auto [at, ec] = std::from_chars(json.data(), end, number); ec == std::errc() && at == end)
            TraceLine("stored").Add("key", key).Add("value", number);
        else if (json == "null")
            TraceLine("stored").Add("key", key).Add("value", nullptr);
        else
            TraceLine("stored").Add("key", key).Add("value", TraceFields::parse(json));
    };
    Settings::Use(s_->store.get());
    if (o.level >= 0) Settings::SetInt("LevelIndex", o.level);

    s_->world = std::make_unique<World>();
    World::SetCurrent(s_->world.get());
    s_->pools = std::make_unique<Pools>(s_->world.get());
    s_->scenes = std::make_unique<SceneManager>(s_->world.get());
    PlatformOptions po;
    po.headless = o.headless;
    po.width = o.width;
    po.height = o.height;
    po.offscreenRendering = o.headless && !o.screenshots.empty();
    s_->platform = Platform::Create(s_->world.get(), po, message);
    if (!s_->platform) {
        error = message;
        return false;
    }
    // A scene's settings carry its physics gravity.
    s_->scenes->sceneLoaded.Add(this, [](int, const Json& settings) {
        const Json& g = settings.contains("gravity") ? settings["gravity"] : Json();
        if (g.is_array() && g.size() == 2 && g[0].is_number() && g[1].is_number() && PhysicsWorld2D::Instance())
            PhysicsWorld2D::Instance()->SetGravity({g[0].get<float>(), g[1].get<float>()});
    });
    RegisterEngineComponents();
    if (RunnerHooks::registerComponents) RunnerHooks::registerComponents();
    try {
        s_->scenes->LoadScene(0);
    } catch (const AssetError& e) {
        error = e.what();
        return false;
    } catch (const std::exception& e) {
        error = std::string("stopped by an internal error: ") + e.what();
        return false;
    }
    return true;
}

int Application::Run() {
    std::string error;
    if (!SetUp(error)) {
        std::fprintf(stderr, "burrow: %s\n", error.c_str());
        return 2;
    }
    try {
        return options_.headless ? RunHeadless() : RunDesktop();
    } catch (const AssetError& e) {
        // A scene loaded later (the game after the loading screen) can still be malformed.
        std::fprintf(stderr, "burrow: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "burrow: stopped by an internal error: %s\n", e.what());
        return 3;
    }
}

// [SECTION] headless

bool Application::ScreenshotAt(int frame) const {
    for (const auto& shot : options_.screenshots)
        if (shot.first == frame) return true;
    return false;
}

void Application::EmitFrameStats(double updateMs, double physicsMs, double maxMs, uint64_t allocs) {
    TraceFields f = TraceFields::object();
    if (RunnerHooks::frameStats) {
        RunnerHooks::frameStats(f);
    } else {
        f["guys"] = 0;
        f["enemies"] = 0;
        f["crowd_y"] = nullptr;
        f["camera_y"] = nullptr;
        f["rebuilds"] = 0;
    }
    if (options_.timings) {
        f["update_ms"] = std::round(updateMs * 1000) / 1000;
        f["physics_ms"] = std::round(physicsMs * 1000) / 1000;
        f["max_ms"] = std::round(maxMs * 1000) / 1000;
        if (HeapCounter::counting()) f["allocs"] = allocs;
    }
    Trace::Emit("frame_stats", f);
}

int Application::RunHeadless() {
    const RunOptions& o = options_;
    State& s = *s_;
    const float dt = 1.0f / 60.0f;
    std::string reason;
    while (reason.empty()) {
        for (const ScriptedTouch* t : s.script.At(s.frame)) s.platform->FeedScriptedTouch(*t);
        if (o.autoplay) RunnerHooks::autoplayStep();
        const int64_t rebuildsBefore = o.timings && RunnerHooks::rebuildCount ? RunnerHooks::rebuildCount() : 0;
        const PhysicsWorld2D* physics = PhysicsWorld2D::For(s.world.get());
        const int64_t stepsBefore = physics ? physics->stepCount() : 0;
        const int64_t sweptBefore = physics ? physics->sweptStepCount() : 0;
        // Real drawing is slow and only a captured frame is ever seen.
        if (!o.screenshots.empty()) s.platform->SetDrawing(ScreenshotAt(s.frame));
        const uint64_t allocsBefore = HeapCounter::count();
        auto start = Clock::now();
        s.world->Frame(dt);
        double ms = MsSince(start);
        const uint64_t allocs = HeapCounter::count() - allocsBefore;
        s.allocsInStats += allocs;
        double physicsMs = s.platform->physicsMsLastFrame();
        s.updateMsSum += ms - physicsMs;
        s.physicsMsSum += physicsMs;
        s.maxMs = std::max(s.maxMs, ms);
        ++s.statFrames;
        if (o.timings && (!RunnerHooks::playing || RunnerHooks::playing())) {
            s.playedUpdateMs.push_back(ms - physicsMs);
            s.playedPhysicsMs.push_back(physicsMs);
            s.playedFrames.push_back(s.frame);
            if (RunnerHooks::rebuildCount) s.playedRebuilds += RunnerHooks::rebuildCount() - rebuildsBefore;
            if (physics) {
                const int64_t steps = physics->stepCount() - stepsBefore;
                s.playedSteps += steps;
                s.playedSweptSteps += physics->sweptStepCount() - sweptBefore;
                if (steps > 0) s.playedStepMs.push_back(physicsMs / static_cast<double>(steps));
            }
            // The first second of a level warms its buffers up; from then on a frame should not allocate.
            if (++s.playedThisLevel > 60) {
                ++s.steadyFrames;
                s.steadyAllocs += allocs;
                s.levelAllocs += allocs;
                if (allocs > 0) {
                    ++s.allocFrames;
                    ++s.levelAllocFrames;
                }
                if (allocs > s.maxFrameAllocs) {
                    s.maxFrameAllocs = allocs;
                    s.maxAllocsFrame = s.frame;
                }
            }
        } else {
            s.playedThisLevel = 0;
        }
        for (const auto& [frame, file] : o.screenshots)
            if (frame == s.frame) {
                std::string message;
                if (s.platform->SaveScreenshot(file, message)) {
                    const RenderStats rs = s.platform->renderStats();
                    Trace::Emit("screenshot", TraceFields{{"file", file},
                                                          {"frames_drawn", s.platform->framesDrawn()},
                                                          {"draw_calls", rs.drawCalls},
                                                          {"ui_draw_calls", rs.uiDrawCalls},
                                                          {"triangles", rs.triangles}});
                }
                else
                    std::fprintf(stderr, "burrow: screenshot at frame %d: %s\n", frame, message.c_str());
            }
        ++s.frame;
        ++s.framesThisLevel;
        if (s.statFrames == 60) {
            EmitFrameStats(s.updateMsSum / 60, s.physicsMsSum / 60, s.maxMs, s.allocsInStats);
            s.updateMsSum = s.physicsMsSum = s.maxMs = 0;
            s.allocsInStats = 0;
            s.statFrames = 0;
        }
        // 5 s after each level ends: continue to the next, or stop after the last (under --frames
        // only when --levels was given). --frames bounds the whole run; without it a level that
        // never ends stops at the per-level limit.
        if (RunnerHooks::levelEnded && s.endCountdown < 0 && RunnerHooks::levelEnded()) s.endCountdown = kFramesAfterLevelEnd;
        if (s.endCountdown > 0 && --s.endCountdown == 0) {
            s.endCountdown = -1;
            if (o.timings) EmitMemory("level_end");
            if (++s.levelsDone >= o.levels) {
                if (o.frames <= 0 || o.levelsGiven) reason = "levels";
            } else {
                RunnerHooks::pressContinue();
                s.framesThisLevel = 0;
                if (o.timings) EmitMemory("level_built");
            }
        }
        if (o.frames > 0) {
            if (s.frame >= o.frames) reason = "frames";
        } else if (reason.empty() && s.framesThisLevel >= o.levelFrames) {
            reason = "frame_limit";
        }
    }
    WriteDump();
    if (o.timings) EmitTimings();
    Trace::Emit("exit", TraceFields{{"frames", s.frame}, {"reason", reason}});
    return 0;
}

namespace {
// The q-quantile of `v` (nearest rank); 0 for none.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    size_t k = std::min(v.size() - 1, static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))) - (q > 0 ? 1 : 0));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}
double Ms3(double v) { return std::round(v * 1000) / 1000; }

// A summary line goes to the trace, or without one to standard output, so the figures of a run
// traced nowhere (whose frames allocate nothing for the trace) can still be read.
void EmitSummary(const char* event, const TraceFields& fields) {
    if (Trace::enabled()) {
        Trace::Emit(event, fields);
        return;
    }
    TraceFields line = {{"event", event}};
    line.update(fields);
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
}
}  // namespace

namespace {
// Resident set size of this process in KiB; 0 where the system does not say.
long ResidentKb() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
}  // namespace

void Application::EmitMemory(const char* when) {
    TraceFields f = TraceFields::object();
    f["when"] = when;
    f["rss_kb"] = ResidentKb();
    f["objects"] = s_->world->objectCount();
    f["tweens"] = TweenManager::Instance().activeCount();
    f["pools"] = TraceFields::array();
    if (Pools* pools = Pools::Instance())
        for (const auto& p : pools->all())
            f["pools"].push_back(TraceFields{{"name", p->prototype() ? p->prototype()->path : std::string()},
                                             {"size", p->countAll()},
                                             {"active", p->countActive()}});
    if (RunnerHooks::memory) RunnerHooks::memory(f);
    // At a level's end: its steady frames that allocated, and how much (null where not counted).
    if (std::string_view(when) == "level_end") {
        f["alloc_frames"] = HeapCounter::counting() ? TraceFields(s_->levelAllocFrames) : TraceFields();
        f["allocs"] = HeapCounter::counting() ? TraceFields(s_->levelAllocs) : TraceFields();
        s_->levelAllocFrames = 0;
        s_->levelAllocs = 0;
    }
    EmitSummary("memory", f);
}

void Application::EmitTimings() {
    const State& s = *s_;
    TraceFields f = TraceFields::object();
    f["played_frames"] = s.playedUpdateMs.size();
    f["update_ms_median"] = Ms3(Quantile(s.playedUpdateMs, 0.5));
    f["update_ms_p99"] = Ms3(Quantile(s.playedUpdateMs, 0.99));
    f["physics_ms_median"] = Ms3(Quantile(s.playedPhysicsMs, 0.5));
    f["physics_ms_p99"] = Ms3(Quantile(s.playedPhysicsMs, 0.99));
    // Physics runs at 50 steps a second under 60 frames: one frame in six steps none. Per step, over
    // the frames that stepped, the median is the cost of a typical step rather than of a typical frame.
    f["step_ms_median"] = Ms3(Quantile(s.playedStepMs, 0.5));
    f["step_ms_p99"] = Ms3(Quantile(s.playedStepMs, 0.99));
    // The worst played frame, update and physics together, and where it was (frame number).
    double worst = 0;
    size_t worstAt = 0;
    for (size_t i = 0; i < s.playedUpdateMs.size(); ++i)
        if (s.playedUpdateMs[i] + s.playedPhysicsMs[i] > worst) {
            worst = s.playedUpdateMs[i] + s.playedPhysicsMs[i];
            worstAt = i;
        }
    f["frame_ms_max"] = Ms3(worst);
    f["frame_max_at"] = s.playedFrames.empty() ? 0 : s.playedFrames[worstAt];
    const double seconds = static_cast<double>(s.playedUpdateMs.size()) / 60.0;
    f["rebuilds_per_s"] = seconds > 0 ? std::round(static_cast<double>(s.playedRebuilds) / seconds * 10) / 10 : 0.0;
    // Share of the played physics steps that swept fast bodies against the shapes they touch.
    f["swept_share"] = s.playedSteps > 0 ? std::round(static_cast<double>(s.playedSweptSteps) / s.playedSteps * 1000) / 1000 : 0.0;
    // Null where this build does not count (the address sanitizer keeps its own operator new).
    if (HeapCounter::counting()) {
        f["steady_frames"] = s.steadyFrames;
        f["alloc_frames"] = s.allocFrames;
        f["allocs"] = s.steadyAllocs;
        f["allocs_max"] = s.maxFrameAllocs;
        f["allocs_max_frame"] = s.maxAllocsFrame;
    } else {
        f["steady_frames"] = s.steadyFrames;
        f["alloc_frames"] = nullptr;
        f["allocs"] = nullptr;
        f["allocs_max"] = nullptr;
        f["allocs_max_frame"] = nullptr;
    }
    if (RunnerHooks::timings) RunnerHooks::timings(f);
    EmitSummary("timings", f);
}

void Application::WriteDump() {
    if (options_.dump.empty()) return;
    TraceFields d = {{"chunks", TraceFields::array()}, {"guys", TraceFields::array()}, {"enemies", TraceFields::array()}};
    RunnerHooks::dump(d);
    // Every button a finger could see, so a script can tap one by name.
    d["ui"] = TraceFields::array();
    std::vector<Selectable*> taps;
    for (Button* b : s_->world->FindObjectsOfType<Button>()) taps.push_back(b);
    for (Toggle* t : s_->world->FindObjectsOfType<Toggle>()) taps.push_back(t);  // switches
    for (Selectable* b : taps) {
        if (CanvasGroup::AlphaAt(b->transform) <= 0.0f) continue;
        const Rect r = b->GetComponent<RectTransform>() ? b->GetComponent<RectTransform>()->GetWorldRect() : Rect{};
        // Off the screen (a page of a paging view not shown) is not visible.
        if (r.xMax() <= 0.0f || r.yMax() <= 0.0f || r.x >= float(Renderer::ScreenWidth()) || r.y >= float(Renderer::ScreenHeight()))
            continue;
        auto px = [](float v) { return std::round(double(v) * 10.0) / 10.0; };
        std::string path = b->gameObject->name;
        for (const Transform* t = b->transform->parent(); t && t->parent(); t = t->parent()) path = t->gameObject()->name + "/" + path;
        d["ui"].push_back(TraceFields{{"name", b->gameObject->name},
                                      {"path", path},
                                      {"rect", TraceFields::array({px(r.x), px(r.y), px(r.width), px(r.height)})},
                                      {"interactable", b->IsInteractable()}});
    }
    std::ofstream out(options_.dump);
    if (!out) {
        std::fprintf(stderr, "burrow: cannot write the dump file %s\n", options_.dump.c_str());
        return;
    }
    out << d.dump() << "\n";
}

// [SECTION] desktop

int Application::RunDesktop() {
    State& s = *s_;
    const bool autoplay = options_.autoplay;
    s.platform->RunLoop([&s, autoplay](float dt) {
        // --autoplay in a window: watch the route bot play.
        if (autoplay) RunnerHooks::autoplayStep();
        s.world->Frame(dt);
        s.platform->Present();
        ++s.frame;
    });
    return 0;
}

}  // namespace burrow

namespace burrow {

void Application::RegisterEngineComponents() {
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterUIComponents();
    RegisterAudioComponents();
    RegisterTweenComponents();
}

}  // namespace burrow
