// The application: one World with every engine facility installed, driven either by the desktop
// window (real time, mouse as finger 0) or headless (fixed 1/60 s frames, scripted fingers).
//
// [SECTION] set-up      assets, settings, trace, subsystems, component registry, first scene
// [SECTION] headless    the runner's frame loop, screenshots, frame_stats and the exit rule
// [SECTION] desktop     the window loop (the platform paces it)
#pragma once

#include <memory>
#include <string>

#include "engine/app/RunOptions.h"

namespace burrow {

class Application {
public:
    explicit Application(RunOptions options);
    ~Application();
    // Runs until the window closes or the headless exit rule is met; returns the process status.
    int Run();

    // Registers every engine component class by name (the game's come through RunnerHooks).
    static void RegisterEngineComponents();

private:
    struct State;
    bool SetUp(std::string& error);
    int RunHeadless();
    int RunDesktop();
    void WriteDump();
    bool ScreenshotAt(int frame) const;
    void EmitFrameStats(double updateMs, double physicsMs, double maxMs, uint64_t allocs);
    void EmitTimings();
    // --timings: at the end of each level and after the next one is built, the resident memory,
    // the pools and the game's own figures.
    void EmitMemory(const char* when);

    RunOptions options_;
    std::unique_ptr<State> s_;
};

}  // namespace burrow
