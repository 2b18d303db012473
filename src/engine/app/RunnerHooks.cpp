#include "engine/app/RunnerHooks.h"

namespace burrow {

std::function<void()> RunnerHooks::registerComponents;
std::function<bool()> RunnerHooks::levelEnded;
std::function<void()> RunnerHooks::pressContinue;
std::function<void()> RunnerHooks::autoplayStep;
std::function<void(TraceFields&)> RunnerHooks::dump;
std::function<void(TraceFields&)> RunnerHooks::frameStats;

}  // namespace burrow
