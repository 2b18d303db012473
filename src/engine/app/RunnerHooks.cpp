/*
 * Storage for the runner's hooks, which are empty std::functions until something assigns them;
 * calling an empty one throws std::bad_function_call, so a caller has to test it first.
 */
#include "engine/app/RunnerHooks.h"

namespace burrow {

std::function<void()> RunnerHooks::registerComponents;
std::function<bool()> RunnerHooks::levelEnded;
std::function<void()> RunnerHooks::pressContinue;
std::function<void()> RunnerHooks::autoplayStep;
std::function<bool()> RunnerHooks::playing;
std::function<void(TraceFields& out)> RunnerHooks::timings;
std::function<int64_t()> RunnerHooks::rebuildCount;
std::function<void(TraceFields& out)> RunnerHooks::memory;
std::function<void(TraceFields&)> RunnerHooks::dump;
std::function<void(TraceFields&)> RunnerHooks::frameStats;

}  // namespace burrow
